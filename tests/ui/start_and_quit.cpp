// The program's start as main() makes it, closed once its window is on the screen: the program
// tests/ui/test_start_leaves_no_process.cpp runs under an X server. It prints "shown" when the
// window was exposed, so the test knows the window got that far.

#include "ui/window/application.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

constexpr int EXPOSED_POLL_MS = 20;
// Once the window is on the screen, a moment more for what the start asks of the desktop in
// the background (the platform theme, accessibility) before the window closes as a user's would.
constexpr int SHOWN_FOR_MS = 500;

void close_once_shown() {
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->isExposed()) {
                poll->stop();
                std::puts("shown");
                std::fflush(stdout);
                QTimer::singleShot(SHOWN_FOR_MS, QCoreApplication::instance(),
                                   &QApplication::closeAllWindows);
                return;
            }
        }
    });
    poll->start(EXPOSED_POLL_MS);
}

} // namespace

// Runs as the application object is made inside run_application, before the window exists.
Q_COREAPP_STARTUP_FUNCTION(close_once_shown)

int main(int argc, char* argv[]) {
    return quarnel::ui::run_application(argc, argv);
}
