/*
 * Builds a job's possible endings from a default outcome, which already stands for success, so a
 * failure or a stop sets only the fields that differ.
 */
#include "engine/jobs/outcome.h"

namespace quarnel::engine {

JobOutcome JobOutcome::succeeded() {
    return JobOutcome{};
}

JobOutcome JobOutcome::failed(const QString& message) {
    JobOutcome outcome;
    outcome.kind = Kind::Failed;
    outcome.message = message;
    return outcome;
}

JobOutcome JobOutcome::stopped() {
    JobOutcome outcome;
    outcome.kind = Kind::Stopped;
    return outcome;
}

bool JobOutcome::ok() const {
    return kind == Kind::Succeeded;
}

bool JobOutcome::was_stopped() const {
    return kind == Kind::Stopped;
}

} // namespace quarnel::engine
