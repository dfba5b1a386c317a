/*
 * Reads what is new in the progress file from a kept offset, parses it into an output time and an
 * end mark, and passes the result to the callback. The highest time is kept even while no length
 * is known, so a later call with empty text and a length can report at once where the work stands.
 */
#include "engine/jobs/progress_tracker.h"

#include "engine/jobs/safe_call.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace quarnel::engine {

namespace detail {

ProgressChunk parse_progress_chunk(const QString& chunk) {
    static const QRegularExpression line_break(QStringLiteral("\r\n|\r|\n"));
    static const QString out_key = QStringLiteral("out_time_us=");
    ProgressChunk result;
    for (const QString& raw : chunk.split(line_break)) {
        const QString line = raw.trimmed();
        if (line.startsWith(out_key)) {
            const QString value = line.mid(out_key.size()).trimmed();
            if (value.isEmpty() || value == QLatin1String("N/A") ||
                value == QLatin1String("unset")) {
                continue;
            }
            bool ok = false;
            const qint64 us = value.toLongLong(&ok);
            if (ok) {
                // The result starts at -1, so a negative time leaves it there and counts as no
                // value.
                result.out_us = std::max(result.out_us, us);
            }
        } else if (line == QLatin1String("progress=end")) {
            result.end = true;
        }
    }
    return result;
}

std::optional<double> parse_duration_hms(const QString& line) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(Duration:\s*(\d{1,3}):(\d{2}):(\d{2})\.(\d+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    // Joining the digits with a point takes a fraction of any length: 00:01:02.50 gives 0 + 60 +
    // 2.50 = 62.5 seconds.
    const double seconds = (match.captured(3) + QLatin1Char('.') + match.captured(4)).toDouble();
    return hours * 3600.0 + minutes * 60.0 + seconds;
}

} // namespace detail

ProgressTracker::ProgressTracker(QString progress_path, ProgressCallback on_progress)
    : progress_path_(std::move(progress_path)), on_progress_(std::move(on_progress)) {}

void ProgressTracker::read_progress_updates(std::optional<double> dur_sec) {
    const QFileInfo info(progress_path_);
    if (!info.exists() || !info.isFile()) {
        return;
    }
    QFile file(progress_path_);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(read_offset_)) {
        return;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty()) {
        return;
    }
    // Counted in bytes before decoding, because seek() takes a byte position.
    read_offset_ += bytes.size();
    apply(QString::fromUtf8(bytes), dur_sec);
}

void ProgressTracker::apply(const QString& text, std::optional<double> dur_sec) {
    const detail::ProgressChunk chunk = detail::parse_progress_chunk(text);
    if (chunk.out_us >= 0) {
        max_out_us_ = std::max(max_out_us_, chunk.out_us);
    }
    const double out_sec = static_cast<double>(max_out_us_) / 1'000'000.0;
    if (dur_sec && *dur_sec > 0.0) {
        // The end mark lifts the bar to 99 even when the last time falls short of the length; the
        // pass reports 100 itself after the exit.
        if (chunk.end && last_reported_pct_ < 99.0) {
            report(99.0);
        }
        const double pct = std::clamp(out_sec / *dur_sec * 100.0, 0.0, 99.95);
        // With a length of 200 s, 50 s done reports 25 %, and the next report waits for 25.2 %, at
        // 50.4 s. From 99 % on, each call reports.
        if (pct >= last_reported_pct_ + 0.2 || pct >= 99.0) {
            report(pct);
        }
        return;
    }
    // No usable duration: no percentage, only how far ffmpeg has come, each time it moves on.
    if (max_out_us_ > last_out_us_seen_) {
        // Starting from -1 lets the first call report even at 0 seconds.
        last_out_us_seen_ = max_out_us_;
        report(std::nullopt);
    }
}

void ProgressTracker::report(std::optional<double> pct) {
    if (pct) {
        last_reported_pct_ = *pct;
    }
    detail::safe_call(on_progress_, pct, static_cast<double>(max_out_us_) / 1'000'000.0);
}

} // namespace quarnel::engine
