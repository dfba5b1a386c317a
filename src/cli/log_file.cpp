#include "cli/log_file.h"

namespace quarnel::cli {

std::optional<QString> LogFile::open(const QString& path) {
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return file_.errorString();
    }
    return std::nullopt;
}

void LogFile::append(const QString& line) {
    if (!file_.isOpen()) {
        return;
    }
    file_.write(line.toUtf8());
    file_.write("\n", 1);
    // Each line as it comes, so that the file tells what happened even if the program is
    // killed.
    file_.flush();
}

} // namespace quarnel::cli
