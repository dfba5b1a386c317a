#include "engine/tools/file_times.h"

#include <QFile>
#include <QFileInfo>

namespace quarnel::engine {

bool sets_birth_time(Os os) {
    return os == Os::Windows;
}

FileTimesCopied copy_file_times(const QString& from, const QString& to, Os os) {
    FileTimesCopied copied;
    const QFileInfo source(from);
    const QDateTime modified = source.lastModified().toUTC();
    if (!source.isFile() || !modified.isValid() || !QFileInfo(to).isFile()) {
        return copied;
    }
    QFile result(to);
    // Read and write without truncation: the handle only carries the times, and closing it
    // without a write leaves them as set.
    if (!result.open(QIODevice::ReadWrite)) {
        copied.error = result.errorString();
        return copied;
    }
    if (!result.setFileTime(modified, QFileDevice::FileModificationTime)) {
        copied.error = result.errorString();
        return copied;
    }
    copied.modified = modified;
    const QDateTime born = source.birthTime().toUTC();
    if (sets_birth_time(os) && born.isValid()) {
        // Some file systems keep no birth time; the modified time is what matters.
        result.setFileTime(born, QFileDevice::FileBirthTime);
    }
    return copied;
}

} // namespace quarnel::engine
