#pragma once

#include "engine/tools/stop_token.h"

#include <QMutex>

#include <atomic>

namespace quarnel::engine::detail {

// What a running job shares with the handle its caller holds: the stop request, and whether
// the job's outcome has been settled and reported.
//
// A stop counts only while the outcome is open. The job settles its outcome right before it
// reports it, so a stop either wins (the job reports a stop) or comes too late and changes
// nothing; there is no moment at which both could happen.
class JobControl {
public:
    // Caller side; any thread.
    void request_stop();
    bool stop_requested() const;
    // The token that the job's probes and its poll loop watch.
    const StopToken& stop_token() const { return token_; }

    // Job side. Closes the outcome to later stop requests; true when a stop was requested
    // before, so that the job is to report a stop. Asking again gives the same answer.
    bool settle();
    // Marks the one completion report; false when it has already been made.
    bool begin_report();
    bool reported() const;

private:
    mutable QMutex mutex_;
    bool settled_ = false;
    StopToken token_;
    std::atomic<bool> reported_{false};
};

} // namespace quarnel::engine::detail
