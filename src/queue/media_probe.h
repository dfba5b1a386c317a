#pragma once

#include "engine/tools/input_checks.h"
#include "engine/tools/stop_token.h"

#include <QString>

#include <functional>

// The probe of a chosen file (its length and its picture's size): ffprobe runs on a thread of
// its own that never keeps the program alive, and hands its result to a sender on that thread.

namespace quarnel::queue {

// Runs `work` on a thread of its own that never keeps the program alive; the returned token
// (also handed to `work`) asks it to stop, as stop_all_probes() does.
engine::StopToken start_probe_thread(std::function<void(const engine::StopToken&)> work);
// Starts a probe of the file. `deliver` runs later on the probe thread with what ffprobe told,
// unless the probe has been stopped through the returned token by then.
engine::StopToken start_media_probe(const QString& path,
                                    std::function<void(const engine::MediaFacts&)> deliver);
// Abandons every running probe: each kills its ffprobe at once. For the end of the program.
void stop_all_probes();
// Probe threads that have not ended yet.
int running_probe_count();

} // namespace quarnel::queue
