#include "ui/window/application.h"

#include "config/qt_translations.h"
#include "config/settings.h"
#include "engine/jobs/thread.h"
#include "engine/tools/tool_location.h"
#include "queue/media_probe.h"
#include "session/session_bus.h"
#include "ui/look/theme.h"
#include "ui/window/main_app.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <memory>

namespace quarnel::ui {

namespace {

// Stopped jobs and abandoned probes end within moments; this only bounds the wait.
constexpr int BACKGROUND_WAIT_MS = 5000;

void wait_for_background_threads() {
    queue::stop_all_probes();
    const QDeadlineTimer deadline(BACKGROUND_WAIT_MS);
    while ((engine::running_job_count() > 0 || queue::running_probe_count() > 0) &&
           !deadline.hasExpired()) {
        QThread::msleep(10);
    }
}

} // namespace

int run_application(int argc, char* argv[]) {
    engine::bootstrap_ffmpeg_env();
    // Before Qt first asks for the session bus (its platform theme and accessibility do as the
    // window starts): where there is none, libdbus would start one that outlives the program.
    session::keep_session_bus_from_starting();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(APP_BUNDLE_NAME));
    QApplication::setApplicationVersion(QLatin1String(APP_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("quarnel"));
    theme::init_appearance(config::get_appearance());
    // Qt's own texts (the file dialog, the standard buttons) in the stored language, before
    // the first window is built.
    config::use_qt_translation(config::get_language());

    int code = 0;
    {
        MainApp window;
        window.show();
        code = QApplication::exec();
    }
    wait_for_background_threads();
    return code;
}

} // namespace quarnel::ui
