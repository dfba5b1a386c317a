#pragma once

#include "engine/media/frame_size.h"
#include "engine/options/encoder.h"
#include "engine/options/resolution.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// How a video is to fit under a size limit: the bits the limit holds, shared between picture
// and sound, and the picture size those bits can carry. Worked out before any encode from the
// clip's length, frame and rate, so that a request that cannot be met is refused at once.

namespace quarnel::engine {

// The share of the limit a rate-controlled encode aims at: the container's own bytes and the
// rate control's error stay inside the rest.
inline constexpr double FIT_TARGET_SHARE = 0.96;
// Sound may take about a quarter of the budget; above that its bitrate comes down.
inline constexpr double FIT_AUDIO_SHARE_MAX = 0.25;
// The AAC bitrates sound may come down to, best first; the last is the floor.
inline constexpr int FIT_AUDIO_STEPS_KBPS[] = {96, 64, 48, 32};
// Bits per pixel per frame. Below the first, the picture looks starved at that size and a
// smaller one is chosen; below the second, even the smallest size cannot look acceptable.
inline constexpr double FIT_GOOD_BITS_PER_PIXEL = 0.05;
inline constexpr double FIT_LEAST_BITS_PER_PIXEL = 0.012;
// The rate assumed when the probe could not tell it.
inline constexpr double FIT_ASSUMED_FPS = 30.0;

struct VideoFitRequest {
    qint64 limit_bytes = 0;
    double seconds = 0.0;
    FrameSize frame; // the input's, as shown
    double fps = FIT_ASSUMED_FPS;
    bool has_audio = true;
    int audio_kbps = 128;                     // what the user chose
    std::optional<double> sound_ceiling_kbps; // the most the sound can cost, when known
    Resolution resolution = Resolution::P720; // what the user chose
    Encoder encoder = Encoder::CpuH264;
};

struct VideoFitBudget {
    // Whether any picture size can carry the budget; when not, the smallest limit that could.
    bool possible = true;
    qint64 smallest_limit_bytes = 0;
    // The resolution the user chose, but never one that enlarges the input.
    Resolution capped_resolution = Resolution::P720;
    // The resolution the bits can carry; below the capped one when the budget is thin.
    Resolution resolution = Resolution::P720;
    int audio_kbps = 0;           // the sound's target; 0 without sound
    double audio_cost_kbps = 0.0; // what the sound costs at that target
    int video_kbps = 0;
};

// The chosen resolution, or the original where it would leave the clip's picture as it is (a
// clip whose longer side is within the resolution's width).
Resolution resolution_within(Resolution resolution, const FrameSize& input);

VideoFitBudget video_fit_budget(const VideoFitRequest& request);

// The video bitrate for another try after an encode at `kbps` came out at `measured` bytes:
// scaled so that the picture's bytes land at the target share of the limit.
int next_video_kbps(int kbps, qint64 measured_bytes, qint64 limit_bytes, qint64 audio_bytes);

// "720p", "원본 크기" / "original size": a resolution as the notes name it.
QString fit_resolution_label(Resolution resolution, const QString& lang);

} // namespace quarnel::engine
