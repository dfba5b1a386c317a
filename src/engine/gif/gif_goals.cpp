#include "engine/gif/gif_goals.h"

namespace quarnel::engine::detail {

GifGoalSettings gif_goal_settings(Goal goal) {
    if (goal == Goal::Quality) {
        return {.scale_flags = QStringLiteral("lanczos"),
                .stats_mode = QStringLiteral("full"),
                .dither = QStringLiteral("bayer"),
                .bayer_scale = 5};
    }
    if (goal == Goal::Smallest) {
        // Chosen by measurement (bench/gif_quality.cpp: film-like, grainy, screen, panning,
        // gradient and skin-tone clips): no dither, whose noise costs the most bytes, then
        // gifsicle's light lossy pass. A still stretch keeps one palette, built from the pixels
        // that change, and maps only the changed rectangle of each frame, so the rest stays
        // transparent; -O2 keeps that transparency (-O1 rewrites the frames whole, four times
        // the bytes on a screen recording). --lossy=5: stronger levels streak gradients, weaker
        // ones save too little; on skin tones any level streaks the grain that hides the
        // palette's steps, so there -O2 alone. A stretch in motion gets a palette of each
        // frame's own, which follows drifting colours where one palette for the stretch bands
        // them; there -O1 packs as small as -O2, faster. The Gaussian scaler there smooths the
        // grain a palette per frame would spend its colours on, which keeps the tones' average
        // (SSIM after a blur +0.002 on grain) and saves a tenth of the bytes; --lossy=4 then
        // keeps the grain's own likeness. On a still stretch the softer scaler blurs gradients'
        // steps into bands.
        return {.scale_flags = QStringLiteral("bilinear"),
                .stats_mode = QStringLiteral("diff"),
                .dither = QStringLiteral("none"),
                .bayer_scale = 0,
                .optimiser_options = {QStringLiteral("-O2"), QStringLiteral("--lossy=5")},
                .map_changes_only = true,
                .palette_per_frame_in_motion = true,
                .motion_optimiser_options = {QStringLiteral("-O1"), QStringLiteral("--lossy=4")},
                .motion_scale_flags = QStringLiteral("gauss"),
                .skin_tone_optimiser_options = {QStringLiteral("-O2")}};
    }
    return {.scale_flags = QStringLiteral("bilinear"),
            .stats_mode = QStringLiteral("diff"),
            .dither = QStringLiteral("bayer"),
            .bayer_scale = 3};
}

bool per_frame(const GifGoalSettings& goal, GifPaletteRoute route) {
    return goal.palette_per_frame_in_motion && route == GifPaletteRoute::PerFrame;
}

QStringList gif_optimiser_options(const GifOptions& opts, GifPaletteRoute route) {
    const GifGoalSettings goal = gif_goal_settings(opts.goal);
    if (per_frame(goal, route)) {
        return goal.motion_optimiser_options;
    }
    if (goal.palette_per_frame_in_motion && route == GifPaletteRoute::SharedSkinTones) {
        return goal.skin_tone_optimiser_options;
    }
    return goal.optimiser_options;
}

} // namespace quarnel::engine::detail
