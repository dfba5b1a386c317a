#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <optional>

// The --log file: the jobs' log lines, appended to whatever the file already holds, so that
// naming a file twice loses nothing. Each run begins with a line that says when it ran and
// what it was asked, set apart from an earlier run's lines by an empty line.

namespace quarnel::cli {

class LogFile {
public:
    // Opens (or creates) the file for appending; the system's reason when it cannot.
    std::optional<QString> open(const QString& path);
    bool is_open() const { return file_.isOpen(); }
    // Writes the run's first line; does nothing while no file is open.
    void begin_run(const QString& heading);
    // Writes one line; does nothing while no file is open.
    void append(const QString& line);

private:
    QFile file_;
};

// The arguments as a shell would take them back: "video 'my clip.mp4'".
QString shell_words(const QStringList& arguments);

} // namespace quarnel::cli
