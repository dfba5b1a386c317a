/*
 * Builds the three ways a job can end and tells them apart; success is the default-constructed
 * value, and a failure alone carries a message.
 */
#include "engine/job_outcome.h"

namespace quarnel::engine {

JobOutcome JobOutcome::succeeded() {
    return JobOutcome{};
}

JobOutcome JobOutcome::failed(const QString& message) {
    return JobOutcome{Kind::Failed, message};
}

JobOutcome JobOutcome::stopped() {
    return JobOutcome{Kind::Stopped, QString()};
}

bool JobOutcome::ok() const {
    return kind == Kind::Succeeded;
}

bool JobOutcome::was_stopped() const {
    return kind == Kind::Stopped;
}

} // namespace quarnel::engine
