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
    void progress(double pct);
    void done(const std::optional<QString>& message);
    void log(const QString& line);

    // Waits until done() was called; false on timeout.
    bool wait_done(int timeout_ms = 120000);

    int done_count() const;
    std::optional<QString> message() const;
    QList<double> progress_values() const;
    QStringList log_lines() const;
    // Log lines that begin with the prefix.
    QStringList lines_starting(const QString& prefix) const;
    // The log's lines, each multi-line log call split into its lines.
    QString log_text() const;

private:
    mutable QMutex mutex_;
    QWaitCondition done_changed_;
    int done_count_ = 0;
    std::optional<QString> message_;
    QList<double> progress_;
    QStringList log_;
};
