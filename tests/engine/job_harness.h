#pragma once

// Runs engine jobs from tests and checks what every job must leave behind: exactly one
// completion report and nothing after it, progress that never falls, no progress file, no
// child, no thread. The recorder hears the job's signals on the job's own thread, as they
// happen.

#include "engine/fit/gif_fit_job.h"
#include "engine/fit/video_fit_job.h"
#include "engine/gif/gif_job.h"
#include "engine/jobs/thread.h"
#include "engine/video/video_job.h"

#include "support/job_recorder.h"
#include "support/media.h"
#include "support/process_watch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>

// Where a test's jobs run: a folder for its files, and a temporary folder of its own where every
// progress file and temporary file of the jobs goes, so that whatever a job leaves behind is
// seen.
class JobRoom {
public:
    // False when the folders cannot be made.
    bool enter() {
        if (!files_.isValid() || !temp_.isValid()) {
            return false;
        }
        process_watch::isolate_temp_dir(temp_.path());
        return true;
    }
    QString folder() const { return files_.path(); }
    QString path(const QString& name) const { return files_.filePath(name); }
    // A clip made in the room; empty when ffmpeg could not make it.
    QString clip(const QString& name, const media::ClipShape& shape = {}) const {
        const QString made = path(name);
        return media::make_clip(made, shape) ? made : QString();
    }

private:
    QTemporaryDir files_;
    QTemporaryDir temp_;
};

// A job's recorder together with the job, which it owns: the job goes with the recorder.
class RecordedJob : public JobRecorder {
public:
    quarnel::engine::Job& job() const { return *job_; }

    // The whole outcome, with the notes and the limit that the ending and message leave out.
    void keep_outcome(const quarnel::engine::JobOutcome& outcome) {
        const QMutexLocker lock(&outcome_mutex_);
        outcome_ = outcome;
    }
    quarnel::engine::JobOutcome outcome() const {
        const QMutexLocker lock(&outcome_mutex_);
        return outcome_;
    }
    void keep_step(const quarnel::engine::JobStep& step) {
        const QMutexLocker lock(&outcome_mutex_);
        steps_.append(step);
    }
    // The steps the job announced, in order.
    QList<quarnel::engine::JobStep> steps() const {
        const QMutexLocker lock(&outcome_mutex_);
        return steps_;
    }
    void keep_length(double seconds) {
        const QMutexLocker lock(&outcome_mutex_);
        lengths_.append(seconds);
    }
    // The lengths the job announced.
    QList<double> lengths() const {
        const QMutexLocker lock(&outcome_mutex_);
        return lengths_;
    }

    void adopt(std::unique_ptr<quarnel::engine::Job> job) { job_ = std::move(job); }

private:
    mutable QMutex outcome_mutex_;
    quarnel::engine::JobOutcome outcome_;
    QList<quarnel::engine::JobStep> steps_;
    QList<double> lengths_;
    // Last, so that it goes first: no news reaches a recorder that is going.
    std::unique_ptr<quarnel::engine::Job> job_;
};

using Recorder = std::shared_ptr<RecordedJob>;

// Runs on the job's thread for every log line, before the line is recorded: lets a test act at
// an exact point of the job, such as stopping it right after ffmpeg has ended.
using LineHook = std::function<void(const QString& line, RecordedJob& job)>;

namespace harness_detail {

inline JobRecorder::Ending ending_of(const quarnel::engine::JobOutcome& outcome) {
    if (outcome.was_stopped()) {
        return JobRecorder::Ending::Stopped;
    }
    return outcome.ok() ? JobRecorder::Ending::Succeeded : JobRecorder::Ending::Failed;
}

} // namespace harness_detail

// Makes the job with `make`, listens to it directly and starts it.
template <typename Make> Recorder start_recorded_job(Make make, LineHook hook) {
    using quarnel::engine::Job;
    auto rec = std::make_shared<RecordedJob>();
    rec->adopt(make());
    RecordedJob* r = rec.get();
    Job* job = &rec->job();
    // No context object: every signal reaches the recorder on the job's thread.
    QObject::connect(job, &Job::progressed, [r](const quarnel::engine::JobProgress& p) {
        if (p.percent) {
            r->progress(*p.percent);
        } else {
            r->moved_on(p.seconds_done);
        }
    });
    QObject::connect(job, &Job::logged, [r, hook](const QStringList& lines) {
        for (const QString& line : lines) {
            if (hook) {
                hook(line, *r);
            }
            r->log(line);
        }
    });
    QObject::connect(job, &Job::step_began,
                     [r](const quarnel::engine::JobStep& step) { r->keep_step(step); });
    QObject::connect(job, &Job::length_known, [r](double seconds) { r->keep_length(seconds); });
    QObject::connect(job, &Job::ended, [r](const quarnel::engine::JobOutcome& o) {
        r->keep_outcome(o);
        r->done(harness_detail::ending_of(o), o.message);
    });
    job->start();
    return rec;
}

// The job the options call for, as a page makes it: one fitted under a size for the goal
// "fit".
inline Recorder start_video(const QString& input, const QString& output,
                            const quarnel::engine::EncodeOptions& opts,
                            const QString& lang = QStringLiteral("ko"), LineHook hook = {}) {
    using namespace quarnel::engine;
    return start_recorded_job(
        [&]() -> std::unique_ptr<Job> {
            if (opts.size_limit) {
                return std::make_unique<VideoFitJob>(JobFiles{input, output, {}}, opts, lang);
            }
            return std::make_unique<VideoJob>(JobFiles{input, output, {}}, opts, lang);
        },
        std::move(hook));
}

// A video fitted under a size, with the finished file's size taken by `measure`.
inline Recorder start_video_measured(const QString& input, const QString& output,
                                     const quarnel::engine::EncodeOptions& opts,
                                     quarnel::engine::SizeMeasure measure,
                                     const QString& lang = QStringLiteral("ko"),
                                     LineHook hook = {}) {
    using namespace quarnel::engine;
    return start_recorded_job(
        [&]() -> std::unique_ptr<Job> {
            return std::make_unique<VideoFitJob>(JobFiles{input, output, {}}, opts, lang,
                                                 std::move(measure));
        },
        std::move(hook));
}

inline Recorder start_gif(const QString& input, const QString& output,
                          const quarnel::engine::GifOptions& opts,
                          const QString& lang = QStringLiteral("ko"), LineHook hook = {}) {
    using namespace quarnel::engine;
    return start_recorded_job(
        [&]() -> std::unique_ptr<Job> {
            if (opts.size_limit) {
                return std::make_unique<GifFitJob>(JobFiles{input, output, {}}, opts, lang);
            }
            return std::make_unique<GifJob>(JobFiles{input, output, {}}, opts, lang);
        },
        std::move(hook));
}

// Waits for the report and for the job thread to end. Returns what is wrong, or nothing.
inline QString finish_job(RecordedJob& rec, int timeout_ms = 300000) {
    if (!rec.wait_done(timeout_ms)) {
        return QStringLiteral("no completion report");
    }
    const QDeadlineTimer deadline(10000);
    while (quarnel::engine::running_job_count() > 0) {
        if (deadline.hasExpired()) {
            return QStringLiteral("job thread still running");
        }
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    QCoreApplication::processEvents();
    if (rec.done_count() != 1) {
        return QStringLiteral("%1 completion reports").arg(rec.done_count());
    }
    if (!rec.job().finished()) {
        return QStringLiteral("the job does not show the report");
    }
    if (rec.calls_after_done() != 0) {
        return QStringLiteral("%1 calls after the completion report").arg(rec.calls_after_done());
    }
    const QList<double> values = rec.progress_values();
    for (qsizetype i = 1; i < values.size(); ++i) {
        if (values[i] < values[i - 1]) {
            return QStringLiteral("progress fell from %1 to %2").arg(values[i - 1]).arg(values[i]);
        }
    }
    for (double value : values) {
        if (value < 0.0 || value > 100.0) {
            return QStringLiteral("progress out of range: %1").arg(value);
        }
    }
    if (!process_watch::leftover_progress_files().isEmpty()) {
        return QStringLiteral("left behind: ") +
               process_watch::leftover_progress_files().join(QStringLiteral(", "));
    }
    if (process_watch::child_process_count() != 0) {
        return QStringLiteral("%1 child processes left").arg(process_watch::child_process_count());
    }
    return QString();
}

#define FINISH_JOB(rec)                                                                            \
    do {                                                                                           \
        const QString problem = finish_job(*(rec));                                                \
        QVERIFY2(problem.isEmpty(),                                                                \
                 qPrintable(problem + QStringLiteral("\nlog:\n") + (rec)->log_text()));            \
    } while (false)
