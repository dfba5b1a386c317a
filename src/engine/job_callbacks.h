#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace quarnel::engine {

// Percentage from 0.0 to 100.0; called from the job thread.
using ProgressCallback = std::function<void(double)>;
// Called exactly once per job: no message for success, else one short user-facing text.
using DoneCallback = std::function<void(const std::optional<QString>&)>;
// One log text (a failure detail may span several lines in one call).
using LogCallback = std::function<void(const QString&)>;

struct JobCallbacks {
    ProgressCallback on_progress;
    DoneCallback on_done;
    LogCallback on_log;
};

} // namespace quarnel::engine
