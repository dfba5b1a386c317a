#pragma once

#include "engine/tools/input_checks.h"
#include "engine/tools/stop_token.h"
#include "queue/owner_inbox.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

// The probes of a queue's files: ffprobe on a thread of its own per file, each answer handed
// to the queue's thread. A probe abandoned (its file taken out, the queue gone) kills its
// ffprobe at once and is never heard of.

namespace quarnel::queue {

class RowProbes : public QObject {
    Q_OBJECT

public:
    explicit RowProbes(QObject* parent = nullptr);
    ~RowProbes() override;

    void probe(quint64 id, const QString& path);
    bool probing(quint64 id) const { return running_.contains(id); }
    int count() const { return static_cast<int>(running_.size()); }
    void abandon(quint64 id);
    void abandon_all();

Q_SIGNALS:
    // On this object's thread.
    void answered(quint64 id, const quarnel::engine::MediaFacts& facts);

private:
    void take(quint64 id, const engine::MediaFacts& facts);

    std::shared_ptr<OwnerInbox<RowProbes>> inbox_;
    QHash<quint64, engine::StopToken> running_;
};

} // namespace quarnel::queue
