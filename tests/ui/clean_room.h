#pragma once

// A test's own HOME and temporary folder (progress files land there too), and the check that
// the test left nothing behind: no job or probe thread, no child process, no progress file.

#include "engine/jobs/thread.h"
#include "queue/media_probe.h"

#include "support/process_watch.h"
#include "support/temp_home.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>

#include <optional>

class CleanRoom {
public:
    void enter() {
        home_.emplace();
        dir_.emplace();
        process_watch::isolate_temp_dir(dir_->path());
    }

    // What was left behind, or an empty text. Jobs get a while to end; an abandoned probe
    // ends at once.
    QString leftovers() {
        wait_for([] { return quarnel::engine::running_job_count() == 0; }, 30000);
        wait_for([] { return quarnel::queue::running_probe_count() == 0; }, 5000);
        QStringList problems;
        if (quarnel::engine::running_job_count() != 0) {
            problems << QStringLiteral("job threads still running");
        }
        if (quarnel::queue::running_probe_count() != 0) {
            problems << QStringLiteral("probe threads still running");
        }
        if (process_watch::child_process_count() != 0) {
            problems
                << QStringLiteral("%1 child processes").arg(process_watch::child_process_count());
        }
        if (!process_watch::leftover_progress_files().isEmpty()) {
            problems << process_watch::leftover_progress_files();
        }
        return problems.join(QStringLiteral("; "));
    }

    void leave() {
        dir_.reset();
        home_.reset();
    }

    QString path(const QString& name) const { return dir_->filePath(name); }
    QString folder() const { return dir_->path(); }
    QString home() const { return home_->path(); }

private:
    template <typename Done> static void wait_for(Done done, int timeout_ms) {
        const QDeadlineTimer deadline(timeout_ms);
        while (!done() && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
    }

    std::optional<TempHome> home_;
    std::optional<QTemporaryDir> dir_;
};

#define LEAVE_CLEAN_ROOM(room)                                                                     \
    do {                                                                                           \
        const QString left = (room).leftovers();                                                   \
        (room).leave();                                                                            \
        QVERIFY2(left.isEmpty(), qPrintable(left));                                                \
    } while (false)
