#include "cli/interrupts.h"

#include <QSocketNotifier>

#include <atomic>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>
#endif

namespace quarnel::cli {

namespace {

std::atomic<bool> fired{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set inside a signal handler");

} // namespace

bool InterruptWatch::has_fired() {
    return fired.load();
}

#ifdef Q_OS_WIN

namespace {

std::atomic<InterruptWatch*> watch{nullptr};

BOOL WINAPI on_console_event(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
        return FALSE;
    }
    fired = true;
    if (InterruptWatch* receiver = watch.load()) {
        QMetaObject::invokeMethod(
            receiver, [receiver] { Q_EMIT receiver->interrupted(); }, Qt::QueuedConnection);
    }
    return TRUE;
}

} // namespace

InterruptWatch::InterruptWatch(QObject* parent) : QObject(parent) {
    watch = this;
    SetConsoleCtrlHandler(on_console_event, TRUE);
}

InterruptWatch::~InterruptWatch() {
    SetConsoleCtrlHandler(on_console_event, FALSE);
    watch = nullptr;
}

void InterruptWatch::take_bytes() {}

#else

namespace {

// The signals this watch handles; SIGPIPE last, which is no interrupt.
constexpr int HANDLED[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
constexpr std::size_t SIGNAL_COUNT = std::size(HANDLED);

// The pipe from the handler to the event loop: read end, write end.
int wake_pipe[2] = {-1, -1};
// What each handled signal did before the watch, given back when it goes.
struct sigaction previous[SIGNAL_COUNT];

void on_interrupt(int) {
    const int saved_errno = errno;
    fired = true;
    const char byte = 1;
    // A full pipe already holds a wake-up; nothing is lost when this write fails.
    [[maybe_unused]] const ssize_t written = write(wake_pipe[1], &byte, 1);
    errno = saved_errno;
}

void on_broken_pipe(int) {}

void set_handler(int signal_number, void (*handler)(int), struct sigaction* before) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, before);
}

// Neither end reaches a child program, and neither ever blocks.
void prepare(int fd) {
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

} // namespace

InterruptWatch::InterruptWatch(QObject* parent) : QObject(parent) {
    if (pipe(wake_pipe) != 0) {
        // Without the pipe the signals keep their default actions: an interrupt ends the
        // program at once, as it would any other.
        return;
    }
    prepare(wake_pipe[0]);
    prepare(wake_pipe[1]);
    notifier_ = new QSocketNotifier(wake_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &InterruptWatch::take_bytes);
    for (std::size_t i = 0; i < SIGNAL_COUNT; ++i) {
        set_handler(HANDLED[i], HANDLED[i] == SIGPIPE ? on_broken_pipe : on_interrupt,
                    &previous[i]);
    }
}

InterruptWatch::~InterruptWatch() {
    if (notifier_ == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < SIGNAL_COUNT; ++i) {
        sigaction(HANDLED[i], &previous[i], nullptr);
    }
    delete notifier_;
    close(wake_pipe[0]);
    close(wake_pipe[1]);
    wake_pipe[0] = wake_pipe[1] = -1;
}

void InterruptWatch::take_bytes() {
    char bytes[16];
    bool any = false;
    while (read(wake_pipe[0], bytes, sizeof bytes) > 0) {
        any = true;
    }
    if (any) {
        Q_EMIT interrupted();
    }
}

#endif

} // namespace quarnel::cli
