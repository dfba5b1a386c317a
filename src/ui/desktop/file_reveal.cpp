#include "ui/desktop/file_reveal.h"

#include "session/session_bus.h"
#include "ui/desktop/dialogs.h"

#include <QFileInfo>
#include <QUrl>

namespace quarnel::ui {

std::optional<RevealCommand> reveal_command(const QString& file, Os os,
                                            const QProcessEnvironment& env) {
    switch (os) {
    case Os::Windows:
        // Explorer wants backslashes, whatever system the command is built on.
        return RevealCommand{QStringLiteral("explorer.exe"),
                             {QStringLiteral("/select,"),
                              QString(file).replace(QLatin1Char('/'), QLatin1Char('\\'))}};
    case Os::MacOS:
        return RevealCommand{QStringLiteral("open"), {QStringLiteral("-R"), file}};
    case Os::Linux:
        break;
    }
    const std::optional<QString> bus = session::session_bus_address(env);
    if (!bus) {
        return std::nullopt;
    }
    // dbus-send splits array items at commas, so a comma in the name travels encoded.
    QString uri = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    uri.replace(QLatin1Char(','), QStringLiteral("%2C"));
    // --bus names the address, so libdbus never looks for (or autolaunches) a session bus.
    return RevealCommand{QStringLiteral("dbus-send"),
                         {QStringLiteral("--bus=") + *bus, QStringLiteral("--type=method_call"),
                          QStringLiteral("--dest=org.freedesktop.FileManager1"),
                          QStringLiteral("/org/freedesktop/FileManager1"),
                          QStringLiteral("org.freedesktop.FileManager1.ShowItems"),
                          QStringLiteral("array:string:") + uri, QStringLiteral("string:")}};
}

bool reveal_in_folder(Dialogs& dialogs, const QString& file, Os os,
                      const QProcessEnvironment& env) {
    const std::optional<RevealCommand> command = reveal_command(file, os, env);
    if (command && dialogs.start_detached(command->program, command->arguments)) {
        return true;
    }
    return dialogs.open_url(QUrl::fromLocalFile(QFileInfo(file).absolutePath()));
}

} // namespace quarnel::ui
