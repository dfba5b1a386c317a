#pragma once

#include "queue/file_row.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// What a run tells as it goes: for people (reporter_for_people.h) or for programs
// (json_reporter.h). The runner calls these on the main thread.

namespace quarnel::cli {

class Reporter {
public:
    virtual ~Reporter() = default;

    // The file numbered `number` (from 1) of `total` is about to be made.
    virtual void file_started(int number, int total, const queue::FileRow& file) = 0;
    // The running job has moved on: the file's row holds its percentage when the job knows the
    // length it measures against; the seconds left once an estimate has settled; the seconds it
    // has run.
    virtual void progress(const queue::FileRow& file, std::optional<qint64> seconds_left,
                          qint64 seconds_running) = 0;
    virtual void file_ended(int number, int total, const queue::FileRow& file) = 0;
    // One line of the job's log that the user asked to see (--verbose).
    virtual void log_line(const QString& line) = 0;
    // An interrupt came: the running job is being stopped and no other starts.
    virtual void stopping() = 0;
    virtual void run_ended(const QList<queue::FileRow>& files) = 0;
    // --estimate: the size the file would come to (`bound`: the most a fit may make, the limit),
    // or why it has none.
    virtual void estimated(const QString& file, qint64 input_bytes, qint64 bytes, bool bound) = 0;
    virtual void estimate_failed(const QString& file, const QString& message) = 0;
};

} // namespace quarnel::cli
