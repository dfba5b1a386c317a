/*
 * Creates a uniquely named file in the first writable folder of a short list and keeps just its
 * path. Failure to find a folder or to create the file leaves the constructor as TempFileError,
 * and the destructor removes the file.
 */
#include "engine/tools/temp_file.h"

#include "engine/tools/engine_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace quarnel::engine {

namespace detail {

std::optional<QString> first_usable_folder(const QStringList& candidates) {
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        if (!candidate.isEmpty() && info.isDir() && info.isWritable()) {
            return info.absoluteFilePath();
        }
    }
    return std::nullopt;
}

std::optional<QString> temp_folder() {
    QStringList candidates{QDir::tempPath(),
                           QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
#ifndef Q_OS_WIN
    candidates << QStringLiteral("/tmp") << QStringLiteral("/var/tmp");
#endif
    return first_usable_folder(candidates);
}

} // namespace detail

TempFile::TempFile(const QString& prefix, const QString& suffix) {
    const std::optional<QString> folder = detail::temp_folder();
    if (!folder) {
        throw TempFileError(QStringLiteral("no temporary folder can be written to"));
    }
    QTemporaryFile file(*folder + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX") + suffix);
    // QTemporaryFile would otherwise delete the file when this local goes out of scope, at the end
    // of the constructor.
    file.setAutoRemove(false);
    if (!file.open()) {
        throw TempFileError(file.errorString());
    }
    // The name is read after open(), which is what replaces the X's with unique characters.
    path_ = file.fileName();
    file.close();
}

TempFile::~TempFile() {
    // A file that is already gone, or cannot be removed, is not worth a failure.
    QFile::remove(path_);
}

} // namespace quarnel::engine
