#pragma once

#include "queue/file_row.h"

#include "engine/jobs/outcome.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The files of a queue and where each stands. Pure bookkeeping, no threads: the queue starts
// the jobs and the probes and tells the list what became of them.

namespace quarnel::queue {

class FileList {
public:
    const QList<FileRow>& rows() const { return rows_; }
    int size() const { return static_cast<int>(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    const FileRow* row(quint64 id) const;

    // Appends the files, in order. `once`: a file already in the list gets no second row; one
    // that has run waits again. Returns how many came to wait.
    int add(const QStringList& paths, bool once = true);
    // Takes a row out; only one that is not running can go. False when it cannot.
    bool remove(quint64 id);
    // Takes out every row but a running one.
    void clear_idle();
    // A row that has run waits again, to run once more.
    void wait_again(quint64 id);
    // Every stopped row waits again.
    void stopped_wait_again();

    // The next row to start, in list order; nothing when none waits.
    std::optional<quint64> next_waiting() const;
    // The next row whose length nobody has asked for yet; marks it asked.
    std::optional<quint64> take_unprobed();
    void mark_probed(quint64 id);
    void set_facts(quint64 id, const engine::MediaFacts& facts);

    void start(quint64 id, const QString& output, qint64 input_bytes);
    // Nothing: the job tells no percentage, as it knows no length to measure against.
    void set_percent(quint64 id, std::optional<double> percent);
    void set_step(quint64 id, const engine::JobStep& step);
    // Records how the row's job ended; a success reads the output's size from output_bytes.
    void finish(quint64 id, const engine::JobOutcome& outcome, qint64 output_bytes);
    // A file that could not even start: failed with the reason.
    void refuse(quint64 id, Refusal refusal, const QString& message);

    int count(RowState state) const;

private:
    FileRow* find(quint64 id);

    QList<FileRow> rows_;
    quint64 last_id_ = 0;
};

} // namespace quarnel::queue
