#pragma once

#include "engine/estimate/frame_sizes.h"

#include <QList>

// From the coded frames of samples to the whole: what a stretch costs a second, scaled to the
// clip's length. Each sample begins with a frame the whole would not have there (a video
// sample's key frame, a GIF sample's full picture): those are taken out of the rate and counted
// as often as the whole would have them.

namespace quarnel::engine::detail {

// How the samples were laid one after the other.
struct SampleLayout {
    int count = 1;
    double seconds_each = 0.0;
};

// The encoders' distance between regular key frames (libx264's and libx265's keyint): a long
// clip gets one every this many frames besides those at cuts.
inline constexpr double KEY_FRAME_INTERVAL = 250.0;

// The index of each sample's first frame among the frames (one per sample that has frames).
QList<qsizetype> sample_first_frames(const QList<CodedFrame>& frames, const SampleLayout& layout);

// The video stream's bytes over `clip_seconds` at `fps`.
double whole_video_bytes(const QList<CodedFrame>& frames, const SampleLayout& layout,
                         double clip_seconds, double fps);

// The GIF's bytes over `stretch_seconds` at `fps`; `file_bytes`: the sample GIF's size, whose
// bytes outside the frames (header, palette) the whole has once.
double whole_gif_bytes(const QList<CodedFrame>& frames, qint64 file_bytes,
                       const SampleLayout& layout, double stretch_seconds, double fps);

} // namespace quarnel::engine::detail
