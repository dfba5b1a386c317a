#include "ui/desktop/file_reveal.h"

#include "ui/desktop/dialogs.h"

#include <QFileInfo>
#include <QUrl>

namespace quarnel::ui {

RevealCommand reveal_command(const QString& file, Os os) {
    switch (os) {
    case Os::Windows:
        // Explorer wants backslashes, whatever system the command is built on.
        return {QStringLiteral("explorer.exe"),
                {QStringLiteral("/select,"),
                 QString(file).replace(QLatin1Char('/'), QLatin1Char('\\'))}};
    case Os::MacOS:
        return {QStringLiteral("open"), {QStringLiteral("-R"), file}};
    case Os::Linux:
        break;
    }
    // dbus-send splits array items at commas, so a comma in the name travels encoded.
    QString uri = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    uri.replace(QLatin1Char(','), QStringLiteral("%2C"));
    return {QStringLiteral("dbus-send"),
            {QStringLiteral("--session"), QStringLiteral("--type=method_call"),
             QStringLiteral("--dest=org.freedesktop.FileManager1"),
             QStringLiteral("/org/freedesktop/FileManager1"),
             QStringLiteral("org.freedesktop.FileManager1.ShowItems"),
             QStringLiteral("array:string:") + uri, QStringLiteral("string:")}};
}

void reveal_in_folder(Dialogs& dialogs, const QString& file, Os os) {
    const RevealCommand command = reveal_command(file, os);
    if (!dialogs.start_detached(command.program, command.arguments)) {
        dialogs.open_url(QUrl::fromLocalFile(QFileInfo(file).absolutePath()));
    }
}

} // namespace quarnel::ui
