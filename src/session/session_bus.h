#pragma once

#include "common/os.h"

#include <QProcessEnvironment>
#include <QString>

#include <optional>

// The user's D-Bus session bus: whether there is one, and keeping libdbus from starting one.
// Where no session bus runs, libdbus "autolaunches" one on first use (Qt's platform theme and
// accessibility ask for the bus as the window starts): dbus-launch and a dbus-daemon that
// outlive the program. The program uses a bus that is already there and never starts one.

namespace quarnel::session {

// The address that turns the session bus off for this process and its children. libdbus starts
// a bus only when DBUS_SESSION_BUS_ADDRESS is unset (or "autolaunch:"); an address of a
// transport it does not know makes every connection fail at once instead.
inline constexpr char NO_SESSION_BUS[] = "disabled:";

// The address of the user's session bus: DBUS_SESSION_BUS_ADDRESS when it is set (and is not
// NO_SESSION_BUS), else the standard per-user socket $XDG_RUNTIME_DIR/bus when it exists, else
// nothing. Only a bus that is already there counts; none is ever started.
std::optional<QString> session_bus_address(const QProcessEnvironment& env);

// What DBUS_SESSION_BUS_ADDRESS must be set to before Qt starts, so that nothing autolaunches a
// bus: NO_SESSION_BUS on Linux when there is no session bus and no address is given; nothing
// when there is a bus, when the address is already given (whatever it is), and on the systems
// where Qt does not use D-Bus.
std::optional<QString> session_bus_setting(Os os, const QProcessEnvironment& env);

// Applies session_bus_setting to this process's environment; called before QApplication exists.
void keep_session_bus_from_starting(
    Os os = current_os(),
    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

} // namespace quarnel::session
