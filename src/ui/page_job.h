#pragma once

#include "config/i18n.h"
#include "engine/job_handle.h"
#include "ui/job_queue.h"
#include "ui/time_left.h"

#include <QElapsedTimer>
#include <QObject>

#include <functional>
#include <memory>

class QTimer;

// The job side of a page: at most one job at a time, its message queue, the pump that every
// 100 ms moves the queued messages onto the page's bar, status line and log in one go, and the
// Stop button that stands in for Export while the job runs.

namespace quarnel::ui {

class JobFooter;

class PageJob : public QObject {
    Q_OBJECT

public:
    // on_end runs on the UI thread once per job, after the last messages are shown; `quiet`
    // says the window is closing and wants no result box.
    using EndHandler = std::function<void(const engine::JobOutcome& outcome, bool quiet)>;

    PageJob(QObject* parent, JobFooter* footer, const config::I18n& i18n, EndHandler on_end);
    // A job still running when its page goes is stopped, so no ffmpeg is left unseen.
    ~PageJob() override;

    bool busy() const { return busy_; }
    // Marks the page busy and gives the callbacks for the job about to start.
    QueueCallbacks begin();
    // The job has started; keeps its handle for a stop.
    void started(engine::JobHandle job) { job_ = std::move(job); }
    // The job could not start at all: ends it at once with this outcome.
    void start_failed(const engine::JobOutcome& outcome);
    // Asks the running job to stop; quiet: the end shows no result box.
    void stop(bool quiet);
    // Shows a short notice on the status line; while a job runs it stays a few seconds before
    // the progress takes the line again.
    void show_notice(const QString& text);
    // Runs one pump now.
    void pump();

Q_SIGNALS:
    // The job has ended and the page is ready again.
    void finished();

private:
    void end(const engine::JobOutcome& outcome);
    void show_running(bool running);

    JobFooter* footer_;
    const config::I18n& i18n_;
    EndHandler on_end_;
    std::shared_ptr<JobQueue> queue_;
    engine::JobHandle job_;
    QTimer* pump_timer_;
    QElapsedTimer clock_;
    TimeLeft time_left_;
    qint64 notice_until_ms_ = 0;
    bool busy_ = false;
    bool quiet_ = false;
};

} // namespace quarnel::ui
