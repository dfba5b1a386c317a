#include "engine/jobs/job.h"

#include "engine/jobs/run.h"
#include "engine/jobs/steps.h"
#include "engine/jobs/thread.h"
#include "engine/tools/engine_error.h"

#include <exception>

namespace quarnel::engine {

namespace {

// Logs a failure that escaped the job's body and reports the job failed with the matching
// user-facing message (a stop requested before takes over, as for every report).
void report_escaped_failure(detail::JobRun& run, const std::exception_ptr& failure) noexcept {
    try {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            if (run.guarded()) {
                run.log(detail::LogText::Exception, detail::describe_failure(e));
            } else {
                run.log(detail::LogText::Fatal, detail::failure_type_name(e),
                        detail::failure_message(e));
            }
            run.done(
                JobOutcome::failed(detail::failure_outcome_message(e, run.lang(), run.words())));
        } catch (...) {
            const QString type = QStringLiteral("UnknownError");
            if (run.guarded()) {
                run.log(detail::LogText::Exception, type + QStringLiteral("('')"));
            } else {
                run.log(detail::LogText::Fatal, type, QString());
            }
            run.done(
                JobOutcome::failed(detail::unexpected_failure_message(run.lang(), run.words())));
        }
    } catch (...) {
        // Not even the report could be made (no memory left); the job ends without one.
    }
}

} // namespace

namespace detail {

template <typename... Args, typename... Values>
void JobLink::tell_front(void (Job::*signal)(Args...), const Values&... values) {
    const QMutexLocker lock(&mutex_);
    if (front_ != nullptr) {
        (front_->*signal)(values...);
    }
}

void JobLink::progressed(const JobProgress& progress) {
    tell_front(&Job::progressed, progress);
}

void JobLink::logged(const QStringList& texts) {
    tell_front(&Job::logged, texts);
}

void JobLink::step_began(const JobStep& step) {
    tell_front(&Job::step_began, step);
}

void JobLink::length_known(double seconds) {
    tell_front(&Job::length_known, seconds);
}

void JobLink::ended(const JobOutcome& outcome) {
    tell_front(&Job::ended, outcome);
}

void JobLink::detach() {
    const QMutexLocker lock(&mutex_);
    front_ = nullptr;
}

} // namespace detail

Job::Job(JobFiles files, QString lang, FailureWords words, Body body, QObject* parent)
    : QObject(parent), files_(std::move(files)), lang_(std::move(lang)), words_(std::move(words)),
      body_(std::move(body)), link_(std::make_shared<detail::JobLink>(this)) {
    qRegisterMetaType<JobStep>();
    qRegisterMetaType<JobProgress>();
    qRegisterMetaType<JobOutcome>();
}

Job::~Job() {
    // Nothing of this job is to outlive the one who held it: its child goes too.
    stop();
    link_->detach();
}

void Job::start() {
    if (std::exchange(started_, true)) {
        return;
    }
    detail::JobRun run(link_, lang_, words_);
    run.set_result(files_.input, files_.output);
    try {
        detail::start_job_thread([run, body = body_]() mutable {
            try {
                body(run);
            } catch (...) {
                report_escaped_failure(run, std::current_exception());
            }
        });
    } catch (...) {
        // Reported from the event loop, as a job's news always comes after start() returns.
        const std::exception_ptr failure = std::current_exception();
        QMetaObject::invokeMethod(
            this, [run, failure]() mutable { report_escaped_failure(run, failure); },
            Qt::QueuedConnection);
    }
}

void Job::stop() {
    link_->control.request_stop();
}

bool Job::stop_requested() const {
    return link_->control.stop_requested();
}

bool Job::finished() const {
    return link_->control.reported();
}

} // namespace quarnel::engine
