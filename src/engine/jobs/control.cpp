/*
 * Decides between a stop request and the job's settling under one mutex, so a request arriving
 * after settle() leaves the token untouched; an atomic exchange lets just the first report
 * through.
 */
#include "engine/jobs/control.h"

namespace quarnel::engine::detail {

void JobControl::request_stop() {
    const QMutexLocker lock(&mutex_);
    if (!settled_) {
        token_.request_stop();
    }
}

bool JobControl::stop_requested() const {
    return token_.stop_requested();
}

bool JobControl::settle() {
    const QMutexLocker lock(&mutex_);
    settled_ = true;
    return token_.stop_requested();
}

bool JobControl::begin_report() {
    return !reported_.exchange(true);
}

bool JobControl::reported() const {
    return reported_.load();
}

} // namespace quarnel::engine::detail
