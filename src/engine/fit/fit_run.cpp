/*
 * Carries the bookkeeping of a job that fits its result under a size limit: the clip's facts, the
 * announced steps, the measured sizes and the final report. Notes gathered on the way are logged
 * at once and handed over with a successful outcome.
 */
#include "engine/fit/fit_run.h"

#include "engine/media/size_limit.h"
#include "engine/tools/input_checks.h"

#include <QFile>

namespace quarnel::engine::detail {

FitRun::FitRun(JobRun& run, const JobFiles& files, qint64 limit)
    : run_(run), input_(files.input), output_(files.output), limit_(limit), probed_(files.probed) {}

void FitRun::note(const QString& line) {
    notes_ << line;
    log(line);
}

// Facts that came with the job are reused only if they hold a length. An empty return means the
// job was stopped and that has been reported; an unknown length is an empty `seconds` instead.
std::optional<MediaFacts> FitRun::clip_facts() {
    MediaFacts facts =
        probed_ && probed_->seconds ? *probed_ : probe_media(input_, run_.stop_token());
    if (run_.stop_requested()) {
        run_.report_stop();
        return std::nullopt;
    }
    // A length past belief is no length to share a budget over.
    if (facts.seconds && !plausible_duration(*facts.seconds)) {
        facts.seconds.reset();
    }
    return facts;
}

void FitRun::begin_estimate(const QString& what) {
    log(text(FitText::StepEstimate, what));
    run_.step({JobStep::Kind::Estimate, 0, 0, what});
}

void FitRun::begin_pass(const QString& what) {
    // Counted before it is logged, so passes are numbered from 1; estimates and retries leave the
    // count alone.
    ++passes_begun_;
    log(text(FitText::Pass, QString::number(passes_begun_), QString::number(planned_), what));
    run_.step({JobStep::Kind::Pass, passes_begun_, planned_, what});
}

void FitRun::begin_retry(const QString& what) {
    log(text(FitText::StepRetry, what));
    run_.step({JobStep::Kind::Retry, 0, 0, what});
}

double FitRun::try_end(int extra, double from, double first_end) {
    // Each extra try ends further along, and the last reaches 100: from 80, the last but one ends
    // at 90.
    return extra == 0 ? first_end : from + (100.0 - from) / (MAX_EXTRA_TRIES + 1 - extra);
}

QString FitRun::frame_text(const FrameSize& frame) {
    return QStringLiteral("%1\u00D7%2").arg(frame.width).arg(frame.height);
}

qint64 FitRun::measured(qint64 size) {
    const SizeBesideLimit shown = size_beside_limit(size, limit_);
    log(text(FitText::Measured, shown.size, shown.limit));
    return size;
}

void FitRun::succeed(LogText done_line) {
    // A stop that arrived by now wins over the finished result, so the output is deleted and no
    // success is reported.
    if (run_.settle_as_stopped()) {
        QFile::remove(output_);
        run_.report_stop();
        return;
    }
    run_.progress(100.0);
    run_.log(done_line);
    JobOutcome outcome = JobOutcome::succeeded();
    outcome.notes = notes_;
    outcome.size_limit = limit_;
    outcome.frame = frame_;
    run_.done(outcome);
}

void FitRun::fail(const QString& message) {
    run_.log(LogText::Failed, message);
    run_.done(JobOutcome::failed(message));
}

void FitRun::fail_missed(qint64 smallest) {
    const SizeBesideLimit shown = size_beside_limit(smallest, limit_);
    fail(text(FitText::Missed, shown.limit, shown.size));
}

} // namespace quarnel::engine::detail
