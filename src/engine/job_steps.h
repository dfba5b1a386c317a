#pragma once

#include "engine/job_callbacks.h"
#include "engine/job_handle.h"

#include <QString>

#include <exception>
#include <functional>

// The steps that every job shares around its ffmpeg child: the log, the one completion report
// (where a requested stop takes over), the guard around the job's body, the preflight and the
// first log lines.

namespace quarnel::engine::detail {

// Logged once when a job ends because its caller asked it to stop.
QString stop_log_line();

// The job's callbacks, made so that no progress or log call follows the completion report.
JobCallbacks make_job_callbacks(ProgressCallback on_progress, DoneCallback on_done,
                                LogCallback on_log);

// Starts a job's body on a thread of its own with callbacks made by make_job_callbacks, and
// returns the caller's handle on it at once.
JobHandle launch_job(ProgressCallback on_progress, DoneCallback on_done, LogCallback on_log,
                     std::function<void(const JobCallbacks&)> body);

// Passes one line to on_log; a failing receiver is ignored.
void job_log(const JobCallbacks& callbacks, const QString& line);
// Settles the job's outcome before its last log lines; true when a stop was requested first,
// so that the job is to clean up and report a stop instead.
bool outcome_is_stop(const JobCallbacks& callbacks);
// The one completion report. A stop requested before the outcome was settled replaces the
// outcome and is logged; a second report is dropped.
void job_done(const JobCallbacks& callbacks, JobOutcome outcome);
void report_stop(const JobCallbacks& callbacks);

// The message for a failure without an exit code or diagnostics.
QString unexpected_failure_message(const QString& lang, const QString& encoder_id);
// The message for a failure raised inside a job: a missing ffmpeg has its own, and never the
// hardware encoder's advice.
QString failure_outcome_message(const std::exception& e, const QString& lang,
                                const QString& encoder_id);
// "Type('message')", as the exception line shows a failure.
QString describe_failure(const std::exception& e);
// Runs a job's body and reports what escapes it: "[치명적] {type}: {message}" and the failure's
// message.
void run_guarded(const JobCallbacks& callbacks, const QString& lang, const QString& encoder_id,
                 const std::function<void()>& worker);
// The check before anything else happens; on refusal logs "[검증 실패] {M}", reports M and
// returns false. A stop requested meanwhile kills the probe and ends the job with a stop.
bool passes_preflight(const JobCallbacks& callbacks, const QString& input_path,
                      const QString& lang);
// "[시작]" lines for the input, the output and the located ffmpeg (which may throw).
void log_start_lines(const JobCallbacks& callbacks, const QString& input_path,
                     const QString& output_path);
// The goal as the settings line shows it.
QString goal_log_label(const QString& goal_id);

} // namespace quarnel::engine::detail
