#pragma once

#include "engine/gif/gif_command.h"
#include "engine/media/clip_samples.h"

#include <QString>
#include <QStringList>

#include <optional>

// The runs of an estimate besides the video's samples (video_command.h): the GIF's samples, the
// key frames of the clip, and the packets' sizes. Each reads the plan's video stream, by its
// number in the file; the first video stream when none is given.

namespace quarnel::engine::detail {

// The samples' frames at the GIF's frame rate and width (the plan's own frames filter on that
// route, its scaler included), kept whole (lossless) in one file, to be made into a GIF as the
// job makes one. Program path first.
QStringList build_gif_estimate_sample_args(const QString& input_path, const QString& output_path,
                                           const GifPlan& plan, const ClipSamples& samples,
                                           GifPaletteRoute route = GifPaletteRoute::Shared);

// Every key frame of the video stream and no other, shrunk to a grey thumbnail
// (picture_changes.h), one after the other as raw bytes into `output_path`; only those of the
// `length` seconds from `from` on (from the key frame at or before it) when `length` is above 0.
// Program path first.
QStringList build_key_frame_scan_args(const QString& input_path, const QString& output_path,
                                      double from = 0.0, double length = 0.0,
                                      std::optional<int> video_stream = std::nullopt);

// ffprobe's list of the video stream's packets, for frames_from_probe_csv; after the program
// path.
QStringList packet_list_args(const QString& path, std::optional<int> video_stream = std::nullopt);
QStringList gif_frame_list_args(const QString& gif_path);
// The same list, only within `reach` seconds either side of each sample's start (from the key
// frame before): where the key frames lie near the places the samples are meant for.
QStringList key_frames_near_args(const QString& input_path, const ClipSamples& samples,
                                 double reach, std::optional<int> video_stream = std::nullopt);

} // namespace quarnel::engine::detail
