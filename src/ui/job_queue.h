#pragma once

#include "engine/job_callbacks.h"
#include "engine/job_handle.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The one road from a job's threads to its page: the job's callbacks put messages on the
// page's queue from any thread, and the page's pump on the UI thread takes them all at once.

namespace quarnel::ui {

struct JobMessage {
    enum class Kind { Progress, Done, Log };
    Kind kind = Kind::Log;
    double progress = 0.0;
    engine::JobOutcome outcome;
    QString text;
};

class JobQueue {
public:
    void put(JobMessage message) {
        const QMutexLocker lock(&mutex_);
        messages_.append(std::move(message));
    }
    // Every message queued so far, in arrival order; never waits for more.
    QList<JobMessage> take_all() {
        const QMutexLocker lock(&mutex_);
        return std::exchange(messages_, {});
    }

private:
    QMutex mutex_;
    QList<JobMessage> messages_;
};

// What one pump run does with the messages it took: the latest percentage, the end of the
// job (the last one wins) and every log text in order.
struct JobBatch {
    std::optional<double> progress;
    std::optional<engine::JobOutcome> done;
    QStringList logs;
};

inline JobBatch collect(const QList<JobMessage>& messages) {
    JobBatch batch;
    for (const JobMessage& message : messages) {
        switch (message.kind) {
        case JobMessage::Kind::Progress:
            batch.progress = message.progress;
            break;
        case JobMessage::Kind::Done:
            batch.done = message.outcome;
            break;
        case JobMessage::Kind::Log:
            batch.logs.append(message.text);
            break;
        }
    }
    return batch;
}

// The three job callbacks of a page: each only puts a message on the queue, which they share
// with the page, so a job that outlives its page never touches freed memory.
struct QueueCallbacks {
    engine::ProgressCallback on_progress;
    engine::DoneCallback on_done;
    engine::LogCallback on_log;
};

inline QueueCallbacks queue_callbacks(const std::shared_ptr<JobQueue>& queue) {
    return {[queue](double pct) {
                queue->put({JobMessage::Kind::Progress, pct, {}, {}});
            },
            [queue](const engine::JobOutcome& outcome) {
                queue->put({JobMessage::Kind::Done, 0.0, outcome, {}});
            },
            [queue](const QString& line) {
                queue->put({JobMessage::Kind::Log, 0.0, {}, line});
            }};
}

} // namespace quarnel::ui
