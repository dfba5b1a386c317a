#pragma once

#include "engine/jobs/outcome.h"
#include "engine/tools/input_checks.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// The files of a page that holds more than one: each row's file, its probed length and where it
// stands (waiting, running, done with its sizes, failed with the short message, stopped). Pure
// bookkeeping, no widgets and no threads: the page starts the jobs and the probes and tells the
// queue what became of them.

namespace quarnel::ui {

enum class RowState { Waiting, Running, Done, Failed, Stopped };

struct QueueRow {
    quint64 id = 0;
    QString input;
    // What ffprobe told of the file (its length, its frame), once it has answered.
    engine::MediaFacts facts;
    bool probed = false;   // a probe has been sent off
    bool answered = false; // and has answered
    RowState state = RowState::Waiting;
    double percent = 0.0; // while running
    QString output;       // once started
    qint64 input_bytes = 0;
    qint64 output_bytes = 0; // when done
    QString message;         // when failed
};

// How a queue's files ended, for the box at its end.
struct QueueSummary {
    int done = 0;
    int failed = 0;
    int stopped = 0;
    qint64 bytes_before = 0; // of the files done
    qint64 bytes_after = 0;
    QList<QueueRow> failures;
    QStringList outputs; // of the files done, in list order
};

class FileQueue {
public:
    const QList<QueueRow>& rows() const { return rows_; }
    int size() const { return static_cast<int>(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    const QueueRow* row(quint64 id) const;

    // Appends the files, in order; a file already waiting or running is not added twice.
    // Returns how many were added.
    int add(const QStringList& paths);
    // Takes a row out; only one that is not running can go. False when it cannot.
    bool remove(quint64 id);
    // Takes out every row but a running one.
    void clear_idle();

    // The next row to start, in list order; nothing when none waits.
    std::optional<quint64> next_waiting() const;
    // The next row whose length nobody has asked for yet; marks it asked.
    std::optional<quint64> take_unprobed();
    void set_facts(quint64 id, const engine::MediaFacts& facts);

    void start(quint64 id, const QString& output, qint64 input_bytes);
    void set_percent(quint64 id, double percent);
    // Records how the row's job ended; a success reads the output's size from output_bytes.
    void finish(quint64 id, const engine::JobOutcome& outcome, qint64 output_bytes);
    // A file that could not even start (gone, its options refused): failed with the reason.
    void fail(quint64 id, const QString& message);

    int count(RowState state) const;
    QueueSummary summary() const;

private:
    QueueRow* find(quint64 id);

    QList<QueueRow> rows_;
    quint64 last_id_ = 0;
};

// Where a run of the queue stands, for the status line: "file 3 of 12".
struct RunPlace {
    int position = 0; // 1 for the first file of the run
    int total = 0;
};

// A run of the queue: the rows it started with or that were added while it ran. It knows how
// far the run has come and estimates the time left in all from the media seconds done per second
// of wall time.
class QueueRun {
public:
    void begin(qint64 now_ms);
    // A row that belongs to this run (waiting at Export or added while it runs).
    void include(quint64 id) { members_.append(id); }
    bool includes(quint64 id) const { return members_.contains(id); }
    void forget(quint64 id) { members_.removeAll(id); }

    RunPlace place(const FileQueue& queue) const;
    // Seconds left for the whole run, or nothing while there is too little to go on (less than
    // a few seconds of work seen, or a length unknown).
    std::optional<qint64> seconds_left(const FileQueue& queue, qint64 now_ms) const;

private:
    QList<quint64> members_;
    qint64 started_ms_ = 0;
};

// The first line of a failure message, for a row; the whole message goes to its tooltip.
QString short_message(const QString& message);

// The folder the results are shown in: the one they share, or the first one's.
QString results_folder(const QStringList& outputs);

} // namespace quarnel::ui
