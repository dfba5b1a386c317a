#pragma once

#include "engine/job_handle.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;

// The video page's length probe: ffprobe runs on a thread of its own that never keeps the
// program alive, and its result comes back to the UI thread as a posted task.

namespace quarnel::ui {

// Starts a probe of the file. on_result runs later on the UI thread with the seconds (or no
// value), and only while `context` still exists; otherwise the result is dropped.
engine::StopToken start_duration_probe(const QString& path, QObject* context,
                                       std::function<void(std::optional<double>)> on_result);

// Abandons every running probe: each kills its ffprobe at once. For the end of the program.
void stop_all_probes();
// Probe threads that have not ended yet.
int running_probe_count();

} // namespace quarnel::ui
