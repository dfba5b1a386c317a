/*
 * Runs each length probe on its own thread and brings the answer back to the UI thread. Starting a
 * probe enters its stop token in a mutex-guarded registry; the probe thread removes the entry when
 * the probing call returns, then posts the result to the application object unless it was stopped.
 * stop_all_probes() reaches the running ones through that registry, while an atomic counter
 * follows the threads.
 */
#include "ui/duration_probe.h"

#include "engine/input_checks.h"

#include <QCoreApplication>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QThread>

#include <atomic>

namespace quarnel::ui {

namespace {

std::atomic<int> running_probes{0};

QMutex& registry_mutex() {
    static QMutex mutex;
    return mutex;
}

// The stop tokens of the probes that are running, by probe number.
QMap<quint64, engine::StopToken>& registry() {
    static QMap<quint64, engine::StopToken> tokens;
    return tokens;
}

quint64 remember(const engine::StopToken& token) {
    static quint64 next_id = 0;
    // The lock covers next_id as well as the map, so no two probes share a number.
    const QMutexLocker lock(&registry_mutex());
    registry().insert(++next_id, token);
    return next_id;
}

void forget(quint64 id) {
    const QMutexLocker lock(&registry_mutex());
    registry().remove(id);
}

} // namespace

engine::StopToken start_duration_probe(const QString& path, QObject* context,
                                       std::function<void(std::optional<double>)> on_result) {
    const engine::StopToken token;
    const quint64 id = remember(token);
    // Made on the UI thread, checked on the UI thread: the probe thread only carries it.
    auto deliver = [guard = QPointer<QObject>(context),
                    on_result = std::move(on_result)](std::optional<double> seconds) {
        if (guard != nullptr && on_result) {
            on_result(seconds);
        }
    };
    ++running_probes;
    QThread* thread = QThread::create([path, token, id, deliver = std::move(deliver)]() mutable {
        const std::optional<double> seconds = engine::probe_duration_seconds(path, token);
        forget(id);
        // A stop seen here drops the result. One requested after the posting does not hold back
        // on_result.
        if (!token.stop_requested()) {
            if (QCoreApplication* app = QCoreApplication::instance()) {
                QMetaObject::invokeMethod(
                    app, [deliver = std::move(deliver), seconds] { deliver(seconds); },
                    Qt::QueuedConnection);
            }
        }
        --running_probes;
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return token;
}

void stop_all_probes() {
    // Held over the whole loop: a probe ending meanwhile waits in forget() instead of changing the
    // map under the iteration.
    const QMutexLocker lock(&registry_mutex());
    for (const engine::StopToken& token : registry()) {
        token.request_stop();
    }
}

int running_probe_count() {
    return running_probes.load();
}

} // namespace quarnel::ui
