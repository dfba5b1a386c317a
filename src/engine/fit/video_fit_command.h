#pragma once

#include "common/os.h"
#include "engine/fit/clip_samples.h"
#include "engine/video/encode_profiles.h"

#include <QString>
#include <QStringList>

// The ffmpeg runs of a video fitted under a size: samples and the whole clip at the goal's
// constant quality, to keep what fits as the goal makes it; then, for CPU encoders, two-pass
// rate control (a quick study pass for the statistics, then the budget spent by them), and for
// hardware encoders, which keep no statistics, a bitrate with a peak cap. A CPU encoder whose
// statistics turn out not to match its second pass falls back to that capped bitrate too.
//
// Every pass at a rate states its frame-rate mode, the same for all: left to the muxer, the
// study pass (null muxer, frames passed through) and the rate pass (MP4, gaps in time filled
// with repeated frames) would feed the encoder different frames from a clip with gaps in its
// timestamps, and the second pass would find statistics of another clip.

namespace quarnel::engine {

struct VideoFitPass {
    enum class Kind {
        Goal,  // the goal's constant quality, exactly as the goal encodes on its own
        Study, // a quick first pass at a rate, for statistics only: writes no file
        Rate,  // the budget's bitrate, by the statistics where there are any
    };
    Kind kind = Kind::Goal;
    int video_kbps = 0; // Study and Rate
    int audio_kbps = 128;
    // Where the statistics go: a path without extension in a folder of the job's own. Empty
    // for encoders that keep none, and for a CPU encoder's rate pass that does without them:
    // that pass runs once at a bitrate with a peak cap.
    QString stats_path;
};

// The frame-rate mode of every pass at a rate. "vfr" keeps each frame at its own time and only
// drops one that would share a time with the one before: with the same mode in both passes the
// encoder gets the same frames, and no frame is made up to fill a gap ("cfr" would repeat frames
// across it, "passthrough" would hand the encoder frames with equal times).
inline constexpr char FIT_FPS_MODE[] = "vfr";

// Whether the encoder keeps two-pass statistics (libx264 and libx265).
bool fit_uses_two_pass(const QString& encoder_id);

namespace detail {

// The encoder tokens of one pass, from "-c:v" on.
QStringList fit_encode_tokens(const EncodeOptions& opts, const VideoFitPass& pass);
// A value inside x265's "key=value:key=value" list, with its separators and escapes escaped
// so that a folder name with ':' or '\' stays one value.
QString x265_param_value(const QString& value);

} // namespace detail

// The samples encoded one after the other at the goal's quality without sound, into one file,
// to judge from its size whether the whole clip would fit as the goal makes it. Program path
// first. Throws FfmpegNotFoundError when no ffmpeg can be located.
QStringList build_video_sample_args(const QString& input_path, const QString& output_path,
                                    const EncodeOptions& opts, const QString& progress_file,
                                    const ClipSamples& samples);

// Program path first. Throws FfmpegNotFoundError when no ffmpeg can be located.
QStringList build_video_fit_args(const QString& input_path, const QString& output_path,
                                 const EncodeOptions& opts, const QString& progress_file,
                                 const VideoFitPass& pass, Os os = current_os());

} // namespace quarnel::engine
