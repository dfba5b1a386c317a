/*
 * Walks the plan's files one at a time, with at_ as the index of the current file. next() checks
 * the path and starts a probe, take_facts() turns the facts into a row and asks for an estimate,
 * and take() reports the size and moves on. A file that is refused or has no estimate goes through
 * fail(), which reports it and continues with the next. The end of the list and an interrupt both
 * lead to finish_when_threads_end(), which emits finished().
 */
#include "cli/estimate_run.h"

#include "cli/exit_codes.h"
#include "cli/reporter.h"
#include "engine/tools/input_checks.h"
#include "queue/media_probe.h"
#include "queue/refusals.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quarnel::cli {

namespace {

// A stopped estimate kills its ffmpeg at once; this only bounds the wait for its thread.
constexpr int THREAD_WAIT_MS = 5000;
constexpr int THREAD_POLL_MS = 10;

} // namespace

// The plan, the catalogue and the reporter are kept by reference and must outlive this object; the
// recipe is shared.
EstimateRun::EstimateRun(const Plan& plan, const config::I18n& i18n, Reporter& reporter,
                         QObject* parent)
    : QObject(parent), plan_(plan), i18n_(i18n), reporter_(reporter), recipe_(plan.recipe) {
    connect(&probes_, &queue::RowProbes::answered, this, &EstimateRun::take_facts);
    connect(&estimates_, &queue::SizeEstimates::estimated, this,
            [this](quint64 id, qint64 bytes) { take(id, bytes); });
    connect(&estimates_, &queue::SizeEstimates::unavailable, this,
            [this](quint64 id) { take(id, std::nullopt); });
}

void EstimateRun::start() {
    next();
}

void EstimateRun::interrupt() {
    // Once the run is finishing, an interrupt changes nothing, so the exit code stays that of the
    // completed run.
    if (interrupted_ || finishing_) {
        return;
    }
    // Set before the work is cancelled, so that an answer arriving during or after the cancelling
    // is dropped by take_facts() and take().
    interrupted_ = true;
    reporter_.stopping();
    probes_.abandon_all();
    estimates_.cancel_all();
    finish_when_threads_end();
}

int EstimateRun::exit_code() const {
    // An interrupt outranks files that failed before it.
    if (interrupted_) {
        return EXIT_INTERRUPTED;
    }
    return any_failed_ ? EXIT_SOME_FAILED : EXIT_ALL_DONE;
}

void EstimateRun::next() {
    if (interrupted_) {
        return;
    }
    if (at_ >= plan_.files.size()) {
        finish_when_threads_end();
        return;
    }
    const QString& path = plan_.files.at(at_);
    // A file no job could take gets the job's own message, without an estimate being tried.
    if (const std::optional<QString> refusal =
            engine::validate_input_for_encode(path, i18n_.lang())) {
        fail(*refusal);
        return;
    }
    // The file's index serves as its id, which lets the answers be matched against at_.
    probes_.probe(static_cast<quint64>(at_), path);
}

void EstimateRun::take_facts(quint64 id, const engine::MediaFacts& facts) {
    // An answer for a file other than the current one is late and must not advance the list.
    if (interrupted_ || id != static_cast<quint64>(at_)) {
        return;
    }
    queue::FileRow row;
    row.id = id;
    row.input = plan_.files.at(at_);
    row.facts = facts;
    row.probed = true;
    row.answered = true;
    // What a run would refuse, with the run's words.
    if (const std::optional<queue::Refusal> refusal = queue::refusal_of(*recipe_, row)) {
        fail(queue::refusal_message(*recipe_, *refusal, row, i18n_));
        return;
    }
    estimates_.estimate(id, row.input, recipe_, facts);
}

void EstimateRun::fail(const QString& message) {
    reporter_.estimate_failed(plan_.files.at(at_), message);
    any_failed_ = true;
    ++at_;
    // Goes through the event loop because next() may have called this: a direct call would nest
    // one level deeper for each refused file in a row.
    QTimer::singleShot(0, this, &EstimateRun::next);
}

void EstimateRun::take(quint64 id, std::optional<qint64> bytes) {
    if (interrupted_ || id != static_cast<quint64>(at_)) {
        return;
    }
    const QString& path = plan_.files.at(at_);
    if (!bytes) {
        fail(i18n_.t(u"cli_estimate_unknown"_s));
        return;
    }
    reporter_.estimated(path, QFileInfo(path).size(), *bytes, recipe_->size_limit().has_value());
    ++at_;
    next();
}

void EstimateRun::finish_when_threads_end() {
    if (finishing_) {
        return;
    }
    // Allows a single poll timer, so finished() is not prepared twice.
    finishing_ = true;
    const QDeadlineTimer deadline(THREAD_WAIT_MS);
    auto* poll = new QTimer(this);
    poll->setInterval(THREAD_POLL_MS);
    connect(poll, &QTimer::timeout, this, [this, poll, deadline] {
        // Ends when no probe is running or after 5000 ms, whichever comes first. The check first
        // runs from the timer, so finished() is not emitted inside start() or interrupt().
        if (queue::running_probe_count() > 0 && !deadline.hasExpired()) {
            return;
        }
        poll->deleteLater();
        Q_EMIT finished();
    });
    poll->start();
}

} // namespace quarnel::cli
