#pragma once

#include <QObject>

class QSocketNotifier;

// Ctrl-C (SIGINT), SIGTERM and a closed terminal (SIGHUP) as a Qt signal on the main thread.
// The handler does only what is safe inside a signal handler: it writes one byte to a pipe,
// and a socket notifier on the pipe's other end emits interrupted() from the event loop. Each
// signal that comes emits it again; what a second one means is the receiver's to decide.
//
// SIGPIPE gets a handler that does nothing: when whoever reads standard output goes away, the
// writes fail and the conversions go on, instead of the program ending with its children
// still running.

namespace quarnel::cli {

class InterruptWatch : public QObject {
    Q_OBJECT

public:
    // One watch per program.
    explicit InterruptWatch(QObject* parent = nullptr);
    // Gives the signals back the actions they had before.
    ~InterruptWatch() override;

    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // Whether an interrupt has come, even one whose interrupted() is still on its way. The
    // handler notes it before anything else in the program can see what the signal did (Ctrl-C
    // on a terminal also ends ffmpeg, and the job may report that first).
    static bool has_fired();

Q_SIGNALS:
    void interrupted();

private:
    void take_bytes();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace quarnel::cli
