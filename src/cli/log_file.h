#pragma once

#include <QFile>
#include <QString>

#include <optional>

// The --log file: the jobs' log lines, appended to whatever the file already holds, so that
// naming a file twice loses nothing.

namespace quarnel::cli {

class LogFile {
public:
    // Opens (or creates) the file for appending; the system's reason when it cannot.
    std::optional<QString> open(const QString& path);
    bool is_open() const { return file_.isOpen(); }
    // Writes one line; does nothing while no file is open.
    void append(const QString& line);

private:
    QFile file_;
};

} // namespace quarnel::cli
