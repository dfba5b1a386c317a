#pragma once

#include "engine/jobs/callbacks.h"
#include "engine/jobs/handle.h"

#include <QString>

#include <exception>
#include <functional>

// Starting a job: its body runs on a thread of its own, and whatever failure escapes the body
// becomes the job's one completion report here, for the video and the GIF job alike.

namespace quarnel::engine::detail {

// One job as its body sees it on the job thread.
struct JobRun {
    JobCallbacks callbacks;
    QString lang;       // "ko" or "en", for the user-facing messages and the job's log lines
    QString encoder_id; // chooses the hardware advice; empty for a GIF job
    // Set once the job is inside its guarded block: a failure from there on is one of the job's
    // own ("[예외] Type('message')", "[exception]" in English); before, it escapes the job
    // ("[치명적] Type: message", "[fatal]").
    bool guarded = false;
};

// The job's callbacks, made so that no progress or log call follows the completion report.
JobCallbacks make_job_callbacks(ProgressCallback on_progress, DoneCallback on_done,
                                LogCallback on_log);

// Starts the body on a job thread and returns the caller's handle on it at once. Never throws:
// a job that cannot even start reports its failure through on_done before this returns.
JobHandle launch_job(ProgressCallback on_progress, DoneCallback on_done, LogCallback on_log,
                     const QString& lang, const QString& encoder_id,
                     std::function<void(JobRun&)> body);

// Logs a failure that escaped the job's body and reports the job failed with the matching
// user-facing message (a stop requested before takes over, as for every report).
void report_escaped_failure(const JobRun& run, const std::exception_ptr& failure) noexcept;

} // namespace quarnel::engine::detail
