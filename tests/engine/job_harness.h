#pragma once

// Runs engine jobs from tests and checks what every job must leave behind: exactly one
// completion report, progress that never falls, no progress file, no child, no thread.

#include "engine/gif_job.h"
#include "engine/job_thread.h"
#include "engine/video_job.h"

#include "support/job_recorder.h"
#include "support/process_watch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <memory>

using Recorder = std::shared_ptr<JobRecorder>;

inline Recorder start_video(const QString& input, const QString& output,
                            const quarnel::engine::EncodeOptions& opts,
                            const QString& lang = QStringLiteral("ko")) {
    auto rec = std::make_shared<JobRecorder>();
    quarnel::engine::run_ffmpeg_encode(
        input, output, opts, [rec](double p) { rec->progress(p); },
        [rec](const std::optional<QString>& m) { rec->done(m); },
        [rec](const QString& line) { rec->log(line); }, lang);
    return rec;
}

inline Recorder start_gif(const QString& input, const QString& output,
                          const quarnel::engine::GifOptions& opts,
                          const QString& lang = QStringLiteral("ko")) {
    auto rec = std::make_shared<JobRecorder>();
    quarnel::engine::run_gif_encode(
        input, output, opts, [rec](double p) { rec->progress(p); },
        [rec](const std::optional<QString>& m) { rec->done(m); },
        [rec](const QString& line) { rec->log(line); }, lang);
    return rec;
}

// Waits for the report and for the job thread to end. Returns what is wrong, or nothing.
inline QString finish_job(JobRecorder& rec, int timeout_ms = 120000) {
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
