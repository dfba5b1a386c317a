/*
 * Builds the support page's address around a host name that the build supplies as a macro.
 */
#include "ui/window/app_names.h"

namespace quarnel::ui {

QString support_url() {
    const QString host = QStringLiteral(QUARNEL_SUPPORT_HOST);
    if (host.isEmpty()) {
        return QString();
    }
    return QStringLiteral("https://%1/developer#quarnel").arg(host);
}

} // namespace quarnel::ui
