#pragma once

// What the engine benchmarks share: the median, generating clips with the machine's ffmpeg,
// and waiting for a job's one completion report.

#include "engine/jobs/job.h"
#include "engine/jobs/outcome.h"

#include <QMutex>
#include <QProcess>
#include <QStringList>
#include <QWaitCondition>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace bench {

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

// Runs the machine's ffmpeg quietly with the arguments (inputs, options, output); true when
// it succeeded.
inline bool run_ffmpeg(const QStringList& arguments) {
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                             QStringLiteral("error"), QStringLiteral("-y")} +
                     arguments);
    return ffmpeg.waitForFinished(-1) && ffmpeg.exitStatus() == QProcess::NormalExit &&
           ffmpeg.exitCode() == 0;
}

// Receives a job's completion report on the job's thread and hands it to the waiting one.
class OutcomeWaiter {
public:
    using Clock = std::chrono::steady_clock;

    // Listens for the job's end, on the job's own thread; call before the job starts.
    void watch(quarnel::engine::Job& job) {
        QObject::connect(&job, &quarnel::engine::Job::ended,
                         [this](const quarnel::engine::JobOutcome& outcome) {
                             const QMutexLocker lock(&mutex_);
                             outcome_ = outcome;
                             reported_at_ = Clock::now();
                             reported_.wakeAll();
                         });
    }

    // The outcome, once the job has reported it.
    quarnel::engine::JobOutcome wait() {
        QMutexLocker lock(&mutex_);
        while (!outcome_) {
            reported_.wait(&mutex_);
        }
        return *outcome_;
    }

    // When the report came (valid after wait()).
    Clock::time_point reported_at() const { return reported_at_; }

private:
    QMutex mutex_;
    QWaitCondition reported_;
    std::optional<quarnel::engine::JobOutcome> outcome_;
    Clock::time_point reported_at_;
};

} // namespace bench
