#pragma once

#include <atomic>
#include <memory>

namespace quarnel::engine {

// A request to stop, shared between whoever may ask for it and the work that watches it.
// Copies share one flag; asking and reading are safe from any thread.
class StopToken {
public:
    // A fresh token on which no stop has been requested.
    StopToken();

    // Idempotent; returns at once.
    void request_stop() const;
    bool stop_requested() const;

private:
    std::shared_ptr<std::atomic<bool>> requested_;
};

} // namespace quarnel::engine
