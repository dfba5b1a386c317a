/*
 * Works out the folder that holds the program's resources and picks the icon file in it.
 * running_app_layout() gathers the facts about the running process, base_folder_for() turns them
 * into a folder, and resolve_app_icon_path() tries the icon names there. The two argument-free
 * lookups at the end chain these steps afresh on each call, so no result is cached.
 */
#include "ui/desktop/resource_location.h"

#include "common/packaged.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace quarnel::ui {

namespace {

QString installed_base(const AppLayout& layout) {
    const QString datadir =
        layout.install_datadir.isEmpty() ? QStringLiteral("share") : layout.install_datadir;
    // QDir::filePath keeps an absolute data folder as it is.
    const QString prefix = QDir(layout.executable_dir).filePath(QStringLiteral(".."));
    // The cleaning folds the ".." by text: /usr/bin with share gives /usr/bin/../share/quarnel,
    // then /usr/share/quarnel. With /opt/data as the data folder the result is /opt/data/quarnel.
    return QDir::cleanPath(QDir(prefix).filePath(datadir) + QLatin1String("/quarnel"));
}

} // namespace

namespace detail {

QString repo_root() {
    return QDir::cleanPath(QStringLiteral(QUARNEL_SOURCE_DIR));
}

} // namespace detail

QString base_folder_for(const AppLayout& layout) {
    const bool exe_known = !layout.executable_dir.isEmpty();
    if (exe_known && layout.os == Os::Linux) {
        const QString installed = installed_base(layout);
        // Without an assets folder there the later rules decide, so an unpackaged Linux binary run
        // from its build tree still reaches the source root.
        if (QFileInfo(installed + QLatin1String("/assets")).isDir()) {
            return installed;
        }
    }
    if (exe_known && layout.packaged) {
        const QString exe_dir = QDir::cleanPath(layout.executable_dir);
        // cleanPath() has dropped any trailing slash, after which fileName() would be empty. For
        // App.app/Contents/MacOS, path() gives App.app/Contents and the result is
        // App.app/Contents/Resources.
        if (layout.os == Os::MacOS && QFileInfo(exe_dir).fileName() == QLatin1String("MacOS")) {
            return QFileInfo(exe_dir).path() + QLatin1String("/Resources");
        }
        return exe_dir;
    }
    return QDir::cleanPath(layout.source_root);
}

std::optional<QString> resolve_app_icon_path(const QString& base_folder, Os os) {
    if (base_folder.isEmpty()) {
        return std::nullopt;
    }
    const QStringList names =
        os == Os::Windows
            ? QStringList{QStringLiteral("app_icon.ico"), QStringLiteral("app_icon.png")}
            : QStringList{QStringLiteral("app_icon.png"), QStringLiteral("app_icon.ico")};
    const QDir assets(QDir(base_folder).filePath(QStringLiteral("assets")));
    for (const QString& name : names) {
        const QString candidate = assets.filePath(name);
        if (QFileInfo(candidate).isFile()) {
            return candidate;
        }
    }
    return std::nullopt;
}

AppLayout running_app_layout() {
    AppLayout layout;
    // applicationDirPath() warns when there is no application object yet; without one the
    // executable's folder is simply unknown.
    if (QCoreApplication::instance() != nullptr) {
        // canonicalFilePath() is empty for a folder that does not exist, which base_folder_for()
        // takes as unknown.
        layout.executable_dir =
            QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath();
    }
    layout.packaged = built_packaged();
    layout.os = current_os();
    layout.source_root = detail::repo_root();
    layout.install_datadir = QStringLiteral(QUARNEL_INSTALL_DATADIR);
    return layout;
}

QString app_base_folder() {
    return base_folder_for(running_app_layout());
}

std::optional<QString> app_icon_path() {
    return resolve_app_icon_path(app_base_folder());
}

} // namespace quarnel::ui
