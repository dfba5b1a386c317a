/*
 * Starts a job's body on its own thread and turns an exception that escapes it into a log line and
 * a failed outcome. launch_job builds the gated callbacks, takes the handle from their shared
 * control and passes a copy of the run to the thread. Both the thread and a failed start end in
 * report_escaped_failure, which picks the log form by the run's guarded flag.
 */
#include "engine/jobs/launch.h"

#include "engine/jobs/steps.h"
#include "engine/jobs/thread.h"
#include "engine/tools/engine_error.h"

namespace quarnel::engine::detail {

JobCallbacks make_job_callbacks(ProgressCallback on_progress, DoneCallback on_done,
                                LogCallback on_log) {
    JobCallbacks callbacks;
    // Captured by value in both wrappers below, so the control lives as long as either of them
    // does.
    const std::shared_ptr<JobControl> control = callbacks.control;
    // The job thread makes every call, so once the report is made nothing can slip in after.
    callbacks.on_progress = [control, on_progress = std::move(on_progress)](double pct) {
        if (on_progress && !control->reported()) {
            on_progress(pct);
        }
    };
    callbacks.on_log = [control, on_log = std::move(on_log)](const QString& line) {
        if (on_log && !control->reported()) {
            on_log(line);
        }
    };
    // Passed on without a gate: job_done calls it after begin_report has marked the report, so a
    // reported() check here would swallow it.
    callbacks.on_done = std::move(on_done);
    return callbacks;
}

JobHandle launch_job(ProgressCallback on_progress, DoneCallback on_done, LogCallback on_log,
                     const QString& lang, const QString& encoder_id,
                     std::function<void(JobRun&)> body) {
    JobRun run{make_job_callbacks(std::move(on_progress), std::move(on_done), std::move(on_log)),
               lang, encoder_id};
    JobHandle handle(run.callbacks.control);
    try {
        // The lambda is mutable because the body changes its run. The handler reads that same
        // copy, so it sees guarded as the body left it.
        start_job_thread([run, body = std::move(body)]() mutable {
            try {
                body(run);
            } catch (...) {
                report_escaped_failure(run, std::current_exception());
            }
        });
    } catch (...) {
        // The body has not run in this case, so guarded is still false and the failure is logged
        // as fatal.
        report_escaped_failure(run, std::current_exception());
    }
    return handle;
}

void report_escaped_failure(const JobRun& run, const std::exception_ptr& failure) noexcept {
    // The outer try catches what the inner handlers themselves throw, such as a failed allocation
    // while building the message; leaving a noexcept function that way would terminate the
    // program.
    try {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            if (run.guarded) {
                job_log(run, LogText::Exception, describe_failure(e));
            } else {
                job_log(run, LogText::Fatal, failure_type_name(e), failure_message(e));
            }
            job_done(run, JobOutcome::failed(failure_outcome_message(e, run.lang, run.encoder_id)));
        } catch (...) {
            const QString type = QStringLiteral("UnknownError");
            if (run.guarded) {
                job_log(run, LogText::Exception, type + QStringLiteral("('')"));
            } else {
                job_log(run, LogText::Fatal, type, QString());
            }
            job_done(run, JobOutcome::failed(unexpected_failure_message(run.lang, run.encoder_id)));
        }
    } catch (...) {
        // Not even the report could be made (no memory left); the job ends without one.
    }
}

} // namespace quarnel::engine::detail
