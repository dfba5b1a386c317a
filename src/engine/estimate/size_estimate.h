#pragma once

#include "engine/gif/gif_command.h"
#include "engine/tools/clip_facts.h"
#include "engine/tools/stop_token.h"
#include "engine/video/encode_profiles.h"

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <optional>

// The size a conversion would come to, told before it runs: a few short stretches of the clip
// are encoded exactly as the job would encode them, measured frame by frame, and the whole is
// worked out from them. Nothing is written beside the input: the samples live in a temporary
// folder of the estimate's own, gone however it ends.

namespace quarnel::engine {

struct SizeEstimate {
    qint64 bytes = 0;
    // The goal fits the result under a size: the number is that size, the most the result may
    // come to, not a measurement.
    bool bound = false;
    // From the call to the answer, the probe of the clip included when it ran.
    std::chrono::milliseconds took{0};
};

// Told a first figure, from half the samples, while the rest are still being coded; on the
// estimating thread, its `took` the time to it. The answer comes from all of them and replaces
// it.
using EarlyEstimate = std::function<void(const SizeEstimate&)>;

// The size of the video the options make of the input. `facts`: what a probe of the input found
// (its length and sound count); without them the estimate probes the clip itself. Nothing when
// the clip cannot be read, its length is unknown, FFmpeg is missing or fails, or a stop was
// requested: a requested stop kills the running child at once. Blocks; call it off the thread
// that shows anything. `early` hears the first figure of a clip long enough to be sampled; the
// answer is the same with or without it.
std::optional<SizeEstimate> estimate_size(const QString& input, const EncodeOptions& opts,
                                          const std::optional<ClipFacts>& facts,
                                          const StopToken& stop = StopToken(),
                                          const EarlyEstimate& early = {});

// The size of the GIF the options make of the input's stretch; the same rules. A goal whose
// optimiser is not installed gives nothing.
std::optional<SizeEstimate> estimate_size(const QString& input, const GifOptions& opts,
                                          const std::optional<ClipFacts>& facts,
                                          const StopToken& stop = StopToken());

} // namespace quarnel::engine
