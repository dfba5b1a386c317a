#pragma once

#include "queue/file_list.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// How a queue's files ended, for what sums it up at the end of a run.

namespace quarnel::queue {

struct QueueSummary {
    int done = 0;
    int failed = 0;
    int stopped = 0;
    int waiting = 0;         // not started (a run stopped before them)
    qint64 bytes_before = 0; // of the files done
    qint64 bytes_after = 0;
    QList<FileRow> failures;
    QList<FileRow> grown; // done, and larger than they were
    QStringList outputs;  // of the files done, in list order
};

QueueSummary summarize(const FileList& files);
QueueSummary summarize(const QList<FileRow>& rows);

// The folder the results are shown in: the one they share, or the first one's.
QString results_folder(const QStringList& outputs);

} // namespace quarnel::queue
