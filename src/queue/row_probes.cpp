#include "queue/row_probes.h"

#include "queue/media_probe.h"

#include <QMutex>

namespace quarnel::queue {

namespace detail {

// Where probe threads leave their answers: the probes' object for as long as it is there.
class ProbeInbox {
public:
    explicit ProbeInbox(RowProbes* owner) : owner_(owner) {}

    // Any thread.
    void deliver(quint64 id, const engine::MediaFacts& facts) {
        const QMutexLocker lock(&mutex_);
        if (owner_ != nullptr) {
            // A call posted to an object that goes before it runs is dropped with it.
            QMetaObject::invokeMethod(
                owner_, [owner = owner_, id, facts] { owner->take(id, facts); },
                Qt::QueuedConnection);
        }
    }
    void close() {
        const QMutexLocker lock(&mutex_);
        owner_ = nullptr;
    }

private:
    QMutex mutex_;
    RowProbes* owner_;
};

} // namespace detail

RowProbes::RowProbes(QObject* parent)
    : QObject(parent), inbox_(std::make_shared<detail::ProbeInbox>(this)) {}

RowProbes::~RowProbes() {
    inbox_->close();
    abandon_all();
}

void RowProbes::probe(quint64 id, const QString& path) {
    abandon(id);
    const std::shared_ptr<detail::ProbeInbox> inbox = inbox_;
    running_.insert(id, start_media_probe(path, [inbox, id](const engine::MediaFacts& facts) {
                        inbox->deliver(id, facts);
                    }));
}

void RowProbes::abandon(quint64 id) {
    if (const auto it = running_.constFind(id); it != running_.constEnd()) {
        it->request_stop();
        running_.erase(it);
    }
}

void RowProbes::abandon_all() {
    for (const engine::StopToken& token : std::as_const(running_)) {
        token.request_stop();
    }
    running_.clear();
}

void RowProbes::take(quint64 id, const engine::MediaFacts& facts) {
    if (running_.remove(id) > 0) {
        Q_EMIT answered(id, facts);
    }
}

} // namespace quarnel::queue
