#pragma once

#include "engine/job_callbacks.h"

#include <QString>
#include <QStringList>

#include <functional>

// The part that the video and the GIF job share: from starting ffmpeg to the one completion
// report. The job owns its ffmpeg child; the child's diagnostic stream is read on the job
// thread as complete lines, between the progress polls.

namespace quarnel::engine {

inline constexpr int POLL_SLEEP_MS = 120;
inline constexpr int HEARTBEAT_INTERVAL_MS = 8000;

struct FfmpegRunPlan {
    QStringList argv;     // program path first
    QString output_path;  // removed again after a failure when this run created it
    QString lang;         // "ko" or "en", for the user-facing message
    QString encoder_id;   // chooses the hardware messages; empty for GIF jobs
    QString success_line; // e.g. "[완료] 인코딩 성공"
    // The effective duration for a positive Duration d read from ffmpeg's diagnostics.
    std::function<double(double)> effective_duration = [](double d) { return d; };
};

namespace detail {

// Passes one line to on_log; a failing receiver is ignored.
void job_log(const JobCallbacks& callbacks, const QString& line);
void job_done(const JobCallbacks& callbacks, const std::optional<QString>& message);
// The message for a failure without an exit code or diagnostics.
QString unexpected_failure_message(const QString& lang, const QString& encoder_id);
// "Type('message')", as the exception line shows a failure.
QString describe_failure(const std::exception& e);
// Runs a job's body and reports what escapes it: "[치명적] {type}: {message}" and the
// unexpected-failure message.
void run_guarded(const JobCallbacks& callbacks, const QString& lang, const QString& encoder_id,
                 const std::function<void()>& worker);
// The check before anything else happens; on refusal logs "[검증 실패] {M}", reports M and
// returns false.
bool passes_preflight(const JobCallbacks& callbacks, const QString& input_path,
                      const QString& lang);
// "[시작]" lines for the input, the output and the located ffmpeg (which may throw).
void log_start_lines(const JobCallbacks& callbacks, const QString& input_path,
                     const QString& output_path);
// The goal as the settings line shows it.
QString goal_log_label(const QString& goal_id);

// A line with the white space at its end removed; leading spaces stay.
QString trim_end(const QString& line);

} // namespace detail

// Starts ffmpeg, follows it to the end and makes exactly one completion report. Never throws.
void run_ffmpeg_child(const FfmpegRunPlan& plan, const QString& progress_path,
                      const JobCallbacks& callbacks);

} // namespace quarnel::engine
