#pragma once

#include "engine/gif/gif_goals.h"
#include "engine/gif/gif_plan.h"
#include "engine/gif/gif_stretch.h"
#include "engine/tools/media_facts.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// The GIF conversion's options, filter graph and ffmpeg argument list.

namespace quarnel::engine {

// The width the GIF is made at: width_px when set, else the chosen width's.
int gif_output_width(const GifOptions& opts);

namespace detail {

// One black picture in the palette's own size, pixel format and shape, which the palette's
// output begins with.
inline constexpr char GIF_PALETTE_STAND_IN[] =
    "color=c=black:s=16x16:r=1:d=1,format=rgb32,setsar=1";

} // namespace detail

// How much of a frame may change, in percent of its pixels on average, for the stretch to count as
// still and keep one palette.
inline constexpr double GIF_STILL_CHANGED_PERCENT_MAX = 20.0;
// How many seconds from the stretch's start are looked at to tell.
inline constexpr double GIF_MOTION_SAMPLE_SEC = 3.0;
// A pixel whose grey level moves by less than this from one frame to the next counts as unchanged:
// the camera's or the codec's faint noise is no motion.
inline constexpr int GIF_UNCHANGED_LEVEL_MAX = 2;
// A still stretch whose pixels are skin tones on this share of the picture, in percent on average,
// or more is packed without loss.
inline constexpr double GIF_SKIN_TONE_PERCENT_MIN = 40.0;
// Skin tones, of every complexion, as the chroma of limited-range YCbCr (Chai and Ngan's bounds).
inline constexpr int GIF_SKIN_CB_MIN = 77;
inline constexpr int GIF_SKIN_CB_MAX = 127;
inline constexpr int GIF_SKIN_CR_MIN = 133;
inline constexpr int GIF_SKIN_CR_MAX = 173;

// What the look at the stretch's beginning measured, and the route it chose.
struct GifRouteChoice {
    GifPaletteRoute route = GifPaletteRoute::Shared;
    // The share of a frame's pixels that change, in percent on average; nothing without frames
    // to compare.
    std::optional<double> changed_percent;
    // The share of skin tones, in percent on average; nothing when not measured.
    std::optional<double> skin_percent;
};
// The route from the percentages of changed pixels of the sample's frames
// (build_gif_motion_args's report, "lavfi.blackframe.pblack=<unchanged %>" lines) and, when
// still, their share of skin tones ("lavfi.signalstats.UAVG=<255 × share>" lines). The first
// frame, compared with nothing, is left out of the changes; a report without frames keeps one
// palette.
GifRouteChoice gif_route_choice(const QString& report);

namespace detail {

// "fps=..,scale=<width>:-2:flags=..": the frames of the GIF; never enlarging, the width is
// "'min(<width>,iw)'". The scaler is the goal's on that route.
// A source of high dynamic range is tone-mapped to BT.709 as it is sized (the plan's tone map).
QString gif_frames_filter(const GifPlan& plan, GifPaletteRoute route = GifPaletteRoute::Shared);
// "palettegen=max_colors=..:stats_mode=..:reserve_transparent=1" (one entry kept for
// transparency); the colours are the user's, within the goal's limit.
// On the per-frame route, stats_mode=single: a palette of each frame's own.
QString gif_palette_filter(const GifOptions& opts, GifPaletteRoute route = GifPaletteRoute::Shared);
// "paletteuse=dither=bayer:bayer_scale=.." or "paletteuse=dither=none", with
// ":diff_mode=rectangle" for a goal that maps only the changes; on the per-frame route ":new=1"
// takes each frame's own palette.
QString gif_map_filter(const GifOptions& opts, GifPaletteRoute route = GifPaletteRoute::Shared);
GifPaletteRoute gif_route_from_motion_report(const QString& report);
// A path as the value of a filter's option inside a filter graph: escaped for the option's
// value and again for the graph, so that a drive letter's colon or a quote stays part of it.
QString filter_graph_path(const QString& path);

} // namespace detail

// The passes of a GIF. The palette is built from every frame before the first one can be
// mapped onto it; made in one run, ffmpeg would hold every frame in memory until the end. In two
// runs memory stays flat whatever the stretch's length, and the output is the same.
//
// Each takes the plan's video stream ("[0:<n>]" in its graph), or the first when the plan does
// not name one.
//
// Pass 1: the palette of the stretch's frames into palette_path, a PNG, the last argument as
// every pass's output is. The frames also go to a null output, so that ffmpeg's progress report
// follows them. ffmpeg reports nothing until every output has begun, and the palette exists
// only at the end: a stand-in picture of the palette's size (GIF_PALETTE_STAND_IN) begins the
// palette's output at once, and the palette then takes its place in the file ("-update 1").
// Program path first; throws FfmpegNotFoundError when no ffmpeg can be located.
QStringList build_gif_palette_args(const QString& input_path, const QString& palette_path,
                                   const GifPlan& plan, const QString& progress_file);
// Pass 2: the stretch's frames mapped onto that palette, into the GIF.
QStringList build_gif_map_args(const QString& input_path, const QString& palette_path,
                               const QString& output_path, const GifPlan& plan,
                               const QString& progress_file);
// The one pass of the per-frame route: the frames split, one copy giving each frame its palette
// and the other mapped onto it, into the GIF. Memory stays flat: each palette is done with its
// frame.
QStringList build_gif_single_run_args(const QString& input_path, const QString& output_path,
                                      const GifPlan& plan, const QString& progress_file);
// The look at the stretch's first GIF_MOTION_SAMPLE_SEC that chooses a goal's route: the frames
// in grey, each one's difference from the one before, and the share of its pixels that stayed
// (blackframe); with it the share of skin tones, a mask's average (signalstats); every frame's
// figures written to `report_path`. No output file.
QStringList build_gif_motion_args(const QString& input_path, const QString& report_path,
                                  const GifPlan& plan, const QString& progress_file);
// The files a GIF's passes read and write.
struct GifPassFiles {
    QString input;
    QString palette; // the palette pass writes it, the map pass reads it
    // The GIF ffmpeg makes: the route's result, or the optimiser's input when the route ends
    // with it.
    QString mapped;
    QString output;   // the route's result
    QString progress; // ffmpeg's progress report
};

// How the optimiser is called: its path and what its version needs (gifsicle_lossy_options).
struct OptimiserCall {
    QString path;
    QStringList version_options;
};

// The argument list of one pass of the plan on the route; program path first. Throws
// FfmpegNotFoundError for an ffmpeg pass when no ffmpeg can be located.
QStringList gif_pass_args(const GifPlan& plan, GifPass pass, GifPaletteRoute route,
                          const GifPassFiles& files, const OptimiserCall& optimiser = {});
// The file the pass writes.
QString gif_pass_output(GifPass pass, const GifPassFiles& files);

// Pass 3 of a goal with an optimiser: the GIF of pass 2 made smaller into the output, by the
// optimiser at `optimiser_path`, told the route's options and then `version_options`, what its
// version needs to act as the goal was measured (gifsicle_lossy_options).
QStringList build_gif_optimiser_args(const QString& optimiser_path, const QString& mapped_path,
                                     const QString& output_path, const GifOptions& opts,
                                     GifPaletteRoute route = GifPaletteRoute::Shared,
                                     const QStringList& version_options = {});

} // namespace quarnel::engine
