#pragma once

#include <QString>
#include <QStringList>

// The GIF conversion's options, filter graph and ffmpeg argument list.

namespace quarnel::engine {

// Start and length at or below this many seconds count as "not set".
inline constexpr double GIF_SECONDS_UNSET_MAX = 0.001;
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

// "fps=..,scale=..,split[s0][s1];[s0]palettegen=..[p];[s1][p]paletteuse=.."
QString gif_filter(const GifOptions& opts);
// The shortest decimal text that reads back as the same number, always with a point
// (10.0 stays "10.0"); exponent notation from 1e16 on and below 1e-4 ("1e+16").
QString seconds_text(double seconds);

} // namespace detail

bool gif_has_start(const GifOptions& opts);
bool gif_has_length(const GifOptions& opts);

// Program path first. Throws FfmpegNotFoundError when no ffmpeg can be located.
QStringList build_gif_ffmpeg_args(const QString& input_path, const QString& output_path,
                                  const GifOptions& opts, const QString& progress_file);

} // namespace quarnel::engine
