#include "engine/video/video_plan.h"

namespace quarnel::engine {

std::optional<FrameSize> VideoPlan::output_frame() const {
    if (!input_frame) {
        return std::nullopt;
    }
    return video_output_frame(*input_frame, options.resolution, options.never_enlarge);
}

VideoPlan VideoPlan::at_resolution(Resolution resolution) const {
    VideoPlan plan = *this;
    plan.options.resolution = resolution;
    plan.options.never_enlarge = false;
    return plan;
}

VideoPlan plan_video(const EncodeOptions& options, const std::optional<MediaFacts>& facts) {
    VideoPlan plan;
    plan.options = options;
    if (facts && !facts->streams.isEmpty()) {
        plan.streams = facts->picked;
    }
    if (facts) {
        plan.input_frame = facts->frame;
    }
    return plan;
}

} // namespace quarnel::engine
