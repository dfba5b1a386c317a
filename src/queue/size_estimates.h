#pragma once

#include "engine/tools/stop_token.h"
#include "queue/owner_inbox.h"
#include "queue/recipe.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

// The size each file of a queue would come to with the page's options, worked out in the
// background before Export: one thread per file (a probe thread, so stop_all_probes and
// running_probe_count count it), each answer handed to this object's thread. A new request for
// a file, or its cancel, stops the estimate running for it at once, and an answer for options
// no longer asked for is never delivered.

namespace quarnel::queue {

class SizeEstimates : public QObject {
    Q_OBJECT

public:
    explicit SizeEstimates(QObject* parent = nullptr);
    // Stops every estimate; none is heard of afterwards.
    ~SizeEstimates() override;

    // Estimates the file `id` at `path` as the recipe would make it; `facts`: what a probe of
    // it found, when one has (else the estimate probes). An estimate of that id still running
    // (for other options, or an earlier path) is stopped and its answer dropped.
    void estimate(quint64 id, const QString& path, std::shared_ptr<const Recipe> recipe,
                  const std::optional<engine::MediaFacts>& facts = std::nullopt);
    // Stops the estimate of that file, if one runs; its answer never comes.
    void cancel(quint64 id);
    // Stops every running estimate, as Export does before its run begins.
    void cancel_all();
    bool estimating(quint64 id) const { return running_.contains(id); }
    // Estimates running.
    int count() const { return static_cast<int>(running_.size()); }

Q_SIGNALS:
    // A first figure, while the estimate goes on to its answer; on this object's thread, for
    // the options of the file's latest request only, and never after its answer.
    void estimated_early(quint64 id, qint64 bytes);
    // The answer, which ends the estimate; the same.
    void estimated(quint64 id, qint64 bytes);
    // The file could not be estimated (unreadable, no length, FFmpeg missing or failing): no
    // figure is better than a wrong one.
    void unavailable(quint64 id);

private:
    struct Running {
        quint64 generation = 0;
        engine::StopToken stop;
    };

    void take(quint64 id, quint64 generation, std::optional<qint64> bytes);
    void take_early(quint64 id, quint64 generation, qint64 bytes);

    std::shared_ptr<OwnerInbox<SizeEstimates>> inbox_;
    QHash<quint64, Running> running_;
    quint64 next_generation_ = 0;
};

} // namespace quarnel::queue
