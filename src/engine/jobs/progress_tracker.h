#pragma once

#include <QString>

#include <functional>
#include <optional>

// Turns ffmpeg's progress report file ("-progress") into percentages that never fall, while the
// length they are measured against is known; without it, into how far ffmpeg has come, and no
// percentage is made up.

namespace quarnel::engine {

// A percentage from 0.0 to 100.0 when the length is known, else nothing; and the seconds of the
// input ffmpeg has done.
using ProgressCallback = std::function<void(std::optional<double> percent, double seconds_done)>;

namespace detail {

struct ProgressChunk {
    qint64 out_us = -1; // largest usable "out_time_us=" value, -1 when none
    bool end = false;   // "progress=end" seen
    bool operator==(const ProgressChunk&) const = default;
};

ProgressChunk parse_progress_chunk(const QString& chunk);

// Seconds from a line holding "Duration: HH:MM:SS.frac" (any letter case), or no value.
std::optional<double> parse_duration_hms(const QString& line);

} // namespace detail

// The tracker of one job run. It lives on the job thread; each step reads only what ffmpeg
// has appended since the last step, opening the file anew every time.
class ProgressTracker {
public:
    ProgressTracker(QString progress_path, ProgressCallback on_progress);

    // One poll step: read what is new, then report when the percentage has moved enough.
    // dur_sec is the effective duration, absent while unknown.
    void read_progress_updates(std::optional<double> dur_sec);
    // Steps 4 to 9 of a poll step for text already read; public for the table tests.
    void apply(const QString& text, std::optional<double> dur_sec);

    qint64 max_out_us() const { return max_out_us_; }
    double last_reported_pct() const { return last_reported_pct_; }
    qint64 read_offset() const { return read_offset_; }

private:
    void report(std::optional<double> pct);

    QString progress_path_;
    ProgressCallback on_progress_;
    qint64 read_offset_ = 0;
    double last_reported_pct_ = -1.0;
    qint64 max_out_us_ = 0;
    qint64 last_out_us_seen_ = -1;
};

} // namespace quarnel::engine
