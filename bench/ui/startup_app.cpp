// The real window's start-up, as the program does it: FFmpeg located, stored appearance
// applied, the main window built and shown. Prints when it is on screen, then exits.

#include "config/settings.h"
#include "engine/tools/tool_location.h"
#include "ui/look/theme.h"
#include "ui/window/main_app.h"

#include "shown_report.h"

int main(int argc, char* argv[]) {
    quarnel::engine::bootstrap_ffmpeg_env();
    QApplication app(argc, argv);
    quarnel::ui::theme::init_appearance(quarnel::config::get_appearance());
    quarnel::ui::MainApp window;
    bench::report_when_shown(window);
    window.show();
    return QApplication::exec();
}
