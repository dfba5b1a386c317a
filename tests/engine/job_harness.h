#pragma once

// Runs engine jobs from tests and checks what every job must leave behind: exactly one
// completion report and nothing after it, progress that never falls, no progress file, no
// child, no thread.

#include "engine/gif/gif_job.h"
#include "engine/jobs/thread.h"
#include "engine/video/video_job.h"

#include "support/job_recorder.h"
#include "support/process_watch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <functional>
#include <memory>

// A job's recorder together with the handle that can stop it.
class RecordedJob : public JobRecorder {
public:
    void set_handle(const quarnel::engine::JobHandle& handle) {
        const QMutexLocker lock(&handle_mutex_);
        handle_ = handle;
        has_handle_ = true;
        handle_set_.wakeAll();
    }
    // Waits until the job's starter has handed the handle over.
    quarnel::engine::JobHandle handle() const {
        QMutexLocker lock(&handle_mutex_);
        while (!has_handle_) {
            handle_set_.wait(&handle_mutex_);
        }
        return handle_;
    }

    // The whole outcome, with the notes and the limit that the ending and message leave out.
    void keep_outcome(const quarnel::engine::JobOutcome& outcome) {
        const QMutexLocker lock(&handle_mutex_);
        outcome_ = outcome;
    }
    quarnel::engine::JobOutcome outcome() const {
        const QMutexLocker lock(&handle_mutex_);
        return outcome_;
    }

private:
    quarnel::engine::JobOutcome outcome_;
    mutable QMutex handle_mutex_;
    mutable QWaitCondition handle_set_;
    quarnel::engine::JobHandle handle_;
    bool has_handle_ = false;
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

template <typename Start> Recorder start_recorded(Start start, LineHook hook) {
    auto rec = std::make_shared<RecordedJob>();
    rec->set_handle(start([rec](double p) { rec->progress(p); },
                          [rec](const quarnel::engine::JobOutcome& o) {
                              rec->keep_outcome(o);
                              rec->done(ending_of(o), o.message);
                          },
                          [rec, hook = std::move(hook)](const QString& line) {
                              if (hook) {
                                  hook(line, *rec);
                              }
                              rec->log(line);
                          }));
    return rec;
}

} // namespace harness_detail

inline Recorder start_video(const QString& input, const QString& output,
                            const quarnel::engine::EncodeOptions& opts,
                            const QString& lang = QStringLiteral("ko"), LineHook hook = {}) {
    return harness_detail::start_recorded(
        [&](auto on_progress, auto on_done, auto on_log) {
            return quarnel::engine::run_ffmpeg_encode(input, output, opts, on_progress, on_done,
                                                      on_log, lang);
        },
        std::move(hook));
}

// As start_video, with the finished file's size taken by `measure`.
inline Recorder start_video_measured(const QString& input, const QString& output,
                                     const quarnel::engine::EncodeOptions& opts,
                                     std::function<qint64(const QString&)> measure,
                                     const QString& lang = QStringLiteral("ko"),
                                     LineHook hook = {}) {
    return harness_detail::start_recorded(
        [&](auto on_progress, auto on_done, auto on_log) {
            return quarnel::engine::detail::run_measured_encode(input, output, opts, on_progress,
                                                                on_done, on_log, lang, measure);
        },
        std::move(hook));
}

inline Recorder start_gif(const QString& input, const QString& output,
                          const quarnel::engine::GifOptions& opts,
                          const QString& lang = QStringLiteral("ko"), LineHook hook = {}) {
    return harness_detail::start_recorded(
        [&](auto on_progress, auto on_done, auto on_log) {
            return quarnel::engine::run_gif_encode(input, output, opts, on_progress, on_done,
                                                   on_log, lang);
        },
        std::move(hook));
}

// Waits for the report and for the job thread to end. Returns what is wrong, or nothing.
inline QString finish_job(RecordedJob& rec, int timeout_ms = 120000) {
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
    if (!rec.handle().finished()) {
        return QStringLiteral("the handle does not show the report");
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
