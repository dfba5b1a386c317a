/*
 * Splits paths into folder, stem and extension by text alone, and resolves or tests them against
 * the file system. The splitting functions share two helpers, one finding the last separator and
 * one the extension's dot, so they agree on where a name starts and ends.
 */
#include "engine/media/path_utils.h"

#include <QDir>
#include <QFileInfo>

namespace quarnel::engine {

namespace {

// Gives -1 for a bare name, so callers' `+ 1` yields 0: the whole path is the name and the folder
// prefix is empty.
qsizetype last_separator(const QString& path) {
    qsizetype pos = path.lastIndexOf(QLatin1Char('/'));
#ifdef Q_OS_WIN
    pos = std::max(pos, path.lastIndexOf(QLatin1Char('\\')));
#endif
    return pos;
}

QString file_name(const QString& path) {
    return path.mid(last_separator(path) + 1);
}

// Position of the extension's dot in a file name, or -1.
qsizetype extension_dot(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // ".profile" (dot at 0) and "clip." (dot last) have no extension.
    if (dot <= 0 || dot == name.size() - 1) {
        return -1;
    }
    return dot;
}

} // namespace

QString file_extension(const QString& path) {
    const QString name = file_name(path);
    const qsizetype dot = extension_dot(name);
    return dot < 0 ? QString() : name.mid(dot);
}

QString file_stem(const QString& path) {
    const QString name = file_name(path);
    const qsizetype dot = extension_dot(name);
    return dot < 0 ? name : name.left(dot);
}

QString folder_prefix(const QString& path) {
    return path.left(last_separator(path) + 1);
}

QString real_path(const QString& path) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Resolve the deepest part that exists and put the rest back unchanged.
    QString existing = absolute;
    QStringList rest;
    while (true) {
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        if (!canonical.isEmpty()) {
            rest.prepend(canonical);
            // With only /data existing, /data/new/a.mp4 is rejoined from "/data", "new", "a.mp4".
            // Cleaning drops the doubled slash when the canonical part is "/".
            return QDir::cleanPath(rest.join(QLatin1Char('/')));
        }
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash < 0) {
            return absolute;
        }
        rest.prepend(existing.mid(slash + 1));
        // left(0) would be empty and lose the root.
        existing = slash == 0 ? QStringLiteral("/") : existing.left(slash);
    }
}

QString path_argument(const QString& path) {
    return path.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + path : path;
}

bool entry_exists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace quarnel::engine
