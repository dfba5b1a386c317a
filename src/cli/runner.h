#pragma once

#include "cli/plan.h"
#include "config/i18n.h"
#include "queue/job_queue.h"

#include <QObject>

#include <functional>

// The plan's files through the queue the pages use, told to a reporter as they go. A failure
// ends only its file. An interrupt stops the running job and starts no other file.

namespace quarnel::cli {

class LogFile;
class Reporter;

class Runner : public QObject {
    Q_OBJECT

public:
    // `interrupt_pending` tells whether an interrupt has come that interrupt() has not been
    // called for yet.
    Runner(const Plan& plan, const config::I18n& i18n, Reporter& reporter, LogFile& log,
           std::function<bool()> interrupt_pending, QObject* parent = nullptr);

    // Begins with the first file; finished() follows the last.
    void start();
    // Stops the running job and starts no other file. Later calls change nothing, and so does
    // a call after the last file has ended.
    void interrupt();

    bool interrupted() const { return interrupted_; }
    const QList<queue::FileRow>& results() const { return queue_.files().rows(); }
    // 130 after an interrupt, 1 when a file failed, 0 when every file was made.
    int exit_code() const;

Q_SIGNALS:
    // Every file has ended (or will not start), every job thread has ended, and the reporter
    // has had the run's end.
    void finished();

private:
    // The file's number in the run, from 1.
    int number_of(quint64 id) const;
    const queue::FileRow& row(quint64 id) const { return *queue_.files().row(id); }
    void take_log(const QString& line);
    void finish_when_threads_end();

    const Plan& plan_;
    const config::I18n& i18n_;
    Reporter& reporter_;
    LogFile& log_;
    std::function<bool()> interrupt_pending_;
    queue::JobQueue queue_;
    bool interrupted_ = false;
};

} // namespace quarnel::cli
