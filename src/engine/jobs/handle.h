#pragma once

#include "engine/jobs/control.h"
#include "engine/jobs/outcome.h"
#include "engine/tools/stop_token.h"

#include <memory>

namespace quarnel::engine {

// The caller's hold on one running job, returned by run_ffmpeg_encode and run_gif_encode.
// Copies refer to the same job; a default-constructed handle refers to none, and stop() on it
// does nothing. Every member is thread-safe and returns at once.
class JobHandle {
public:
    JobHandle() = default;
    explicit JobHandle(std::shared_ptr<detail::JobControl> control);

    // Asks the job to stop: it ends its ffmpeg child, removes what it created and reports
    // JobOutcome::stopped(). Idempotent; no effect once the job's outcome is reported.
    void stop() const;
    bool stop_requested() const;
    // The job has made its completion report.
    bool finished() const;

private:
    std::shared_ptr<detail::JobControl> control_;
};

} // namespace quarnel::engine
