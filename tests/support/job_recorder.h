#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <optional>

// Collects a job's callbacks from any thread and lets a test wait for the end.
class JobRecorder {
public:
    enum class Ending { Succeeded, Failed, Stopped };

    void progress(double pct);
    // The job moved on without a length: the seconds it has done.
    void moved_on(double seconds);
    void done(Ending ending, const QString& message);
    void log(const QString& line);

    // Waits until done() was called; false on timeout.
    bool wait_done(int timeout_ms = 120000);
    // Waits until a log line beginning with the prefix has come; false on timeout.
    bool wait_for_line(const QString& prefix, int timeout_ms = 120000);

    int done_count() const;
    std::optional<Ending> ending() const;
    bool was_stopped() const;
    // No value for a success, the message for a failure, and an empty text for a stop, so that a
    // stop is never taken for a success.
    std::optional<QString> message() const;
    // Progress and log calls that came after the completion report.
    int calls_after_done() const;
    QList<double> progress_values() const;
    QList<double> moved_on_values() const;
    QStringList log_lines() const;
    // Log lines that begin with the prefix.
    QStringList lines_starting(const QString& prefix) const;
    // The log's lines, each multi-line log call split into its lines.
    QString log_text() const;

private:
    bool has_line_starting(const QString& prefix) const; // with the mutex held

    mutable QMutex mutex_;
    QWaitCondition changed_;
    int done_count_ = 0;
    std::optional<Ending> ending_;
    QString message_;
    int calls_after_done_ = 0;
    QList<double> progress_;
    QList<double> moved_on_;
    QStringList log_;
};
