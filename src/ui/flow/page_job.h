#pragma once

#include "config/i18n.h"
#include "engine/jobs/handle.h"
#include "engine/jobs/time_left.h"
#include "ui/flow/mailbox.h"

#include <QElapsedTimer>
#include <QObject>

#include <functional>
#include <optional>
#include <utility>

// The job side of a page: at most one job at a time, what its news shows on the bar, the status
// line and the log, and the Stop button that stands in for Export while the job runs.

namespace quarnel::ui {

class JobFooter;

class PageJob : public QObject {
    Q_OBJECT

public:
    // on_end runs on the UI thread once per job, after the job's last news is shown; `quiet`
    // says the window is closing and wants no result box.
    using EndHandler = std::function<void(const engine::JobOutcome& outcome, bool quiet)>;

    PageJob(QObject* parent, JobFooter* footer, const config::I18n& i18n, EndHandler on_end);
    // A job still running when its page goes is stopped, so no ffmpeg is left unseen.
    ~PageJob() override;

    bool busy() const { return errand_ != 0; }
    // The number of the running job's errand; 0 while no job runs.
    quint64 errand() const { return errand_; }
    // Marks the page busy for the job about to start under this errand number (not 0). The log
    // starts empty unless keep_log (the next file of a list, whose log tells of every file).
    void begin(quint64 errand, bool keep_log = false);
    // While a list runs, Stop stays in its place from one file to the next rather than giving
    // way to Export in between: a press on Stop just as a file ends must still stop. Turned off,
    // Export comes back once no job runs.
    void set_list_run(bool on);
    // The job has started; keeps its handle for a stop.
    void started(engine::JobHandle job) { job_ = std::move(job); }
    // The job could not start at all: ends it at once with this outcome.
    void start_failed(const engine::JobOutcome& outcome);
    // Asks the running job to stop; quiet: the end shows no result box.
    void stop(bool quiet);
    // Shows a short notice on the status line; while a job runs it stays a few seconds before
    // the progress takes the line again.
    void show_notice(const QString& text);
    // Whether a notice still holds the status line of the running job.
    bool notice_showing() const { return busy() && clock_.elapsed() < notice_until_ms_; }
    // Shows what a pump run brought for the running job: its log lines in one append, the bar
    // at its latest percentage, then the status line or the job's end.
    void take(const JobNews& news);

Q_SIGNALS:
    // The job has ended and the page is ready again.
    void finished();

private:
    void end(const engine::JobOutcome& outcome);
    void show_running(bool running);

    JobFooter* footer_;
    const config::I18n& i18n_;
    EndHandler on_end_;
    engine::JobHandle job_;
    QElapsedTimer clock_;
    engine::TimeLeft time_left_;
    // The pass the running job announced last, and how many it plans; nothing for one pass.
    std::optional<std::pair<int, int>> pass_;
    qint64 notice_until_ms_ = 0;
    quint64 errand_ = 0;
    bool quiet_ = false;
    bool list_run_ = false;
};

} // namespace quarnel::ui
