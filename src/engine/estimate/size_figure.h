#pragma once

#include <QtGlobal>

#include <chrono>
#include <functional>

// A size told before a conversion runs, and the first figure on the way to it.

namespace quarnel::engine {

struct SizeEstimate {
    qint64 bytes = 0;
    // The options fit the result under a size: the number is that size, the most the result may
    // come to, not a measurement.
    bool bound = false;
    // From the call to the answer, the probe of the clip included when it ran.
    std::chrono::milliseconds took{0};
};

// Told a first figure, from half the samples, while the rest are still being coded; on the
// estimating thread, its `took` the time to it. The answer comes from all of them and replaces
// it.
using EarlyEstimate = std::function<void(const SizeEstimate&)>;

} // namespace quarnel::engine
