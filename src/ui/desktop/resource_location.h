#pragma once

#include "common/os.h"

#include <QString>

#include <optional>

// Where the program finds its resource folder (the base folder) and the icon file in it.
//
// The base folder holds "assets/app_icon.png" and "assets/app_icon.ico". It is, in this order:
//   1. Linux and other Unix systems, installed: <exe_dir>/../<datadir>/quarnel, when its
//      "assets" folder exists. <datadir> is the install data folder the build was configured
//      with ("share" by default), which is where the install step puts the assets; an absolute
//      <datadir> is taken as it is.
//   2. An installer build on macOS run from its bundle: "Contents/Resources" beside the
//      bundle's "MacOS" folder that holds the executable.
//   3. Any other installer build (Windows in particular): the executable's folder.
//   4. Otherwise the program runs from a build tree: the root of the source tree it was built
//      from.
// The rule is a function of an AppLayout value, so every layout can be checked on any machine;
// only the installed case looks at the file system.
//
// Nothing here reports a failure: a lookup that finds nothing simply has no value.

namespace quarnel::ui {

// What decides the base folder; running_app_layout() describes the running program.
struct AppLayout {
    QString executable_dir; // folder of the running executable, links followed
    bool packaged = false;  // an installer build
    Os os = current_os();   // the system the program runs on
    QString source_root;    // root of the source tree the program was built from
    QString install_datadir = QStringLiteral("share"); // data folder relative to the prefix
};

namespace detail {

// Root of the source tree this program was built from.
QString repo_root();

} // namespace detail

// The base folder for a layout, by the rule above; cleaned, without a trailing separator.
QString base_folder_for(const AppLayout& layout);

// The icon file under <base_folder>/assets: on Windows "app_icon.ico", then "app_icon.png";
// on every other system "app_icon.png", then "app_icon.ico". The first one that is a regular
// file wins; without one, no value.
std::optional<QString> resolve_app_icon_path(const QString& base_folder, Os os = current_os());

// The running program's layout. Without a QCoreApplication the executable's folder is unknown
// (empty), which leaves only the build-tree and installer rules.
AppLayout running_app_layout();

// base_folder_for(running_app_layout()).
QString app_base_folder();

// resolve_app_icon_path(app_base_folder()).
std::optional<QString> app_icon_path();

} // namespace quarnel::ui
