#pragma once

#include "engine/video/encoder_command.h"
#include "engine/video/video_command.h"

// The ffmpeg runs of a video fitted under a size are its plan's, at the rates the fit works out:
// the goal's constant quality, to keep what fits as the goal makes it; then, for encoders that
// keep statistics, two-pass rate control (a quick study pass, then the budget spent by them), and
// for hardware encoders, which keep none, a bitrate with a peak cap. An encoder whose statistics
// turn out not to match its second pass falls back to that capped bitrate too.
//
// Every pass at a rate states its frame-rate mode, the same for all: left to the muxer, the
// study pass (null muxer, frames passed through) and the rate pass (MP4, gaps in time filled
// with repeated frames) would feed the encoder different frames from a clip with gaps in its
// timestamps, and the second pass would find statistics of another clip.

namespace quarnel::engine {

// The frame-rate mode of every pass at a rate. "vfr" keeps each frame at its own time and only
// drops one that would share a time with the one before: with the same mode in both passes the
// encoder gets the same frames, and no frame is made up to fill a gap ("cfr" would repeat frames
// across it, "passthrough" would hand the encoder frames with equal times).
inline constexpr char FIT_FPS_MODE[] = "vfr";

// Whether the encoder keeps two-pass statistics.
inline bool fit_uses_two_pass(Encoder encoder) {
    return encoder_command(encoder).two_pass;
}

// A fit's pass at that rate: the study pass writes nothing, every pass at a rate states
// FIT_FPS_MODE.
VideoPass fit_pass(const RateControl& rate);

} // namespace quarnel::engine
