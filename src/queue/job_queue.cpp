#include "queue/job_queue.h"

#include "queue/refusals.h"
#include "queue/row_probes.h"

#include "engine/media/output_naming.h"
#include "engine/media/path_utils.h"
#include "engine/text/log_text.h"

#include <QFileInfo>

namespace quarnel::queue {

namespace {

// Files are probed ahead a few at a time: enough to fill the lengths soon, few enough not to
// crowd out a running job.
constexpr int PROBES_AT_ONCE = 2;

} // namespace

JobQueue::JobQueue(QObject* parent) : QObject(parent), probes_(new RowProbes(this)) {
    clock_.start();
    connect(probes_, &RowProbes::answered, this, &JobQueue::take_facts);
}

JobQueue::~JobQueue() = default;

int JobQueue::add(const QStringList& paths, bool once) {
    const int added = files_.add(paths, once);
    // New rows and rows that wait again join a run under way.
    for (const FileRow& row : files_.rows()) {
        if (running() && row.state == RowState::Waiting && !tally_.includes(row.id)) {
            tally_.include(row.id);
        }
    }
    if (added > 0) {
        Q_EMIT rows_changed();
        probe_ahead();
    }
    return added;
}

bool JobQueue::remove(quint64 id) {
    if (current_ == id || !files_.remove(id)) {
        return false;
    }
    tally_.forget(id);
    probes_->abandon(id);
    Q_EMIT rows_changed();
    probe_ahead();
    return true;
}

void JobQueue::clear_idle() {
    for (const FileRow& row : files_.rows()) {
        if (row.id != current_) {
            tally_.forget(row.id);
            probes_->abandon(row.id);
        }
    }
    files_.clear_idle();
    Q_EMIT rows_changed();
}

void JobQueue::wait_again(quint64 id) {
    if (current_ != id) {
        files_.wait_again(id);
    }
}

void JobQueue::set_probe_ahead(bool on) {
    probe_ahead_ = on;
    probe_ahead();
}

void JobQueue::probe_ahead() {
    while (probe_ahead_ && probes_->count() < PROBES_AT_ONCE) {
        const std::optional<quint64> id = files_.take_unprobed();
        if (!id) {
            return;
        }
        probes_->probe(*id, files_.row(*id)->input);
    }
}

void JobQueue::take_facts(quint64 id, const engine::MediaFacts& facts) {
    if (files_.row(id) == nullptr) {
        return;
    }
    files_.set_facts(id, facts);
    Q_EMIT facts_known(id);
    probe_ahead();
    if (awaiting_facts_ && current_ == id) {
        awaiting_facts_ = false;
        go_on_with(id);
    }
}

bool JobQueue::start(std::shared_ptr<const Recipe> recipe, const QString& lang) {
    if (running() || !recipe) {
        return false;
    }
    // A file a stop cut short runs again with the rest.
    files_.stopped_wait_again();
    if (!files_.next_waiting()) {
        return false;
    }
    recipe_ = std::move(recipe);
    lang_ = lang;
    texts_ = std::make_unique<config::I18n>(lang);
    halted_ = false;
    tally_.begin(clock_.elapsed());
    for (const FileRow& row : files_.rows()) {
        if (row.state == RowState::Waiting) {
            tally_.include(row.id);
        }
    }
    next_file();
    return true;
}

void JobQueue::stop() {
    if (!running() || halted_) {
        return;
    }
    halted_ = true;
    if (job_) {
        job_->stop();
    } else if (awaiting_facts_ && current_) {
        // Nothing runs yet for this file but its probe: it ends at once.
        awaiting_facts_ = false;
        probes_->abandon(*current_);
        files_.finish(*current_, engine::JobOutcome::stopped(), 0);
        end_file(*current_);
    }
}

bool JobQueue::asked_to_stop() {
    if (!halted_ && stop_check_ && stop_check_()) {
        stop();
    }
    return halted_;
}

std::optional<qint64> JobQueue::seconds_left_in_all() const {
    return running() ? tally_.seconds_left(files_, clock_.elapsed()) : std::nullopt;
}

qint64 JobQueue::seconds_running() const {
    return job_ ? (clock_.elapsed() - file_began_ms_) / 1000 : 0;
}

std::optional<qint64> JobQueue::seconds_left_of_file() const {
    return job_ ? file_time_.seconds_left(clock_.elapsed()) : std::nullopt;
}

void JobQueue::next_file() {
    const std::optional<quint64> id = files_.next_waiting();
    if (asked_to_stop() || !id) {
        end_run();
        return;
    }
    const FileRow& row = *files_.row(*id);
    // Named now, not at the run's start, so that no earlier result of this run is written over.
    const QString output = engine::unique_output_path(recipe_->output_path_for(row.input));
    const QFileInfo input(row.input);
    files_.start(*id, output, input.isFile() ? input.size() : 0);
    current_ = id;
    Q_EMIT file_began(*id);
    const FileRow& started = *files_.row(*id);
    // Every plan takes the file's streams from its probe: the job waits for it.
    if (!started.answered) {
        awaiting_facts_ = true;
        if (!probes_->probing(*id)) {
            files_.mark_probed(*id);
            probes_->probe(*id, started.input);
        }
        return;
    }
    go_on_with(*id);
}

std::optional<Refusal> JobQueue::refusal_for(const Recipe& recipe, quint64 id) const {
    const FileRow* row = files_.row(id);
    return row != nullptr ? refusal_of(recipe, *row) : std::nullopt;
}

void JobQueue::go_on_with(quint64 id) {
    const FileRow& row = *files_.row(id);
    const std::optional<Refusal> refusal = refusal_for(*recipe_, id);
    if (!refusal) {
        start_job(row);
        return;
    }
    const QString message = refusal_message(*recipe_, *refusal, row, *texts_);
    files_.refuse(id, *refusal, message);
    // In the log as the job's own check would have put it.
    Q_EMIT file_logged(
        id, {engine::detail::log_line(engine::detail::LogText::CheckFailed, lang_, message)});
    end_file(id);
}

void JobQueue::start_job(const FileRow& row) {
    const quint64 id = row.id;
    engine::JobFiles files{row.input, row.output,
                           row.answered ? std::optional(row.facts) : std::nullopt};
    job_ = recipe_->make_job(files, lang_);
    file_time_.reset();
    engine::Job* job = job_.get();
    file_began_ms_ = clock_.elapsed();
    connect(job, &engine::Job::progressed, this, [this, id](const engine::JobProgress& progress) {
        files_.set_percent(id, progress.percent);
        if (progress.percent) {
            file_time_.add(clock_.elapsed(), *progress.percent);
        }
        Q_EMIT file_progressed(id, progress);
    });
    connect(job, &engine::Job::logged, this,
            [this, id](const QStringList& texts) { Q_EMIT file_logged(id, texts); });
    connect(job, &engine::Job::step_began, this, [this, id](const engine::JobStep& step) {
        files_.set_step(id, step);
        Q_EMIT file_step(id, step);
    });
    connect(job, &engine::Job::length_known, this, [this] { file_time_.set_length_known(); });
    connect(job, &engine::Job::ended, this, &JobQueue::take_outcome);
    job->start();
}

void JobQueue::take_outcome(const engine::JobOutcome& outcome) {
    job_.reset();
    if (!current_) {
        return;
    }
    engine::JobOutcome ending = outcome;
    // A failure that comes after a stop was asked for is the stop's doing (Ctrl-C on a
    // terminal reaches ffmpeg too, which may end before the stop does).
    if (asked_to_stop() && !ending.ok()) {
        ending = engine::JobOutcome::stopped();
    }
    const FileRow* row = files_.row(*current_);
    const QFileInfo written(row->output);
    files_.finish(*current_, ending, ending.ok() && written.isFile() ? written.size() : 0);
    end_file(*current_);
}

void JobQueue::end_file(quint64 id) {
    current_.reset();
    Q_EMIT file_ended(id);
    // From the event loop: a stop asked for meanwhile is seen before the next file starts.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (running() && !current_) {
                next_file();
            }
        },
        Qt::QueuedConnection);
}

void JobQueue::end_run() {
    const bool halted = halted_;
    recipe_.reset();
    texts_.reset();
    halted_ = false;
    current_.reset();
    Q_EMIT run_ended(halted);
}

} // namespace quarnel::queue
