#include "engine/temp_progress_file.h"

#include "engine/engine_error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace quarnel::engine {

TempProgressFile::TempProgressFile(const QString& prefix) {
    QTemporaryFile file(QDir::tempPath() + QLatin1Char('/') + prefix +
                        QStringLiteral("XXXXXX.txt"));
    file.setAutoRemove(false);
    if (!file.open()) {
        throw TempFileError(file.errorString());
    }
    path_ = file.fileName();
    file.close();
}

TempProgressFile::~TempProgressFile() {
    // A file that is already gone, or cannot be removed, is not worth a failure.
    QFile::remove(path_);
}

} // namespace quarnel::engine
