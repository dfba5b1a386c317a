#pragma once

#include <QString>
#include <QStringList>

// The GIF conversion's options, filter graph and ffmpeg argument list.

namespace quarnel::engine {

// Start and length at or below this many seconds count as "not set".
inline constexpr double GIF_SECONDS_UNSET_MAX = 0.001;
// The largest start or length written on the command line; larger ones, infinity included, are
// written as this. It lies past the end of any video (over 31,000 years) and well inside
// ffmpeg's times, which are 64-bit counts of microseconds: ffmpeg refuses a larger number.
inline constexpr double GIF_SECONDS_MAX = 1e12;
// The frame rates a GIF is made at; others are clamped into this range.
inline constexpr int GIF_FPS_MIN = 5;
inline constexpr int GIF_FPS_MAX = 30;

// Default-constructed, the options are the GIF page's own defaults.
struct GifOptions {
    QString width_id = QStringLiteral("w480");
    int fps = 15;
    int colors = 256;
    QString goal_id = QStringLiteral("optimal");
    double start_sec = 0.0;    // 0.001 or less: from the beginning
    double duration_sec = 0.0; // 0.001 or less: to the end
};

namespace detail {

// What a goal sets in the GIF's filter graph.
struct GifGoalSettings {
    QString scale_flags; // the scaler ("bilinear", "lanczos")
    QString stats_mode;  // which pixels the palette is built from ("diff", "full")
    int bayer_scale;     // how fine the ordered dither pattern is (0 to 5, finer when larger)
    bool operator==(const GifGoalSettings&) const = default;
};
// The "quality" row for "quality", the "optimal" row for every other goal id.
GifGoalSettings gif_goal_settings(const QString& goal_id);

// "fps=..,scale=..,split[s0][s1];[s0]palettegen=..[p];[s1][p]paletteuse=.."
QString gif_filter(const GifOptions& opts);
// The fewest significant digits that read back as the same number, written out in plain
// decimal, always with a point: 10.0 stays "10.0", 1e17 is "100000000000000000.0", 0.00005 is
// "0.00005". Never exponent notation, which ffmpeg does not read as a time. Infinity and NaN
// give "inf" and "nan"; gif_seconds_arg keeps them off the command line.
QString seconds_text(double seconds);
// A start or length as the command line and the log show it: seconds_text of the value, kept
// within GIF_SECONDS_MAX either side of 0 (NaN gives "0.0"), so always a number ffmpeg reads.
QString gif_seconds_arg(double seconds);

} // namespace detail

bool gif_has_start(const GifOptions& opts);
bool gif_has_length(const GifOptions& opts);

// Program path first. Throws FfmpegNotFoundError when no ffmpeg can be located.
QStringList build_gif_ffmpeg_args(const QString& input_path, const QString& output_path,
                                  const GifOptions& opts, const QString& progress_file);

} // namespace quarnel::engine
