#pragma once

#include "common/os.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

// Showing a written file in the desktop's file manager, selected where the platform can:
// Explorer on Windows, the Finder on macOS, and on Linux the freedesktop FileManager1 service
// on the user's session bus. Without a session bus the file's folder is opened instead; a bus
// is never started for this.

namespace quarnel::ui {

class Dialogs;

struct RevealCommand {
    QString program;
    QStringList arguments;
    bool operator==(const RevealCommand&) const = default;
};

// The program that shows the file selected. On Linux it is dbus-send, given the session bus's
// address so that it never starts a bus of its own, and nothing when there is no session bus.
std::optional<RevealCommand>
reveal_command(const QString& file, Os os = current_os(),
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

// Runs the command through the seam; where there is none or it cannot start, opens the file's
// folder through the desktop instead. False when nothing could be opened.
bool reveal_in_folder(Dialogs& dialogs, const QString& file, Os os = current_os(),
                      const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

} // namespace quarnel::ui
