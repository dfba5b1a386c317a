#pragma once

#include "queue/file_list.h"

#include <QList>
#include <QtGlobal>

#include <optional>

// A run of a queue: the rows it started with or that were added while it ran. It knows how far
// the run has come and estimates the time left in all from the media seconds done per second
// of wall time.

namespace quarnel::queue {

// Where a run stands, for a status line: "file 3 of 12".
struct RunPlace {
    int position = 0; // 1 for the first file of the run
    int total = 0;
};

class RunTally {
public:
    void begin(qint64 now_ms);
    // A row that belongs to this run (waiting at its start or added while it runs).
    void include(quint64 id) { members_.append(id); }
    bool includes(quint64 id) const { return members_.contains(id); }
    void forget(quint64 id) { members_.removeAll(id); }
    int size() const { return static_cast<int>(members_.size()); }

    RunPlace place(const FileList& files) const;
    // Seconds left for the whole run, or nothing while there is too little to go on (less than
    // a few seconds of work seen, or a length unknown).
    std::optional<qint64> seconds_left(const FileList& files, qint64 now_ms) const;

private:
    QList<quint64> members_;
    qint64 started_ms_ = 0;
};

} // namespace quarnel::queue
