#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// An estimate of a job's time left, from the job's own percentages. It speaks only once the
// job's length is known (the percentages are real) and the rate has settled: a few seconds
// of progress past the first report.

namespace quarnel::engine {

inline constexpr qint64 TIME_LEFT_SETTLE_MS = 3000;

class TimeLeft {
public:
    void reset();
    // The job knows the input's length, so its percentages measure real progress.
    void set_length_known() { length_known_ = true; }
    bool length_known() const { return length_known_; }
    // A percentage reported at a moment (milliseconds on a monotonic clock).
    void add(qint64 now_ms, double percent);
    // Seconds left at that moment, or nothing while there is no settled estimate.
    std::optional<qint64> seconds_left(qint64 now_ms) const;
    // The last percentage seen, or nothing.
    std::optional<double> percent() const;

private:
    bool length_known_ = false;
    std::optional<qint64> first_ms_;
    double first_percent_ = 0.0;
    qint64 last_ms_ = 0;
    std::optional<double> last_percent_;
};

// "0:42", "12:05", "1:02:05".
QString clock_text(qint64 seconds);

} // namespace quarnel::engine
