/*
 * Works out where a run stands and how long it will still take, from the ids that belong to it and
 * the rows as they are now. Nothing is added up between calls, so a row that has left the list
 * simply stops counting.
 */
#include "queue/run_tally.h"

#include <algorithm>
#include <cmath>

namespace quarnel::queue {

namespace {

// The estimate speaks only after this much wall time of the run, when the rate means something.
constexpr qint64 SETTLE_MS = 3000;

} // namespace

void RunTally::begin(qint64 now_ms) {
    members_.clear();
    started_ms_ = now_ms;
}

RunPlace RunTally::place(const FileList& files) const {
    RunPlace place;
    int finished = 0;
    for (const quint64 id : members_) {
        const FileRow* r = files.row(id);
        if (r == nullptr) {
            continue;
        }
        ++place.total;
        if (r->state != RowState::Waiting && r->state != RowState::Running) {
            ++finished;
        }
    }
    // With one file done and the second running out of three, this is 2 of 3. The limit keeps a
    // finished run at 3 of 3, not 4, and an empty one at 0 of 0.
    place.position = std::min(finished + 1, place.total);
    return place;
}

std::optional<qint64> RunTally::seconds_left(const FileList& files, qint64 now_ms) const {
    const qint64 elapsed_ms = now_ms - started_ms_;
    if (elapsed_ms < SETTLE_MS) {
        return std::nullopt;
    }
    double done_media = 0.0;
    double left_media = 0.0;
    for (const quint64 id : members_) {
        const FileRow* r = files.row(id);
        // Failed and stopped files have no work left and count in neither sum.
        if (r == nullptr || r->state == RowState::Failed || r->state == RowState::Stopped) {
            continue;
        }
        const std::optional<double> seconds = r->facts.seconds;
        if (!seconds || !engine::plausible_duration(*seconds)) {
            // One file of unknown length makes any total a guess: better none.
            if (r->state != RowState::Done) {
                return std::nullopt;
            }
            continue;
        }
        const double part = r->state == RowState::Done      ? 1.0
                            : r->state == RowState::Running ? r->percent.value_or(0.0) / 100.0
                                                            : 0.0;
        done_media += *seconds * part;
        left_media += *seconds * (1.0 - part);
    }
    // Without any media done the rate would be zero, and the division below meaningless.
    if (done_media <= 0.0) {
        return std::nullopt;
    }
    // After 10 s, with a 60 s file done and a 40 s file at 50%, 80 s are done and 20 s left: a
    // rate of 8, and 2.5 s rounded up to 3.
    const double rate = done_media / (static_cast<double>(elapsed_ms) / 1000.0);
    return static_cast<qint64>(std::ceil(left_media / rate));
}

} // namespace quarnel::queue
