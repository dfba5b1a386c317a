#include "session/session_bus.h"

#include <QDir>
#include <QFileInfo>

namespace quarnel::session {

namespace {

// A value in a D-Bus address: bytes outside [-0-9A-Za-z_/.*] travel as %XX.
QString dbus_address_value(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toPercentEncoding("/*", "~"));
}

QString given_address(const QProcessEnvironment& env) {
    return env.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")).trimmed();
}

} // namespace

std::optional<QString> session_bus_address(const QProcessEnvironment& env) {
    const QString given = given_address(env);
    if (given == QLatin1String(NO_SESSION_BUS)) {
        return std::nullopt;
    }
    if (!given.isEmpty()) {
        return given;
    }
    // Where libdbus would autolaunch a bus (dbus-launch and a dbus-daemon that outlive the
    // program), only the socket a running session already provides is used.
    const QString runtime_dir = env.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (runtime_dir.isEmpty() || !QDir::isAbsolutePath(runtime_dir)) {
        return std::nullopt;
    }
    const QFileInfo socket(QDir(runtime_dir).filePath(QStringLiteral("bus")));
    if (!socket.exists() || socket.isDir()) {
        return std::nullopt;
    }
    return QStringLiteral("unix:path=") + dbus_address_value(socket.filePath());
}

std::optional<QString> session_bus_setting(Os os, const QProcessEnvironment& env) {
    // Only the free desktops (Os::Linux) use D-Bus; elsewhere the variable means nothing to Qt.
    if (os != Os::Linux) {
        return std::nullopt;
    }
    // A given address is the user's (or their session's) choice, a bus or not; libdbus finds
    // the runtime folder's socket by itself.
    if (!given_address(env).isEmpty() || session_bus_address(env)) {
        return std::nullopt;
    }
    return QString::fromLatin1(NO_SESSION_BUS);
}

void keep_session_bus_from_starting(Os os, const QProcessEnvironment& env) {
    if (const std::optional<QString> setting = session_bus_setting(os, env)) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", setting->toUtf8());
    }
}

} // namespace quarnel::session
