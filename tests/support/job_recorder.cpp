/*
 * Records what a job reports and lets a test wait for it from another thread. The reporting calls
 * write under mutex_; done() and log() also wake the waits that sleep on changed_. The getters
 * take the same lock and return copies, so they can be read while the job still runs.
 */
#include "support/job_recorder.h"

#include <QDeadlineTimer>

void JobRecorder::progress(double pct) {
    const QMutexLocker lock(&mutex_);
    // Counts reports that come too late: one progress and one log line after done() make 2.
    calls_after_done_ += done_count_ > 0 ? 1 : 0;
    progress_ << pct;
}

void JobRecorder::moved_on(double seconds) {
    const QMutexLocker lock(&mutex_);
    calls_after_done_ += done_count_ > 0 ? 1 : 0;
    moved_on_ << seconds;
}

void JobRecorder::done(Ending ending, const QString& message) {
    const QMutexLocker lock(&mutex_);
    // A second done() shows in done_count_, not in calls_after_done_, and its ending replaces the
    // first.
    ++done_count_;
    ending_ = ending;
    message_ = message;
    changed_.wakeAll();
}

void JobRecorder::log(const QString& line) {
    const QMutexLocker lock(&mutex_);
    calls_after_done_ += done_count_ > 0 ? 1 : 0;
    log_ << line;
    changed_.wakeAll();
}

bool JobRecorder::wait_done(int timeout_ms) {
    // One deadline covers the whole wait, however often a log line wakes it. A job that is already
    // done returns true at once.
    const QDeadlineTimer deadline(timeout_ms);
    QMutexLocker lock(&mutex_);
    while (done_count_ == 0) {
        if (!changed_.wait(&mutex_, deadline)) {
            return false;
        }
    }
    return true;
}

bool JobRecorder::wait_for_line(const QString& prefix, int timeout_ms) {
    const QDeadlineTimer deadline(timeout_ms);
    QMutexLocker lock(&mutex_);
    // Lines logged before the call count too, since the log is searched before the first sleep.
    while (!has_line_starting(prefix)) {
        if (!changed_.wait(&mutex_, deadline)) {
            return false;
        }
    }
    return true;
}

// Takes no lock: the caller must hold mutex_, as wait_for_line() does, and locking it again here
// would deadlock.
bool JobRecorder::has_line_starting(const QString& prefix) const {
    for (const QString& line : log_) {
        if (line.startsWith(prefix)) {
            return true;
        }
    }
    return false;
}

int JobRecorder::done_count() const {
    const QMutexLocker lock(&mutex_);
    return done_count_;
}

std::optional<JobRecorder::Ending> JobRecorder::ending() const {
    const QMutexLocker lock(&mutex_);
    return ending_;
}

bool JobRecorder::was_stopped() const {
    return ending() == Ending::Stopped;
}

std::optional<QString> JobRecorder::message() const {
    const QMutexLocker lock(&mutex_);
    // No message while the job runs or after a success; a stopped job gives an empty text,
    // whatever done() was handed.
    if (!ending_ || *ending_ == Ending::Succeeded) {
        return std::nullopt;
    }
    return *ending_ == Ending::Stopped ? QString() : message_;
}

int JobRecorder::calls_after_done() const {
    const QMutexLocker lock(&mutex_);
    return calls_after_done_;
}

QList<double> JobRecorder::progress_values() const {
    const QMutexLocker lock(&mutex_);
    return progress_;
}

QList<double> JobRecorder::moved_on_values() const {
    const QMutexLocker lock(&mutex_);
    return moved_on_;
}

QStringList JobRecorder::log_lines() const {
    const QMutexLocker lock(&mutex_);
    return log_;
}

QStringList JobRecorder::lines_starting(const QString& prefix) const {
    QStringList found;
    // Works on the copy from log_lines(), so the lock is not held during the search.
    for (const QString& line : log_lines()) {
        if (line.startsWith(prefix)) {
            found << line;
        }
    }
    return found;
}

QString JobRecorder::log_text() const {
    return log_lines().join(QLatin1Char('\n'));
}
