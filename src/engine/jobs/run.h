#pragma once

#include "engine/jobs/control.h"
#include "engine/jobs/news.h"
#include "engine/jobs/outcome.h"
#include "engine/text/log_text.h"
#include "engine/tools/ffmpeg_errors.h"

#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>

// A job as its body sees it on the job's own thread: its language, its stop request, and the
// news it sends to the Job object that its caller holds. The news goes out as that object's
// signals, emitted on the job's thread; a caller that has let go of the object hears nothing
// more, and the job runs on to its end unheard.

namespace quarnel::engine {

class Job;

namespace detail {

// What the Job object and its thread share: the stop request and the completion report, and
// the object itself for as long as it is there. The news goes out as the object's signals,
// unless it has gone; it cannot go while a signal is on its way (job.cpp).
class JobLink {
public:
    explicit JobLink(Job* front) : front_(front) {}

    JobControl control;

    void progressed(const JobProgress& progress);
    void logged(const QStringList& texts);
    void step_began(const JobStep& step);
    void length_known(double seconds);
    void ended(const JobOutcome& outcome);
    // The Job object is going: no news reaches it from now on. Waits for news on its way.
    void detach();

private:
    // Emits the object's signal with the values, under the lock.
    template <typename... Args, typename... Values>
    void tell_front(void (Job::*signal)(Args...), const Values&... values);

    QMutex mutex_;
    Job* front_;
};

class JobRun {
public:
    JobRun(std::shared_ptr<JobLink> link, QString lang, FailureWords words);

    const QString& lang() const { return lang_; }
    // What the failure messages say of the job's kind of work.
    const FailureWords& words() const { return words_; }

    bool stop_requested() const { return link_->control.stop_requested(); }
    // The token that the job's probes and its poll loop watch.
    const StopToken& stop_token() const { return link_->control.stop_token(); }
    // Closes the outcome to later stop requests. True when a stop was requested before: the
    // job is then to clean up and report a stop.
    bool settle_as_stopped() { return link_->control.settle(); }
    // The completion report has been made.
    bool reported() const { return link_->control.reported(); }

    // From here on a failure is one of the job's own ("[예외] Type('message')", "[exception]"
    // in English); before, it escapes the job ("[치명적] Type: message", "[fatal]").
    void enter_guard() { guarded_ = true; }
    bool guarded() const { return guarded_; }

    // News; none follows the completion report. A receiver that throws is ignored.
    void progress(double percent);
    // The job moves on without a length to measure it against: `seconds_done` of the input.
    void moved_on(double seconds_done);
    void log(const QString& line);
    void log(const QStringList& lines);
    // One of the job's own lines, in the job's language.
    template <typename... Values> void log(LogText text, const Values&... values) {
        log(log_line(text, lang_, values...));
    }
    void step(const JobStep& step);
    // The length the job's percentages are measured against, once known.
    void length(double seconds);

    // The result that a success leaves: it gets the input's file dates just before the success
    // is reported, once nothing can take the file away any more.
    void set_result(const QString& input, const QString& output) {
        result_input_ = input;
        result_output_ = output;
    }

    // The one completion report. A stop requested before the outcome was settled replaces the
    // outcome and is logged; a second report is dropped.
    void done(JobOutcome outcome);
    void report_stop() { done(JobOutcome::stopped()); }

private:
    template <typename Fn> void tell(Fn&& fn);
    void date_result();

    std::shared_ptr<JobLink> link_;
    QString lang_;
    FailureWords words_;
    bool guarded_ = false;
    QString result_input_;
    QString result_output_;
};

} // namespace detail

} // namespace quarnel::engine
