#include "ui/flow/file_drop.h"

#include <QFileInfo>

namespace quarnel::ui {

DropDecision decide_drop(const QList<QUrl>& urls, bool busy) {
    if (busy) {
        return {std::nullopt, QStringLiteral("drop_busy")};
    }
    if (urls.size() > 1) {
        return {std::nullopt, QStringLiteral("drop_one")};
    }
    if (urls.isEmpty() || !urls.first().isLocalFile()) {
        return {std::nullopt, QStringLiteral("drop_not_file")};
    }
    const QString path = urls.first().toLocalFile();
    const QFileInfo info(path);
    if (info.isDir()) {
        return {std::nullopt, QStringLiteral("drop_folder")};
    }
    if (!info.isFile()) {
        return {std::nullopt, QStringLiteral("drop_not_file")};
    }
    return {path, QString()};
}

} // namespace quarnel::ui
