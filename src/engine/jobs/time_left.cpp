/*
 * Extrapolates the remaining time linearly from two points, the first report above zero and the
 * latest one. Each report moves the latest point, while the first stays put until a reset. An
 * estimate needs the length marked as known as well as enough time and gain between the points.
 */
#include "engine/jobs/time_left.h"

#include <algorithm>
#include <cmath>

namespace quarnel::engine {

// Forgets the known length too, so it must be set again for the next job.
void TimeLeft::reset() {
    *this = TimeLeft();
}

void TimeLeft::add(qint64 now_ms, double percent) {
    if (!std::isfinite(percent)) {
        return;
    }
    // The rate is measured from the first report of real progress, past the 0 % of the start.
    if (!first_ms_ && percent > 0.0) {
        first_ms_ = now_ms;
        first_percent_ = percent;
    }
    last_ms_ = now_ms;
    last_percent_ = percent;
}

std::optional<qint64> TimeLeft::seconds_left(qint64 now_ms) const {
    if (!length_known_ || !first_ms_ || !last_percent_) {
        return std::nullopt;
    }
    const qint64 span_ms = last_ms_ - *first_ms_;
    const double gained = *last_percent_ - first_percent_;
    if (span_ms < TIME_LEFT_SETTLE_MS || gained <= 0.0 || *last_percent_ >= 100.0) {
        return std::nullopt;
    }
    const double ms_per_percent = static_cast<double>(span_ms) / gained;
    // Time since the last report is taken off. With 10 % at 2000 ms and 30 % at 12000 ms, a
    // percent takes 500 ms; asked at 13000 ms, 35000 - 1000 leaves 34 s.
    const double left_ms =
        (100.0 - *last_percent_) * ms_per_percent - static_cast<double>(now_ms - last_ms_);
    return std::max<qint64>(0, std::llround(left_ms / 1000.0));
}

std::optional<double> TimeLeft::percent() const {
    return last_percent_;
}

QString clock_text(qint64 seconds) {
    const qint64 s = std::max<qint64>(seconds, 0);
    const QString minutes_seconds =
        QStringLiteral("%1:%2").arg((s / 60) % 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    if (s < 3600) {
        return minutes_seconds;
    }
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace quarnel::engine
