#pragma once

#include "engine/gif/gif_goals.h"
#include "engine/media/tone_map.h"
#include "engine/options/gif_options.h"
#include "engine/tools/media_facts.h"

#include <QList>

#include <optional>

// The one description of a GIF: the options, the stream it is made of, and the passes each
// palette route takes. The job runs them, the estimate makes them of its samples, and the fit
// varies the plan's width, rate and colours (gif_command.h renders it as command lines).

namespace quarnel::engine {

// The passes of a GIF, in the order a route runs them.
enum class GifPass {
    Palette,  // the palette of the stretch's frames, into a PNG
    Map,      // the frames mapped onto that palette
    OneRun,   // the per-frame route: each frame's palette and its mapping in one run
    Optimise, // the optimiser over the mapped GIF
};

struct GifPlan {
    GifOptions options;
    // The file's main video, when a probe told it; else its first video stream.
    std::optional<int> video_stream;
    // A source of high dynamic range, brought down to standard range: a GIF has no place for HDR.
    std::optional<ToneMap> tone_map;

    GifPlan() = default;
    // The plan of the options alone, before a probe has told anything of the clip.
    GifPlan(const GifOptions& chosen) : options(chosen) {}

    // Whether a look at the stretch's beginning chooses the route: a goal whose palette follows
    // motion. Other goals keep one palette.
    bool looks_first() const;
    // The passes of the route; the optimiser's last when the goal has one on that route.
    QList<GifPass> passes(GifPaletteRoute route) const;
    // Whether any route of the goal runs the optimiser, which must then be installed.
    bool needs_optimiser() const;
};

GifPlan plan_gif(const GifOptions& options, const std::optional<MediaFacts>& facts = std::nullopt);

} // namespace quarnel::engine
