/*
 * Forwards to the control shared with the job; the null checks make a handle without a job answer
 * false to both questions.
 */
#include "engine/jobs/handle.h"

namespace quarnel::engine {

JobHandle::JobHandle(std::shared_ptr<detail::JobControl> control) : control_(std::move(control)) {}

void JobHandle::stop() const {
    if (control_) {
        control_->request_stop();
    }
}

bool JobHandle::stop_requested() const {
    return control_ && control_->stop_requested();
}

bool JobHandle::finished() const {
    return control_ && control_->reported();
}

} // namespace quarnel::engine
