#pragma once

#include "common/os.h"
#include "config/i18n.h"
#include "queue/file_row.h"

#include <QList>
#include <QProcessEnvironment>

// --notify: a desktop notification that sums up the run when it ends, for a script started from
// a desktop while the user does something else. It goes to the free desktops' notification
// service on the user's session bus; where there is no session bus, and on the systems whose
// notifications need a window's icon (macOS, Windows), there is none.

namespace quarnel::cli {

// Shows the notice of the run's end and waits a moment for the service to take it, since the
// program ends right after. Returns whether the service took it.
bool notify_run_end(const config::I18n& i18n, const QList<queue::FileRow>& files,
                    Os os = current_os(),
                    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

} // namespace quarnel::cli
