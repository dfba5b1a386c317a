#pragma once

#include "engine/jobs/control.h"
#include "engine/jobs/outcome.h"

#include <QString>

#include <functional>
#include <memory>

namespace quarnel::engine {

// Percentage from 0.0 to 100.0; called from the job thread.
using ProgressCallback = std::function<void(double)>;
// One log text (a failure detail may span several lines in one call).
using LogCallback = std::function<void(const QString&)>;

struct JobCallbacks {
    ProgressCallback on_progress;
    DoneCallback on_done;
    LogCallback on_log;
    // The job's stop request and its one completion report, shared with the caller's handle.
    std::shared_ptr<detail::JobControl> control = std::make_shared<detail::JobControl>();
};

} // namespace quarnel::engine
