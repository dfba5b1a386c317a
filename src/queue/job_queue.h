#pragma once

#include "queue/file_list.h"
#include "queue/recipe.h"
#include "queue/run_tally.h"

#include "config/i18n.h"
#include "engine/jobs/job.h"
#include "engine/jobs/time_left.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The one queue behind every front end: the files, their probes and states, and the run that
// converts the waiting ones one after another with a recipe fixed at its start. Every refusal
// is made here, once, before a file's job starts; the next file starts as soon as the last one
// has ended. A page shows its queue (one file is a queue of one); the command line reports on
// its own. Everything here runs on the queue's thread; the jobs' news arrives queued.

namespace quarnel::queue {

class RowProbes;

class JobQueue : public QObject {
    Q_OBJECT

public:
    explicit JobQueue(QObject* parent = nullptr);
    // A job still running is stopped, and every probe abandoned.
    ~JobQueue() override;

    const FileList& files() const { return files_; }
    // Appends the files; `once`: a file already in the list gets no second row, and one that
    // has run waits again. Returns how many came to wait. Files added during a run join it.
    int add(const QStringList& paths, bool once = true);
    // Takes out a row that is not running; false when it cannot.
    bool remove(quint64 id);
    // Takes out every row but a running one.
    void clear_idle();
    // A row that has run waits again.
    void wait_again(quint64 id);
    // Rows are probed a few at a time as they come, for their lengths and pictures; without,
    // a file is probed only when its start depends on it.
    void set_probe_ahead(bool on);

    bool running() const { return recipe_ != nullptr; }
    // Starts a run of the waiting files, and of those a stop cut short, with this recipe, its
    // messages in `lang`; false when none is left to run or a run is under way.
    bool start(std::shared_ptr<const Recipe> recipe, const QString& lang);
    // Stops the running file and starts no other; the run then ends, halted.
    void stop();
    // The run was asked to stop.
    bool stopping() const { return halted_; }
    // Asked at every file's end and before every file starts: true stops the run, as stop()
    // does. For a request that has come but not yet been delivered (an interrupt).
    void set_stop_check(std::function<bool()> check) { stop_check_ = std::move(check); }

    // Why the recipe refuses the file, as things stand now: asked by a page before it starts a
    // run, and by the run itself when the file's turn comes. Nothing when it can run.
    std::optional<Refusal> refusal_for(const Recipe& recipe, quint64 id) const;

    // The file whose turn it is, while a run goes on.
    std::optional<quint64> current() const { return current_; }
    // The language of the run under way.
    const QString& lang() const { return lang_; }
    RunPlace place() const { return tally_.place(files_); }
    std::optional<qint64> seconds_left_in_all() const;
    // How long the current file's job has run, in whole seconds.
    qint64 seconds_running() const;
    // The time left of the current file, from its job's percentages.
    std::optional<qint64> seconds_left_of_file() const;
    // The current file's percentages, and whether its job knows its length so that they are
    // real, against the queue's clock (now_ms()).
    const engine::TimeLeft& file_time() const { return file_time_; }
    qint64 now_ms() const { return clock_.elapsed(); }

Q_SIGNALS:
    // Rows came or went.
    void rows_changed();
    // A row's probe has answered.
    void facts_known(quint64 id);
    // A file's turn has come: its result is named (the row holds the path).
    void file_began(quint64 id);
    // The job of the file has moved on: its percentage, when it knows its length.
    void file_progressed(quint64 id, const quarnel::engine::JobProgress& progress);
    void file_logged(quint64 id, const QStringList& texts);
    void file_step(quint64 id, const quarnel::engine::JobStep& step);
    // The file has ended: done, failed (refused or by its job) or stopped; the row tells.
    void file_ended(quint64 id);
    // The run is over: every file has run, or it was stopped (`halted`).
    void run_ended(bool halted);

private:
    void probe_ahead();
    void take_facts(quint64 id, const engine::MediaFacts& facts);
    void next_file();
    void go_on_with(quint64 id);
    void start_job(const FileRow& row);
    void take_outcome(const engine::JobOutcome& outcome);
    void end_file(quint64 id);
    void end_run();
    bool asked_to_stop();

    FileList files_;
    RowProbes* probes_;
    bool probe_ahead_ = false;
    std::shared_ptr<const Recipe> recipe_;
    QString lang_;
    std::unique_ptr<config::I18n> texts_;
    RunTally tally_;
    std::optional<quint64> current_;
    // The current file waits for its probe before it can start.
    bool awaiting_facts_ = false;
    std::unique_ptr<engine::Job> job_;
    bool halted_ = false;
    std::function<bool()> stop_check_;
    QElapsedTimer clock_;
    engine::TimeLeft file_time_;
    qint64 file_began_ms_ = 0;
};

} // namespace quarnel::queue
