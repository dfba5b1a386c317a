#pragma once

#include "engine/jobs/callbacks.h"
#include "engine/jobs/launch.h"
#include "engine/text/log_text.h"

#include <QString>

#include <exception>

// The steps that every job shares around its ffmpeg child: the log, the one completion report
// (where a requested stop takes over), the failure messages, the preflight and the first log
// lines.

namespace quarnel::engine::detail {

// Logged once when a job ends because its caller asked it to stop.
QString stop_log_line(const QString& lang);

// Passes one line to on_log; a failing receiver is ignored.
void job_log(const JobCallbacks& callbacks, const QString& line);
// Logs one of the job's own lines in the job's language.
template <typename... Values>
void job_log(const JobRun& run, LogText text, const Values&... values) {
    job_log(run.callbacks, log_line(text, run.lang, values...));
}
// Settles the job's outcome, closing it to later stop requests, before its last log lines.
// True when a stop was requested first: the job is then to clean up and report a stop.
bool settle_as_stopped(const JobCallbacks& callbacks);
// The one completion report. A stop requested before the outcome was settled replaces the
// outcome and is logged; a second report is dropped.
void job_done(const JobRun& run, JobOutcome outcome);
void report_stop(const JobRun& run);

// The message for a failure without an exit code or diagnostics.
QString unexpected_failure_message(const QString& lang, const QString& encoder_id);
// The message for a failure raised inside a job: a missing ffmpeg has its own, and never the
// hardware encoder's advice.
QString failure_outcome_message(const std::exception& e, const QString& lang,
                                const QString& encoder_id);
// "Type('message')", as the exception line shows a failure.
QString describe_failure(const std::exception& e);
// The check before anything else happens; on refusal logs "[검증 실패] {M}" ("[check failed]"
// in English), reports M and returns false. A stop requested meanwhile kills the probe and ends
// the job with a stop.
bool passes_preflight(const JobRun& run, const QString& input_path);
// "[시작]" ("[start]") lines for the input, the output and the located ffmpeg (which may throw).
void log_start_lines(const JobRun& run, const QString& input_path, const QString& output_path);
// The goal as the settings line shows it.
QString goal_log_label(const QString& goal_id, const QString& lang);

} // namespace quarnel::engine::detail
