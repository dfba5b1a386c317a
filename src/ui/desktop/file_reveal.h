#pragma once

#include "common/os.h"

#include <QString>
#include <QStringList>

// Showing a written file in the desktop's file manager, selected where the platform can:
// the freedesktop FileManager1 service on Linux, Explorer on Windows, the Finder on macOS.

namespace quarnel::ui {

class Dialogs;

struct RevealCommand {
    QString program;
    QStringList arguments;
    bool operator==(const RevealCommand&) const = default;
};

RevealCommand reveal_command(const QString& file, Os os = current_os());

// Runs the command through the seam; where it cannot start, opens the file's folder instead.
void reveal_in_folder(Dialogs& dialogs, const QString& file, Os os = current_os());

} // namespace quarnel::ui
