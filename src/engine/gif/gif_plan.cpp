/*
 * Derives a GIF's passes from its goal and route, and builds the plan from the chosen options and
 * a probe's facts. The passes are worked out afresh at each call, so a later change of
 * options.goal changes them too.
 */
#include "engine/gif/gif_plan.h"

#include "engine/gif/gif_goals.h"

namespace quarnel::engine {

bool GifPlan::looks_first() const {
    return detail::gif_goal_settings(options.goal).palette_per_frame_in_motion;
}

QList<GifPass> GifPlan::passes(GifPaletteRoute route) const {
    QList<GifPass> passes;
    // PerFrame gives OneRun only when the goal follows motion; with other goals it falls back to
    // the two passes.
    if (route == GifPaletteRoute::PerFrame && looks_first()) {
        passes << GifPass::OneRun;
    } else {
        passes << GifPass::Palette << GifPass::Map;
    }
    if (!detail::gif_optimiser_options(options, route).isEmpty()) {
        passes << GifPass::Optimise;
    }
    return passes;
}

bool GifPlan::needs_optimiser() const {
    // Every route is tried, because the job locates the optimiser before the motion look has
    // chosen one.
    for (const GifPaletteRoute route :
         {GifPaletteRoute::Shared, GifPaletteRoute::SharedSkinTones, GifPaletteRoute::PerFrame}) {
        if (passes(route).contains(GifPass::Optimise)) {
            return true;
        }
    }
    return false;
}

GifPlan plan_gif(const GifOptions& options, const std::optional<MediaFacts>& facts) {
    GifPlan plan(options);
    // A GIF fitted under a size is made at "optimal"'s settings, which the fit then narrows.
    if (options.size_limit) {
        plan.options.goal = Goal::Optimal;
    }
    if (facts && !facts->streams.isEmpty()) {
        plan.video_stream = facts->picked.video;
    }
    if (facts && facts->colour().hdr()) {
        plan.tone_map = ToneMap{facts->colour().peak_nits()};
    }
    return plan;
}

} // namespace quarnel::engine
