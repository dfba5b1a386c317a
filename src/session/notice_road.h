#pragma once

#include "common/os.h"

#include <QProcessEnvironment>

// How the desktop shows a program's notifications: on the free desktops the notification
// service on the user's session bus, on macOS and Windows a message from the program's icon in
// the menu bar or the taskbar's notification area.

namespace quarnel::session {

enum class NoticeRoad {
    NotificationService, // org.freedesktop.Notifications on the session bus
    TrayMessage,         // the system tray's message (QSystemTrayIcon)
    None,                // nothing shows notifications here
};

// The road for this system. On Linux, none when there is no session bus: one is never started
// only to show a notification.
NoticeRoad notice_road(Os os = current_os(),
                       const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

} // namespace quarnel::session
