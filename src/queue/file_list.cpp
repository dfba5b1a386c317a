/*
 * Holds the rows in list order and moves each through its states: add makes it wait, start sets it
 * running, finish or refuse ends it, and wait_again sends it round once more. Rows are found by id
 * with a linear search. Ids are not reused, so a late report for a row that was removed finds
 * nothing and is dropped.
 */
#include "queue/file_list.h"

#include <algorithm>
#include <cmath>

namespace quarnel::queue {

// The whole text when there is no newline; empty when the message begins with one. Trimming also
// drops a carriage return left before the newline.
QString short_message(const QString& message) {
    return message.section(QLatin1Char('\n'), 0, 0).trimmed();
}

// The pointer leads into rows_ and may dangle once a row is added or removed.
const FileRow* FileList::row(quint64 id) const {
    const auto it =
        std::find_if(rows_.begin(), rows_.end(), [id](const FileRow& r) { return r.id == id; });
    return it == rows_.end() ? nullptr : &*it;
}

FileRow* FileList::find(quint64 id) {
    return const_cast<FileRow*>(std::as_const(*this).row(id));
}

int FileList::add(const QStringList& paths, bool once) {
    int added = 0;
    for (const QString& path : paths) {
        if (once) {
            // Paths are compared as plain text, so two spellings of one file get two rows. Rows
            // added earlier in this call are searched too: the same path twice gives one row and a
            // count of 1.
            const auto it = std::find_if(rows_.begin(), rows_.end(),
                                         [&](const FileRow& r) { return r.input == path; });
            if (it != rows_.end()) {
                // One row a file: one that has run (other options, or after a failure) waits
                // again; one still to run stays as it is.
                if (it->state != RowState::Waiting && it->state != RowState::Running) {
                    wait_again(it->id);
                    ++added;
                }
                continue;
            }
        }
        FileRow row;
        // Counted up before use, so the first id is 1 and 0 belongs to no row.
        row.id = ++last_id_;
        row.input = path;
        rows_.append(row);
        ++added;
    }
    return added;
}

bool FileList::remove(quint64 id) {
    const FileRow* found = row(id);
    // The running row has to stay: JobQueue reads it again when its job ends.
    if (found == nullptr || found->state == RowState::Running) {
        return false;
    }
    rows_.removeIf([id](const FileRow& r) { return r.id == id; });
    return true;
}

void FileList::clear_idle() {
    rows_.removeIf([](const FileRow& r) { return r.state != RowState::Running; });
}

void FileList::wait_again(quint64 id) {
    FileRow* r = find(id);
    if (r == nullptr || r->state == RowState::Running) {
        return;
    }
    // Starting from a blank row clears the percentage, message, refusal, notes and sizes of the
    // last run. What is copied here is all that survives; keeping the facts spares a second probe.
    // A new field of FileRow is lost unless it is added to these lines.
    FileRow fresh;
    fresh.id = r->id;
    fresh.input = r->input;
    fresh.facts = r->facts;
    fresh.probed = r->probed;
    fresh.answered = r->answered;
    *r = fresh;
}

void FileList::stopped_wait_again() {
    // Rows are overwritten in place and none is added or removed, so the loop stays valid.
    for (const FileRow& r : rows_) {
        if (r.state == RowState::Stopped) {
            wait_again(r.id);
        }
    }
}

std::optional<quint64> FileList::next_waiting() const {
    for (const FileRow& r : rows_) {
        if (r.state == RowState::Waiting) {
            return r.id;
        }
    }
    return std::nullopt;
}

std::optional<quint64> FileList::take_unprobed() {
    for (FileRow& r : rows_) {
        if (!r.probed) {
            // Marked before it is handed out, so a caller that loops gets another row each time
            // and comes to an end.
            r.probed = true;
            return r.id;
        }
    }
    return std::nullopt;
}

// For a probe sent outside take_unprobed, which would otherwise hand the row out again.
void FileList::mark_probed(quint64 id) {
    if (FileRow* r = find(id)) {
        r->probed = true;
    }
}

void FileList::set_facts(quint64 id, const engine::MediaFacts& facts) {
    if (FileRow* r = find(id)) {
        r->facts = facts;
        r->probed = true;
        r->answered = true;
    }
}

void FileList::start(quint64 id, const QString& output, qint64 input_bytes) {
    if (FileRow* r = find(id)) {
        // Only the percentage and step are cleared here; the other results of an earlier run are
        // cleared by wait_again.
        r->state = RowState::Running;
        r->percent.reset();
        r->step.reset();
        r->output = output;
        r->input_bytes = input_bytes;
    }
}

void FileList::set_percent(quint64 id, std::optional<double> percent) {
    // A NaN or infinite figure is ignored and the last one stays, since clamping would not catch
    // NaN. An empty value clears the percentage; 103.2 becomes 100.
    if (FileRow* r = find(id); r != nullptr && (!percent || std::isfinite(*percent))) {
        r->percent = percent ? std::optional(std::clamp(*percent, 0.0, 100.0)) : std::nullopt;
    }
}

void FileList::set_step(quint64 id, const engine::JobStep& step) {
    if (FileRow* r = find(id)) {
        r->step = step;
    }
}

void FileList::finish(quint64 id, const engine::JobOutcome& outcome, qint64 output_bytes) {
    FileRow* r = find(id);
    if (r == nullptr) {
        return;
    }
    r->step.reset();
    // Tested before failure, so a stopped job that also carries a message does not read as failed.
    if (outcome.was_stopped()) {
        r->state = RowState::Stopped;
    } else if (!outcome.ok() && !outcome.message.isEmpty()) {
        // An end without a message counts as a success, as for every job.
        r->state = RowState::Failed;
        r->message = outcome.message;
    } else {
        r->state = RowState::Done;
        // The job's last report may fall short of 100, or it may have given none.
        r->percent = 100.0;
        r->output_bytes = output_bytes;
        r->notes = outcome.notes;
        r->size_limit = outcome.size_limit;
        r->result_frame = outcome.frame;
    }
}

// The refusal kept beside the message tells this row from one whose job ran and failed.
void FileList::refuse(quint64 id, Refusal refusal, const QString& message) {
    if (FileRow* r = find(id)) {
        r->state = RowState::Failed;
        r->refusal = refusal;
        r->message = message;
    }
}

int FileList::count(RowState state) const {
    return static_cast<int>(std::count_if(rows_.begin(), rows_.end(),
                                          [state](const FileRow& r) { return r.state == state; }));
}

} // namespace quarnel::queue
