#pragma once

#include <QtGlobal>

#include <chrono>
#include <optional>

// How much processor time a running child has had: what a limit on a probe measures, so that a
// busy machine, which gives the child little of it, does not count against the file.

namespace quarnel::engine::detail {

// The processor time (user and system, with its children that have ended) of the process, or
// nothing when the system does not tell it.
std::optional<std::chrono::milliseconds> child_cpu_time(qint64 pid);

} // namespace quarnel::engine::detail
