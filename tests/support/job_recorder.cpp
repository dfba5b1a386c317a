#include "support/job_recorder.h"

#include <QDeadlineTimer>

void JobRecorder::progress(double pct) {
    const QMutexLocker lock(&mutex_);
    progress_ << pct;
}

void JobRecorder::done(const std::optional<QString>& message) {
    const QMutexLocker lock(&mutex_);
    ++done_count_;
    message_ = message;
    done_changed_.wakeAll();
}

void JobRecorder::log(const QString& line) {
    const QMutexLocker lock(&mutex_);
    log_ << line;
}

bool JobRecorder::wait_done(int timeout_ms) {
    const QDeadlineTimer deadline(timeout_ms);
    QMutexLocker lock(&mutex_);
    while (done_count_ == 0) {
        if (!done_changed_.wait(&mutex_, deadline)) {
            return false;
        }
    }
    return true;
}

int JobRecorder::done_count() const {
    const QMutexLocker lock(&mutex_);
    return done_count_;
}

std::optional<QString> JobRecorder::message() const {
    const QMutexLocker lock(&mutex_);
    return message_;
}

QList<double> JobRecorder::progress_values() const {
    const QMutexLocker lock(&mutex_);
    return progress_;
}

QStringList JobRecorder::log_lines() const {
    const QMutexLocker lock(&mutex_);
    return log_;
}

QStringList JobRecorder::lines_starting(const QString& prefix) const {
    QStringList found;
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
