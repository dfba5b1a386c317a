#pragma once

#include "engine/media/tone_map.h"
#include "engine/options/video_options.h"
#include "engine/tools/media_facts.h"
#include "engine/video/hdr_signal.h"

#include <QString>

#include <optional>

// The one description of a video conversion, made from the user's options and what a probe found
// of the clip: the streams it takes, the picture's size and filter, the encoder with its quality
// cell, the sound and the container. The job runs it, the estimate codes samples of it, and the
// fit varies its rate and its frame (video_command.h renders it as command lines).

namespace quarnel::engine {

// How the result carries the picture's range: a standard-range source as it is tagged; a
// high-dynamic-range one tone-mapped to BT.709 for sharing, or kept as HDR when asked and the
// encoder can.
enum class DynamicRange { AsTagged, ToneMapped, KeptHdr };

struct VideoPlan {
    VideoPlan() = default;
    // The plan of the options alone, before a probe has told anything of the clip.
    VideoPlan(const EncodeOptions& chosen) : options(chosen) {}

    EncodeOptions options;
    // The file's main video and its sound, when a probe told them; without, ffmpeg picks its
    // own (the stream with the largest picture, which on a motion photo is the still).
    std::optional<StreamPick> streams;
    // The clip's picture as shown, when known.
    std::optional<FrameSize> input_frame;
    DynamicRange range = DynamicRange::AsTagged;
    ToneMap tone_map;            // ToneMapped
    std::optional<KeptHdr> kept; // KeptHdr

    // The result's picture: the resolution's, bounded when never enlarging; nothing while the
    // input's is unknown.
    std::optional<FrameSize> output_frame() const;
    // The same plan at another resolution, which bounds the picture's longer side as a run that
    // never enlarges does (a fit chooses its own frame, never larger than the clip's).
    VideoPlan at_resolution(Resolution resolution) const;
};

VideoPlan plan_video(const EncodeOptions& options,
                     const std::optional<MediaFacts>& facts = std::nullopt);

// What stops the options from keeping a clip's HDR: an encoder that does not write 10-bit HDR
// (only H.265 on the processor does), or a container without colour tags.
enum class HdrKeepBlock { Encoder, Container };
std::optional<HdrKeepBlock> hdr_keep_block(const EncodeOptions& options);
bool can_keep_hdr(const EncodeOptions& options);

} // namespace quarnel::engine
