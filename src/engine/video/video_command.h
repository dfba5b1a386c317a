#pragma once

#include "common/os.h"
#include "engine/media/clip_samples.h"
#include "engine/video/rate_control.h"
#include "engine/video/video_plan.h"

#include <QString>
#include <QStringList>

#include <optional>

// A video plan as ffmpeg's argument lists: the whole conversion, one pass of a fit, and samples
// of the clip coded as the whole would be.

namespace quarnel::engine {

namespace detail {

// The picture's size at a resolution, as a scaler's width and height expressions: the width
// fixed and the height in proportion ("1280", "-2"), or, never enlarging, the longer side bounded
// (`named`: given as w=…:h=…). Nothing for the original.
struct ScaleSize {
    QString width;
    QString height;
    bool named = false;
};
std::optional<ScaleSize> scale_size(Resolution resolution, bool never_enlarge);
// The scaler of the goal, as swscale names it: "lanczos" for quality, "fast_bilinear" else.
QString scale_flags_for(Goal goal);
// "scale={w}:-2:flags={flags},format=yuv420p", or no value for the original. `never_enlarge`:
// the width bounds the longer side instead ("scale=w='…':h='…':flags=…,format=yuv420p").
std::optional<QString> video_filter(Resolution resolution, Goal goal, bool never_enlarge = false);
// The value after "-hwaccel" for NVENC encoders: "cuda" on Windows, "auto" elsewhere.
QString nvenc_hwaccel(Os os = current_os());
// "-f", "mp4" for an .m4v output (any letter case) with an HEVC encoder, else nothing: the m4v
// muxer takes only H.264, the MP4 muxer writes the same file layout with HEVC.
QStringList container_override(const QString& output_path, Encoder encoder);

} // namespace detail

// "-movflags", "+faststart" for .mp4, .m4v and .mov outputs (any letter case), else nothing.
QStringList muxer_args(const QString& output_path);

// One ffmpeg run of a plan: how it spends its bits, and what it writes.
struct VideoPass {
    RateControl rate;
    // Nothing is written: the run only studies the picture (no sound, the null muxer).
    bool discard = false;
    // "-fps_mode" and this value when set; empty leaves the choice to the muxer, which differs
    // from one to another (the null muxer passes frames through, MP4 fills gaps in time).
    QString fps_mode;
};

// Program path first. Throws FfmpegNotFoundError when no ffmpeg can be located.
QStringList video_args(const VideoPlan& plan, const QString& input_path, const QString& output_path,
                       const QString& progress_file, const VideoPass& pass = {},
                       Os os = current_os());
// The plan of the options alone, rendered.
QStringList build_ffmpeg_args(const QString& input_path, const QString& output_path,
                              const EncodeOptions& opts, const QString& progress_file,
                              Os os = current_os());

// How samples are read and where their coded frames go.
struct SampleRun {
    // Each from the key frame at or before its start (key_frame_inputs), or exactly from it.
    bool from_key_frames = true;
    // Followed through this progress file; empty: quiet, errors only.
    QString progress_file;
    // Written to this file; empty: every coded frame's size listed on standard output
    // ("framecrc") and nothing written.
    QString output_path;
};

// The samples one after the other through the plan's stream, picture filter and encoder at its
// goal's quality, without sound. Program path first.
QStringList video_sample_args(const VideoPlan& plan, const QString& input_path,
                              const ClipSamples& samples, const SampleRun& run);

} // namespace quarnel::engine
