#pragma once

#include "engine/estimate/frame_sizes.h"

#include <QList>

#include <optional>

// From the coded frames of samples to the whole: what a stretch costs a frame once the encoder
// has settled, scaled to the clip's length, plus what each of the whole's openings costs above
// that. A sample's first frames (a video sample's key frame and the frame or two after it that
// sharpen it, a GIF sample's full picture) are such an opening: the whole has one where it
// starts, at its regular key frames and where the picture changes, not at every sample's start.

namespace quarnel::engine::detail {

// How the samples were laid one after the other.
struct SampleLayout {
    int count = 1;
    double seconds_each = 0.0;
    // The samples were coded in this many runs of as many samples each, one after the other:
    // each run's first sample opens on an encoder just started, as the whole clip opens once.
    int runs = 1;
};

// The encoders' distance between regular key frames (libx264's and libx265's keyint): a long
// clip gets one every this many frames besides those at cuts.
inline constexpr double KEY_FRAME_INTERVAL = 250.0;

// The index of each sample's first frame among the frames (one per sample that has frames).
QList<qsizetype> sample_first_frames(const QList<CodedFrame>& frames, const SampleLayout& layout);

// A video sample split into its opening and its settled frames.
struct VideoSampleSplit {
    double settled_per_frame = 0.0; // the mean settled frame
    double opening_excess = 0.0;    // a sample's opening above as many settled frames
    double largest_opening_excess = 0.0;
    // The mean of the openings that show a new picture (half the largest or more); on a
    // screen, a sample may open on the very picture the one before ended with, and cost little.
    double new_picture_excess = 0.0;
    // The same for the samples that open where a run starts: an encoder just started gives its
    // first picture more than one that comes in the middle of a run, as a change of picture does.
    double run_start_excess = 0.0;
    // And for the others, which open in the middle of a run; the new-picture mean when none of
    // them shows a new picture.
    double mid_run_excess = 0.0;
};

// `without_changes`: the settled frames leave out those far above their neighbours' (a change of
// picture inside a sample), for a caller that counts the clip's changes by other means.
std::optional<VideoSampleSplit> split_video_samples(const QList<CodedFrame>& frames,
                                                    const SampleLayout& layout,
                                                    bool without_changes);

// The same for a GIF's samples, whose opening is their first picture alone.
std::optional<VideoSampleSplit> split_gif_samples(const QList<CodedFrame>& frames,
                                                  const SampleLayout& layout, bool without_changes);

// Whether a sample's opening dwarfs the settled frames: a screen, slides, a still picture,
// where what the whole costs is mostly where its picture changes, which a second here and there
// rarely catches.
bool openings_dominate(const VideoSampleSplit& split);

// The video stream's bytes over `clip_seconds` at `fps`. `picture_changes`: how often the whole
// clip's picture changes, when it was counted (the settled rate then leaves the samples' own
// changes out); otherwise the samples' changes are taken as the rate of the whole's.
double whole_video_bytes(const QList<CodedFrame>& frames, const SampleLayout& layout,
                         double clip_seconds, double fps,
                         std::optional<int> picture_changes = std::nullopt);

// The GIF's bytes over `stretch_seconds` at `fps`; `file_bytes`: the sample GIF's size, whose
// bytes outside the frames (header, palette) the whole has once. `picture_changes` as for a
// video: each costs what a sample's first picture costs above its settled frames.
double whole_gif_bytes(const QList<CodedFrame>& frames, qint64 file_bytes,
                       const SampleLayout& layout, double stretch_seconds, double fps,
                       std::optional<int> picture_changes = std::nullopt);

} // namespace quarnel::engine::detail
