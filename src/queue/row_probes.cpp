/*
 * Keeps one stop token per row being probed and turns each answer, brought over from the probe's
 * thread through the inbox, into a signal on this object's thread.
 */
#include "queue/row_probes.h"

#include "queue/media_probe.h"

namespace quarnel::queue {

RowProbes::RowProbes(QObject* parent)
    : QObject(parent), inbox_(std::make_shared<OwnerInbox<RowProbes>>(this)) {}

RowProbes::~RowProbes() {
    // Probe threads may outlive this object; they share the inbox and find no owner in it from
    // here on.
    inbox_->close();
    abandon_all();
}

void RowProbes::probe(quint64 id, const QString& path) {
    abandon(id);
    const std::shared_ptr<OwnerInbox<RowProbes>> inbox = inbox_;
    running_.insert(id, start_media_probe(path, [inbox, id](const engine::MediaFacts& facts) {
                        inbox->deliver([id, facts](RowProbes* owner) { owner->take(id, facts); });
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
    // The entry goes before the signal, so a slot already sees the row as no longer probing.
    if (running_.remove(id) > 0) {
        Q_EMIT answered(id, facts);
    }
}

} // namespace quarnel::queue
