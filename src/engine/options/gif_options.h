#pragma once

#include "engine/options/gif_width.h"
#include "engine/options/goal.h"

#include <QtGlobal>

#include <optional>

// One GIF's choices. Default-constructed, they are the GIF page's own defaults, but for
// never_enlarge.

namespace quarnel::engine {

// Start and length at or below this many seconds count as "not set".
inline constexpr double GIF_SECONDS_UNSET_MAX = 0.001;
// The frame rates a GIF is made at; others are clamped into this range.
inline constexpr int GIF_FPS_MIN = 5;
inline constexpr int GIF_FPS_MAX = 30;
// The limit a new "fit under a size" starts with.
inline constexpr qint64 GIF_FIT_DEFAULT_BYTES = 8'000'000;

struct GifOptions {
    GifWidth width = GifWidth::W480;
    int fps = 15;
    int colors = 256;
    Goal goal = Goal::Optimal;
    double start_sec = 0.0;    // 0.001 or less: from the beginning
    double duration_sec = 0.0; // 0.001 or less: to the end
    // The size the GIF must stay under, in bytes; without one, the goal's settings decide.
    std::optional<qint64> size_limit{};
    // An exact width in pixels that takes the place of the chosen one's when above 0: a GIF
    // fitted under a size is made at the width its budget allows.
    int width_px = 0;
    // The width only bounds the picture: a narrower input keeps its own. The page and the
    // command line start with it on.
    bool never_enlarge = false;
};

} // namespace quarnel::engine
