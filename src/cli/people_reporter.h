#pragma once

#include "cli/reporter.h"
#include "config/i18n.h"

// The run as people read it. On a terminal each file has one line that is redrawn in place
// while its job runs (percentage, time left, name) and then says how the file ended; elsewhere
// (a file, a pipe) only that last line is written. The run ends with one line per file and the
// total. Progress and results go to standard output; failures, the log (--verbose) and
// "Stopping…" to standard error.

namespace quarnel::cli {

class PeopleReporter : public Reporter {
public:
    PeopleReporter(const config::I18n& i18n, bool live);

    void file_started(int number, int total, const queue::FileRow& file) override;
    void progress(const queue::FileRow& file, std::optional<qint64> seconds_left,
                  qint64 seconds_running) override;
    void file_ended(int number, int total, const queue::FileRow& file) override;
    void log_line(const QString& line) override;
    void stopping() override;
    void run_ended(const QList<queue::FileRow>& files) override;
    void estimated(const QString& file, qint64 input_bytes, qint64 bytes, bool bound) override;
    void estimate_failed(const QString& file, const QString& message) override;

private:
    // "[2/5] " before the state and the file's name, fitted to the terminal's width.
    QString file_line(const QString& state, const queue::FileRow& file) const;
    // Draws the live line over the one before; nothing when the text is the same.
    void draw(const QString& text);
    // Clears the live line, so that other text can take its place.
    void clear();

    const config::I18n& i18n_;
    const bool live_;
    QString counter_;
    QString drawn_;
    int drawn_width_ = 0;
};

} // namespace quarnel::cli
