#pragma once

#include "engine/fit/clip_samples.h"
#include "engine/gif/gif_command.h"
#include "engine/video/encode_profiles.h"

#include <QString>
#include <QStringList>

// The ffmpeg runs of an estimate. They take the job's own picture filter and encoder settings
// (video_command, gif_command), so a sample is coded as the whole clip would be.

namespace quarnel::engine::detail {

// The samples (each from the key frame at or before its start) one after the other through the
// video job's filter and encoder, without sound; every coded frame's size is listed on standard
// output ("framecrc") and nothing is written. Program path first. Throws FfmpegNotFoundError when
// no ffmpeg can be located.
QStringList build_video_estimate_args(const QString& input_path, const EncodeOptions& opts,
                                      const ClipSamples& samples);

// The samples' frames at the GIF's frame rate and width (the job's own frames filter on that
// route, its scaler included), kept whole (lossless) in one file, to be made into a GIF as the
// job makes one. Program path first.
QStringList build_gif_estimate_sample_args(const QString& input_path, const QString& output_path,
                                           const GifOptions& opts, const ClipSamples& samples,
                                           GifPaletteRoute route = GifPaletteRoute::Shared);

// Every key frame of the input's first video stream and no other, shrunk to a grey thumbnail
// (picture_changes.h), one after the other as raw bytes into `output_path`; only those of the
// `length` seconds from `from` on (from the key frame at or before it) when `length` is above 0.
// Program path first.
QStringList build_key_frame_scan_args(const QString& input_path, const QString& output_path,
                                      double from = 0.0, double length = 0.0);

// ffprobe's list of a file's first video stream's packets, for frames_from_probe_csv; after the
// program path.
QStringList packet_list_args(const QString& path);
QStringList gif_frame_list_args(const QString& gif_path);
// The same list, only within `reach` seconds either side of each sample's start (from the key
// frame before): where the key frames lie near the places the samples are meant for.
QStringList key_frames_near_args(const QString& input_path, const ClipSamples& samples,
                                 double reach);

} // namespace quarnel::engine::detail
