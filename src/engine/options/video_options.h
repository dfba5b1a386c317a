#pragma once

#include "engine/options/encoder.h"
#include "engine/options/goal.h"
#include "engine/options/output_format.h"
#include "engine/options/resolution.h"

#include <QtGlobal>

#include <optional>

// One video conversion's choices, filled by the video page or the command line and carried by
// the job. Default-constructed, they are the video page's own defaults, but for the encoder,
// which default_encoder gives per system, and for never_enlarge.

namespace quarnel::engine {

// The limit a new "fit under a size" starts with.
inline constexpr qint64 VIDEO_FIT_DEFAULT_BYTES = 10'000'000;

struct EncodeOptions {
    Resolution resolution = Resolution::P720;
    Goal goal = Goal::Optimal;
    Encoder encoder = Encoder::CpuH264;
    int audio_kbps = 128;
    OutputFormat format = OutputFormat::Same;
    // The size the result must stay under, in bytes; without one, the goal's quality decides
    // the size.
    std::optional<qint64> size_limit{};
    // The resolution only bounds the picture: an input narrower than its width keeps its own,
    // and the width bounds a portrait picture's height. Off, the resolution fixes the width,
    // whatever the input. The page and the command line start with it on.
    bool never_enlarge = false;
    // A high-dynamic-range clip stays HDR (H.265 Main10 with its own transfer and light levels)
    // instead of being tone-mapped to standard range for sharing. Only H.265 on the processor
    // keeps it; off by default.
    bool keep_hdr = false;
    // The result keeps where the clip was filmed. Off, the location tags are left out, so that
    // a shared clip does not tell the place; every other tag is kept either way.
    bool keep_location = false;
};

} // namespace quarnel::engine
