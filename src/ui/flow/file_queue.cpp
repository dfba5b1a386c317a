/*
 * Keeps a list of files with a state for each row, and works out the position and time left of a
 * run over that list. A row enters as Waiting through add(), goes to Running in start(), and ends
 * in finish() or fail(), while probe results arrive separately through take_unprobed() and
 * set_facts(). Rows are addressed by id, and calls with an unknown id change nothing, so late
 * reports are harmless to the list. QueueRun holds ids rather than rows and looks them up in the
 * queue it is given, so it sees their current state. Its begin() comes before include(), as it
 * empties the members.
 */
#include "ui/flow/file_queue.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace quarnel::ui {

namespace {

// The estimate speaks only after this much wall time of the run, when the rate means something.
constexpr qint64 SETTLE_MS = 3000;

} // namespace

// The pointer leads into rows_, so it must not be kept across add(), remove() or clear_idle(),
// which may move or delete the row.
const QueueRow* FileQueue::row(quint64 id) const {
    const auto it =
        std::find_if(rows_.begin(), rows_.end(), [id](const QueueRow& r) { return r.id == id; });
    return it == rows_.end() ? nullptr : &*it;
}

QueueRow* FileQueue::find(quint64 id) {
    return const_cast<QueueRow*>(std::as_const(*this).row(id));
}

int FileQueue::add(const QStringList& paths) {
    int added = 0;
    for (const QString& path : paths) {
        // A file still to run needs no second row; one that has run may run again (other
        // options, or after a failure).
        const bool pending = std::any_of(rows_.begin(), rows_.end(), [&](const QueueRow& r) {
            // Rows appended earlier in this same call are seen too, so a path given twice in one
            // drop yields one row. Paths are compared as text, so two spellings of one file count
            // as two.
            return r.input == path &&
                   (r.state == RowState::Waiting || r.state == RowState::Running);
        });
        if (pending) {
            continue;
        }
        QueueRow row;
        // Ids start at 1 and are not reset when rows go, so an id kept elsewhere cannot come to
        // mean a newer row.
        row.id = ++last_id_;
        row.input = path;
        rows_.append(row);
        ++added;
    }
    return added;
}

bool FileQueue::remove(quint64 id) {
    const QueueRow* found = row(id);
    if (found == nullptr || found->state == RowState::Running) {
        return false;
    }
    rows_.removeIf([id](const QueueRow& r) { return r.id == id; });
    return true;
}

void FileQueue::clear_idle() {
    rows_.removeIf([](const QueueRow& r) { return r.state != RowState::Running; });
}

// Changes nothing: until start() or fail() moves the row on, a second call gives the same id.
std::optional<quint64> FileQueue::next_waiting() const {
    for (const QueueRow& r : rows_) {
        if (r.state == RowState::Waiting) {
            return r.id;
        }
    }
    return std::nullopt;
}

std::optional<quint64> FileQueue::take_unprobed() {
    for (QueueRow& r : rows_) {
        if (!r.probed) {
            // Marked before the answer is in, so the next call moves on to another row while this
            // probe is still out.
            r.probed = true;
            return r.id;
        }
    }
    return std::nullopt;
}

// The row may have been removed while its probe ran; the answer is then dropped.
void FileQueue::set_facts(quint64 id, const engine::MediaFacts& facts) {
    if (QueueRow* r = find(id)) {
        r->facts = facts;
        r->answered = true;
    }
}

void FileQueue::start(quint64 id, const QString& output, qint64 input_bytes) {
    if (QueueRow* r = find(id)) {
        r->state = RowState::Running;
        // A new start shows an empty bar, whatever was left in the row.
        r->percent = 0.0;
        r->output = output;
        r->input_bytes = input_bytes;
    }
}

void FileQueue::set_percent(quint64 id, double percent) {
    // The finite test has to come first, because std::clamp would let a NaN through and it would
    // end up in the time estimate. A finite 104 becomes 100.
    if (QueueRow* r = find(id); r != nullptr && std::isfinite(percent)) {
        r->percent = std::clamp(percent, 0.0, 100.0);
    }
}

void FileQueue::finish(quint64 id, const engine::JobOutcome& outcome, qint64 output_bytes) {
    QueueRow* r = find(id);
    if (r == nullptr) {
        return;
    }
    // Asked before the failure test, so a job the user stopped is not listed among the failures,
    // whatever message it carries.
    if (outcome.was_stopped()) {
        r->state = RowState::Stopped;
    } else if (!outcome.ok() && !outcome.message.isEmpty()) {
        // As for one file, an end without a message counts as a success.
        r->state = RowState::Failed;
        r->message = outcome.message;
    } else {
        r->state = RowState::Done;
        // The last progress report may have stopped short of the end, say at 98.7.
        r->percent = 100.0;
        r->output_bytes = output_bytes;
    }
}

void FileQueue::fail(quint64 id, const QString& message) {
    if (QueueRow* r = find(id)) {
        r->state = RowState::Failed;
        r->message = message;
    }
}

int FileQueue::count(RowState state) const {
    return static_cast<int>(std::count_if(rows_.begin(), rows_.end(),
                                          [state](const QueueRow& r) { return r.state == state; }));
}

QueueSummary FileQueue::summary() const {
    QueueSummary sum;
    for (const QueueRow& r : rows_) {
        switch (r.state) {
        case RowState::Done:
            ++sum.done;
            // Both totals take in the same rows. With one file done from 10 MB to 4 MB and a 20 MB
            // one failed, they read 10 and 4, not 30 and 4.
            sum.bytes_before += r.input_bytes;
            sum.bytes_after += r.output_bytes;
            sum.outputs.append(r.output);
            break;
        case RowState::Failed:
            ++sum.failed;
            sum.failures.append(r);
            break;
        case RowState::Stopped:
            ++sum.stopped;
            break;
        case RowState::Waiting:
        case RowState::Running:
            break;
        }
    }
    return sum;
}

void QueueRun::begin(qint64 now_ms) {
    members_.clear();
    started_ms_ = now_ms;
}

// Ids whose rows have left the queue count neither in the position nor in the total.
RunPlace QueueRun::place(const FileQueue& queue) const {
    RunPlace place;
    int finished = 0;
    for (const quint64 id : members_) {
        const QueueRow* r = queue.row(id);
        if (r == nullptr) {
            continue;
        }
        ++place.total;
        if (r->state != RowState::Waiting && r->state != RowState::Running) {
            ++finished;
        }
    }
    // With three members, one done and one running, this is file 2 of 3. Once all three have
    // ended, the minimum keeps it at 3 rather than 4, and an empty run gives 0 of 0.
    place.position = std::min(finished + 1, place.total);
    return place;
}

// Both times must come from the same clock as the one passed to begin().
std::optional<qint64> QueueRun::seconds_left(const FileQueue& queue, qint64 now_ms) const {
    const qint64 elapsed_ms = now_ms - started_ms_;
    if (elapsed_ms < SETTLE_MS) {
        return std::nullopt;
    }
    double done_media = 0.0;
    double left_media = 0.0;
    for (const quint64 id : members_) {
        const QueueRow* r = queue.row(id);
        // Failed and stopped rows have no work left and no finished media to measure by, so they
        // stay out of both sums.
        if (r == nullptr || r->state == RowState::Failed || r->state == RowState::Stopped) {
            continue;
        }
        const std::optional<double> seconds = r->facts.seconds;
        if (!seconds || !engine::plausible_duration(*seconds)) {
            // One file of unknown length makes any total a guess: better none.
            if (r->state != RowState::Done) {
                return std::nullopt;
            }
            // A finished file of unknown length has nothing left to wait for, so it is left out of
            // the rate instead of spoiling the estimate.
            continue;
        }
        const double part = r->state == RowState::Done      ? 1.0
                            : r->state == RowState::Running ? r->percent / 100.0
                                                            : 0.0;
        done_media += *seconds * part;
        left_media += *seconds * (1.0 - part);
    }
    // Without any media done the rate would be zero and the division below meaningless.
    if (done_media <= 0.0) {
        return std::nullopt;
    }
    // One 600 s file done and a 400 s file at 50 percent make 800 s done and 200 s left. After 100
    // s of wall time the rate is 8, so 25 s remain.
    const double rate = done_media / (static_cast<double>(elapsed_ms) / 1000.0);
    return static_cast<qint64>(std::ceil(left_media / rate));
}

QString short_message(const QString& message) {
    // Trimming also removes the carriage return that a Windows line end leaves behind.
    return message.section(QLatin1Char('\n'), 0, 0).trimmed();
}

QString results_folder(const QStringList& outputs) {
    if (outputs.isEmpty()) {
        return {};
    }
    // When the results lie in different folders (inputs from several folders), the first
    // one's folder is the one shown.
    return QFileInfo(outputs.first()).absolutePath();
}

} // namespace quarnel::ui
