#pragma once

#include "cli/file_result.h"
#include "cli/plan.h"
#include "config/i18n.h"
#include "engine/jobs/handle.h"
#include "engine/jobs/time_left.h"
#include "engine/tools/input_checks.h"
#include "engine/tools/stop_token.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class QThread;

// The files of a plan, one after the other, each through the engine's job as the pages start
// it. A failure ends only its file. An interrupt stops the running job through its handle and
// starts no other file.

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
    ~Runner() override;

    // Begins with the first file; finished() follows the last.
    void start();
    // Stops the running job and starts no other file. Later calls change nothing, and so does
    // a call after the last file has ended.
    void interrupt();

    bool interrupted() const { return interrupted_; }
    const QList<FileResult>& results() const { return files_; }
    // 130 after an interrupt, 1 when a file failed, 0 when every file was made.
    int exit_code() const;

Q_SIGNALS:
    // Every file has ended (or will not start), every job thread has ended, and the reporter
    // has had the run's end.
    void finished();

private:
    FileResult& current() { return files_[current_]; }
    void next_file();
    // What keeps the current file from starting before any job runs, as the pages refuse it.
    std::optional<QString> refusal() const;
    // Ends the current file as failed before its job starts.
    void refuse(const QString& message);
    void probe_current();
    void take_probe(const engine::MediaFacts& facts);
    void start_job();
    void take_progress(double percent);
    void take_log(const QString& line);
    void take_outcome(const engine::JobOutcome& outcome);
    void end_file(FileResult::State state, const QString& message = {});
    void finish_when_threads_end();

    const Plan& plan_;
    const config::I18n& i18n_;
    Reporter& reporter_;
    LogFile& log_;
    std::function<bool()> interrupt_pending_;
    QList<FileResult> files_;
    qsizetype current_ = -1;
    bool interrupted_ = false;
    engine::JobHandle job_;
    QThread* probe_thread_ = nullptr;
    engine::StopToken probe_stop_;
    engine::TimeLeft time_left_;
    QElapsedTimer clock_;
};

} // namespace quarnel::cli
