#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A D-Bus session bus of the test's own: a dbus-daemon started on a private configuration (its
// socket in a folder of its own, no service it would start by itself), ended with the object.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // The dbus-daemon of this machine, or an empty text.
    static QString daemon_program();

    // Empty when the bus did not start; error() then says why.
    const QString& address() const { return address_; }
    const QString& error() const { return error_; }

    // Ends the daemon and waits for it.
    void stop();

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    QString error_;
};
