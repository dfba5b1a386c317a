/*
 * Turns the user's options and the probe's facts into a plan, and decides whether an HDR clip
 * stays HDR or is tone-mapped. Both plan_video and can_keep_hdr rest on hdr_keep_block, so a new
 * obstacle to HDR belongs there alone.
 */
#include "engine/video/video_plan.h"

#include "engine/video/encoder_command.h"

namespace quarnel::engine {

std::optional<FrameSize> VideoPlan::output_frame() const {
    if (!input_frame) {
        return std::nullopt;
    }
    return video_output_frame(*input_frame, options.resolution, options.never_enlarge);
}

VideoPlan VideoPlan::at_resolution(Resolution resolution) const {
    // Works on a copy: streams, range and tone map carry over, and this plan stays as it was.
    VideoPlan plan = *this;
    plan.options.resolution = resolution;
    plan.options.never_enlarge = true;
    return plan;
}

VideoPlan plan_video(const EncodeOptions& options, const std::optional<MediaFacts>& facts) {
    VideoPlan plan;
    plan.options = options;
    // With an empty stream list the pick stays unset, which leaves the choice to ffmpeg.
    if (facts && !facts->streams.isEmpty()) {
        plan.streams = facts->picked;
    }
    if (!facts) {
        return plan;
    }
    plan.input_frame = facts->frame;
    const ColourFacts colour = facts->colour();
    if (const std::optional<HdrTransfer> hdr = colour.hdr()) {
        if (options.keep_hdr && can_keep_hdr(options)) {
            plan.range = DynamicRange::KeptHdr;
            plan.kept = kept_hdr_of(*hdr, colour);
        } else {
            plan.range = DynamicRange::ToneMapped;
            plan.tone_map.peak_nits = colour.peak_nits();
        }
    }
    return plan;
}

std::optional<HdrKeepBlock> hdr_keep_block(const EncodeOptions& options) {
    // The encoder is tested first, so AVI with an encoder that cannot keep HDR reports Encoder,
    // not Container.
    if (!encoder_command(options.encoder).keeps_hdr) {
        return HdrKeepBlock::Encoder;
    }
    // AVI has no place for the colour tags a player needs to show HDR.
    if (options.format == OutputFormat::Avi) {
        return HdrKeepBlock::Container;
    }
    return std::nullopt;
}

bool can_keep_hdr(const EncodeOptions& options) {
    return !hdr_keep_block(options);
}

} // namespace quarnel::engine
