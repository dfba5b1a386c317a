/*
 * Runs one estimate per file on a probe thread and brings its figures back to this object's thread
 * as signals. Each request gets a number, kept with its stop token under the file's id, and a
 * figure is passed on only while that number is still the one entered. An early figure leaves the
 * entry in place; the answer removes it.
 */
#include "queue/size_estimates.h"

#include "queue/media_probe.h"

namespace quarnel::queue {

SizeEstimates::SizeEstimates(QObject* parent)
    : QObject(parent), inbox_(std::make_shared<OwnerInbox<SizeEstimates>>(this)) {}

SizeEstimates::~SizeEstimates() {
    inbox_->close();
    cancel_all();
}

void SizeEstimates::estimate(quint64 id, const QString& path, std::shared_ptr<const Recipe> recipe,
                             const std::optional<engine::MediaFacts>& facts) {
    cancel(id);
    // The id alone cannot tell an old answer from a new one. If file 7 is asked for twice, as
    // requests 1 and 2, the entry holds 2 and a late answer carrying 1 is dropped.
    const quint64 generation = ++next_generation_;
    const std::shared_ptr<OwnerInbox<SizeEstimates>> inbox = inbox_;
    const engine::StopToken token =
        start_probe_thread([inbox, id, generation, path, facts,
                            recipe = std::move(recipe)](const engine::StopToken& stop) {
            const auto early = [inbox, id, generation](const engine::SizeEstimate& figure) {
                inbox->deliver([id, generation, bytes = figure.bytes](SizeEstimates* owner) {
                    owner->take_early(id, generation, bytes);
                });
            };
            const std::optional<engine::SizeEstimate> estimate =
                recipe->estimate(path, facts, stop, early);
            // The recipe returns nothing both for a stop and for a file it cannot estimate; only
            // the second is to be told.
            if (stop.stop_requested()) {
                return;
            }
            const std::optional<qint64> bytes =
                estimate ? std::optional(estimate->bytes) : std::nullopt;
            inbox->deliver([id, generation, bytes](SizeEstimates* owner) {
                owner->take(id, generation, bytes);
            });
        });
    // Entered after the thread has started, yet no answer comes too soon: answers are queued to
    // this object's thread, which is still busy here when the call is made on it.
    running_.insert(id, Running{generation, token});
}

void SizeEstimates::cancel(quint64 id) {
    if (const auto it = running_.constFind(id); it != running_.constEnd()) {
        it->stop.request_stop();
        running_.erase(it);
    }
}

void SizeEstimates::cancel_all() {
    for (const Running& running : std::as_const(running_)) {
        running.stop.request_stop();
    }
    running_.clear();
}

void SizeEstimates::take_early(quint64 id, quint64 generation, qint64 bytes) {
    const auto it = running_.constFind(id);
    if (it != running_.constEnd() && it->generation == generation) {
        Q_EMIT estimated_early(id, bytes);
    }
}

void SizeEstimates::take(quint64 id, quint64 generation, std::optional<qint64> bytes) {
    const auto it = running_.constFind(id);
    // An answer for a request that was replaced or cancelled since is not news.
    if (it == running_.constEnd() || it->generation != generation) {
        return;
    }
    // Removed before the signals, so a slot sees the file as no longer estimating and a new
    // request made there keeps its own entry.
    running_.erase(it);
    if (bytes) {
        Q_EMIT estimated(id, *bytes);
    } else {
        Q_EMIT unavailable(id);
    }
}

} // namespace quarnel::queue
