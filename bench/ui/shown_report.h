#pragma once

// Reports when a window first reaches the screen, with the resident memory at that moment,
// then ends the program. Used by the start-up benchmark for the real window and for the floor.

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <ctime>

namespace bench {

// Resident memory of this process in KiB (VmRSS), 0 when unknown.
inline long resident_kib() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}

class ShownReport : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && !reported_) {
            reported_ = true;
            // The first frame is painted after this event; report once it has been.
            QTimer::singleShot(0, this, [] {
                timespec now{};
                clock_gettime(CLOCK_REALTIME, &now);
                std::printf("shown_ns=%lld rss_kib=%ld\n",
                            static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                            resident_kib());
                std::fflush(stdout);
                QApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool reported_ = false;
};

inline void report_when_shown(QWidget& window) {
    window.winId(); // make the native window now, so its events can be watched
    auto* report = new ShownReport(&window);
    window.windowHandle()->installEventFilter(report);
}

} // namespace bench
