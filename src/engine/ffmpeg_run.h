#pragma once

#include "engine/job_launch.h"
#include "engine/job_log_text.h"

#include <QString>
#include <QStringList>

#include <functional>

// The part that the video and the GIF job share: from starting ffmpeg to the one completion
// report. The job owns its ffmpeg child; the child's diagnostic stream is read on the job
// thread as complete lines, between the progress polls, which also watch for a stop request.

namespace quarnel::engine {

inline constexpr int POLL_SLEEP_MS = 120;
inline constexpr int HEARTBEAT_INTERVAL_MS = 8000;

struct FfmpegRunPlan {
    QStringList argv;    // program path first
    QString input_path;  // as the caller gave it; never read as FFmpeg's words
    QString output_path; // removed again after a failure or a stop when this run created it
    detail::LogText success_line = detail::LogText::VideoDone; // "[완료] 인코딩 성공"
    // The effective duration for a positive Duration d read from ffmpeg's diagnostics.
    std::function<double(double)> effective_duration = [](double d) { return d; };
};

namespace detail {

// A line with the white space at its end removed; leading spaces stay.
QString trim_end(const QString& line);

} // namespace detail

// Enters the job's guarded block, starts ffmpeg, follows it to the end and makes exactly one
// completion report. A failure on the way kills the child and removes the partial output before
// it leaves for the job's guard, which reports it.
void run_ffmpeg_child(const FfmpegRunPlan& plan, const QString& progress_path, detail::JobRun& run);

} // namespace quarnel::engine
