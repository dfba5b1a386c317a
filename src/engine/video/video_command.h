#pragma once

#include "common/os.h"
#include "engine/video/encode_profiles.h"

#include <QString>
#include <QStringList>

#include <optional>

// The complete ffmpeg argument list of one video conversion.

namespace quarnel::engine {

namespace detail {

// "scale={w}:-2:flags={flags},format=yuv420p", or no value for "original". `never_enlarge`:
// the width bounds the longer side instead ("scale=w='…':h='…':flags=…,format=yuv420p").
std::optional<QString> video_filter(const QString& resolution_id, const QString& goal_id,
                                    bool never_enlarge = false);
// The encoder tokens, from "-c:v" on.
QStringList encode_params(const EncodeOptions& opts);
bool uses_videotoolbox(const QString& encoder_id);
bool uses_nvenc(const QString& encoder_id);
// The value after "-hwaccel" for NVENC encoders: "cuda" on Windows, "auto" elsewhere.
QString nvenc_hwaccel(Os os = current_os());
// Whether the encoder writes HEVC.
bool encodes_hevc(const QString& encoder_id);
// "-f", "mp4" for an .m4v output (any letter case) with an HEVC encoder, else nothing: the m4v
// muxer takes only H.264, the MP4 muxer writes the same file layout with HEVC.
QStringList container_override(const QString& output_path, const QString& encoder_id);

// Where a video run's result goes.
struct VideoOutput {
    int audio_kbps = 128;
    bool discard = false; // nothing is written: the run only studies the picture
    // "-fps_mode" and this value when set; empty leaves the choice to the muxer, which differs
    // from one to another (the null muxer passes frames through, MP4 fills gaps in time).
    QString fps_mode;
};

// The whole argument list around the given encoder tokens (from "-c:v" on).
QStringList video_args(const QString& input_path, const QString& output_path,
                       const EncodeOptions& opts, const QString& progress_file,
                       const QStringList& encode_tokens, const VideoOutput& out,
                       Os os = current_os());

} // namespace detail

// "-movflags", "+faststart" for .mp4, .m4v and .mov outputs (any letter case), else nothing.
QStringList muxer_args(const QString& output_path);

// Program path first. Throws FfmpegNotFoundError when no ffmpeg can be located.
QStringList build_ffmpeg_args(const QString& input_path, const QString& output_path,
                              const EncodeOptions& opts, const QString& progress_file,
                              Os os = current_os());

} // namespace quarnel::engine
