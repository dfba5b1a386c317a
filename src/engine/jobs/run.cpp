#include "engine/jobs/run.h"

#include "engine/tools/file_times.h"

namespace quarnel::engine::detail {

JobRun::JobRun(std::shared_ptr<JobLink> link, QString lang, FailureWords words)
    : link_(std::move(link)), lang_(std::move(lang)), words_(std::move(words)) {}

template <typename Fn> void JobRun::tell(Fn&& fn) {
    // The job's thread makes every report, so once the completion report is made nothing can
    // slip in after it.
    if (reported()) {
        return;
    }
    try {
        fn(*link_);
    } catch (...) {
        // A broken receiver must never stop a job.
    }
}

void JobRun::progress(double percent) {
    tell([percent](JobLink& link) { link.progressed(JobProgress{percent, 0.0}); });
}

void JobRun::moved_on(double seconds_done) {
    tell([seconds_done](JobLink& link) {
        link.progressed(JobProgress{std::nullopt, seconds_done});
    });
}

void JobRun::log(const QString& line) {
    log(QStringList{line});
}

void JobRun::log(const QStringList& lines) {
    if (!lines.isEmpty()) {
        tell([&lines](JobLink& link) { link.logged(lines); });
    }
}

void JobRun::step(const JobStep& step) {
    tell([&step](JobLink& link) { link.step_began(step); });
}

void JobRun::length(double seconds) {
    if (seconds > 0.0) {
        tell([seconds](JobLink& link) { link.length_known(seconds); });
    }
}

void JobRun::done(JobOutcome outcome) {
    if (reported()) {
        return;
    }
    if (settle_as_stopped()) {
        outcome = JobOutcome::stopped();
    }
    if (outcome.was_stopped()) {
        log(LogText::Stopped);
    }
    if (outcome.ok()) {
        // Settled: no stop can remove the result now, so its dates are touched only here.
        date_result();
    }
    if (!link_->control.begin_report()) {
        return;
    }
    try {
        link_->ended(outcome);
    } catch (...) {
        // A broken receiver must never stop a job.
    }
}

void JobRun::date_result() {
    if (result_output_.isEmpty()) {
        return;
    }
    try {
        // Only a failure is told: the note on what the result keeps has promised the date.
        const FileTimesCopied copied = copy_file_times(result_input_, result_output_);
        if (!copied.modified && !copied.error.isEmpty()) {
            log(LogText::FileTimeNotKept, copied.error);
        }
    } catch (...) {
        // The result stands without its dates.
    }
}

} // namespace quarnel::engine::detail
