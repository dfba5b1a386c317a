/*
 * Runs a dbus-daemon as a child process for as long as the object lives. The constructor writes
 * the configuration into the temporary folder, starts the daemon on it and reads back the address
 * the daemon prints. A step that fails leaves address_ empty and the reason in error_. The
 * destructor goes through stop(), so the daemon has ended before the folder with its socket is
 * removed.
 */
#include "support/bus/private_bus.h"

#include <QFile>
#include <QStandardPaths>

namespace {

constexpr int DAEMON_START_MS = 10000;

// A session bus that listens in `folder`, lets every client own and call anything, and starts
// no service: there is no service folder.
QByteArray bus_config(const QString& folder) {
    // With unix:dir the daemon picks the socket's file name itself, which is why the address has
    // to be read from its output.
    return QByteArrayLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                             "Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig>\n"
                             "  <type>session</type>\n"
                             "  <listen>unix:dir=") +
           QFile::encodeName(folder) +
           QByteArrayLiteral("</listen>\n"
                             "  <auth>EXTERNAL</auth>\n"
                             "  <policy context=\"default\">\n"
                             "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                             "    <allow eavesdrop=\"true\"/>\n"
                             "    <allow own=\"*\"/>\n"
                             "  </policy>\n"
                             "</busconfig>\n");
}

} // namespace

QString PrivateBus::daemon_program() {
    return QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
}

PrivateBus::PrivateBus() {
    const QString program = daemon_program();
    if (program.isEmpty()) {
        error_ = QStringLiteral("dbus-daemon is not installed (scripts/ensure-deps installs it)");
        return;
    }
    const QString config_path = dir_.filePath(QStringLiteral("bus.conf"));
    QFile config(config_path);
    if (!dir_.isValid() || !config.open(QIODevice::WriteOnly) ||
        config.write(bus_config(dir_.path())) < 0) {
        error_ = QStringLiteral("the bus's configuration could not be written");
        return;
    }
    // Closing writes out what QFile still buffers; the daemon must find the whole file when it
    // starts.
    config.close();
    daemon_.setStandardErrorFile(QProcess::nullDevice());
    // --nofork keeps the daemon this object's child, so that stop() ends it.
    daemon_.start(program, {QStringLiteral("--config-file=") + config_path,
                            QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    QByteArray line;
    // The line may come in pieces, so reading goes on until it ends. The time limit holds for each
    // wait, not for the loop, and a daemon that exits early ends the loop too.
    while (!line.endsWith('\n') && daemon_.waitForReadyRead(DAEMON_START_MS)) {
        line += daemon_.readAllStandardOutput();
    }
    address_ = QString::fromUtf8(line.trimmed());
    if (address_.isEmpty()) {
        // The reason is taken before stop(), whose own waits could replace the process's error.
        error_ = QStringLiteral("dbus-daemon did not say its address: ") + daemon_.errorString();
        stop();
    }
}

PrivateBus::~PrivateBus() {
    stop();
}

void PrivateBus::stop() {
    // Makes a second call harmless: a test may stop the bus and the destructor then calls this
    // again. address_ keeps its text after a stop.
    if (daemon_.state() == QProcess::NotRunning) {
        return;
    }
    daemon_.terminate();
    if (!daemon_.waitForFinished(DAEMON_START_MS)) {
        daemon_.kill();
        daemon_.waitForFinished();
    }
}
