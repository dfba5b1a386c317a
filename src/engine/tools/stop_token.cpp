/*
 * Asking and reading go through one atomic flag on the heap, which the last copy frees.
 */
#include "engine/tools/stop_token.h"

namespace quarnel::engine {

StopToken::StopToken() : requested_(std::make_shared<std::atomic<bool>>(false)) {}

void StopToken::request_stop() const {
    requested_->store(true);
}

bool StopToken::stop_requested() const {
    return requested_->load();
}

} // namespace quarnel::engine
