#pragma once

#include "engine/options/gif_options.h"

#include <QString>
#include <QStringList>

// How each goal makes a GIF: its row of settings, and the palette routes a goal that follows
// motion chooses between.

namespace quarnel::engine {

// Which palette a GIF's frames are mapped onto. One palette for the stretch lets a frame leave out
// every pixel that did not change, which a still picture (a screen, a slide, a face) gains most
// from; a palette of each frame's own follows colours that drift (film), where few pixels stay
// the same anyway. A still stretch mostly of skin tones (a face close up) keeps one palette and is
// packed without loss: the lossy pass drags its faint grain, which hides the palette's steps, into
// short streaks, and the steps show as bands.
enum class GifPaletteRoute { Shared, SharedSkinTones, PerFrame };

namespace detail {

// What a goal sets in the making of a GIF.
struct GifGoalSettings {
    QString scale_flags{}; // the scaler ("bilinear", "lanczos")
    QString stats_mode{};  // which pixels the palette is built from ("diff", "full")
    QString dither{};      // how the frames are mapped onto the palette ("bayer", "none")
    int bayer_scale = 0;   // how fine the ordered dither pattern is (0 to 5, finer when larger)
    int max_colors = 0;    // the most colours the goal wants, below the user's choice (0: none)
    // The options of the optimiser's pass over the finished GIF; empty: no such pass.
    QStringList optimiser_options{};
    // Whether only the rectangle that changed since the frame before is mapped again, so that
    // the pixels around it keep their colours and the GIF leaves them out.
    bool map_changes_only = false;
    // Whether a stretch in motion (GifPaletteRoute) gets a palette of each frame's own, and the
    // optimiser's options and the scaler then (empty: scale_flags).
    bool palette_per_frame_in_motion = false;
    QStringList motion_optimiser_options{};
    QString motion_scale_flags{};
    // The optimiser's options on a still stretch mostly of skin tones.
    QStringList skin_tone_optimiser_options{};
    bool operator==(const GifGoalSettings&) const = default;
};

// The goal's row; "optimal"'s for a goal the table has no row for.
GifGoalSettings gif_goal_settings(Goal goal);
// Whether the goal gives a stretch in motion a palette of each frame's own on this route.
bool per_frame(const GifGoalSettings& goal, GifPaletteRoute route);
// The options of the goal's optimiser on that route; empty: no optimiser.
QStringList gif_optimiser_options(const GifOptions& opts,
                                  GifPaletteRoute route = GifPaletteRoute::Shared);

} // namespace detail

} // namespace quarnel::engine
