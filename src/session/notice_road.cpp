/*
 * Picks the road by system; the environment counts only on Linux, where a session bus address
 * decides between service and none.
 */
#include "session/notice_road.h"

#include "session/session_bus.h"

namespace quarnel::session {

NoticeRoad notice_road(Os os, const QProcessEnvironment& env) {
    switch (os) {
    case Os::MacOS:
    case Os::Windows:
        return NoticeRoad::TrayMessage;
    case Os::Linux:
        break;
    }
    return session_bus_address(env) ? NoticeRoad::NotificationService : NoticeRoad::None;
}

} // namespace quarnel::session
