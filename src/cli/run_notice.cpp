#include "cli/run_notice.h"

#include "queue/end_notice.h"
#include "session/notice_road.h"
#include "session/notification_client.h"
#include "session/session_bus.h"

using namespace Qt::StringLiterals;

namespace quarnel::cli {

namespace {

// A notification service answers at once; one that does not is not worth holding the script.
constexpr int SERVICE_WAIT_MS = 2000;

} // namespace

bool notify_run_end(const config::I18n& i18n, const QList<queue::FileRow>& files, Os os,
                    const QProcessEnvironment& env) {
    if (session::notice_road(os, env) != session::NoticeRoad::NotificationService) {
        return false;
    }
    const std::optional<queue::EndNotice> notice = queue::run_end_notice(i18n, files);
    if (!notice) {
        return false;
    }
    // The window's name and icon: the notice is the program's, whichever front end ran.
    session::NotificationClient client(session::session_bus_address(env).value_or(QString()),
                                       {u"Quarnel"_s, u"quarnel"_s, u"quarnel"_s});
    return client.show_and_wait(notice->summary, notice->body, SERVICE_WAIT_MS);
}

} // namespace quarnel::cli
