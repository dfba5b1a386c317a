/*
 * Runs background work on threads of its own, each with a stop token that stays in a registry,
 * under one mutex, until the work returns. Stopping everything walks the tokens still entered
 * there. A media probe is one such work, and the number of running threads is a separate atomic
 * that is read without the lock.
 */
#include "queue/media_probe.h"

#include <QMap>
#include <QMutex>
#include <QThread>

#include <atomic>

namespace quarnel::queue {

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
    const QMutexLocker lock(&registry_mutex());
    registry().insert(++next_id, token);
    return next_id;
}

void forget(quint64 id) {
    const QMutexLocker lock(&registry_mutex());
    registry().remove(id);
}

} // namespace

engine::StopToken start_probe_thread(std::function<void(const engine::StopToken&)> work) {
    const engine::StopToken token;
    const quint64 id = remember(token);
    QThread* thread = QThread::create([token, id, work = std::move(work)] {
        work(token);
        forget(id);
        --running_probes;
    });
    // Counted before the thread starts: counted afterwards, a short work could lower the number
    // first and a reader would see -1.
    ++running_probes;
    // Nothing else keeps the thread object, so it deletes itself once finished.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return token;
}

engine::StopToken start_media_probe(const QString& path,
                                    std::function<void(const engine::MediaFacts&)> deliver) {
    return start_probe_thread([path, deliver = std::move(deliver)](const engine::StopToken& stop) {
        const engine::MediaFacts facts = engine::probe_media(path, stop);
        // Asked again after the probe, so that a stop during it drops the answer.
        if (!stop.stop_requested() && deliver) {
            deliver(facts);
        }
    });
}

void stop_all_probes() {
    const QMutexLocker lock(&registry_mutex());
    for (const engine::StopToken& token : registry()) {
        token.request_stop();
    }
}

int running_probe_count() {
    return running_probes.load();
}

} // namespace quarnel::queue
