#include "engine/media/frame_size.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace quarnel::engine {

FrameSize scaled_to_width(const FrameSize& input, int width) {
    if (input.width <= 0 || input.height <= 0) {
        return {width, 0};
    }
    // As ffmpeg's scale filter does for -2: the proportional height in units of two, rounded
    // to the nearest.
    const double pairs = static_cast<double>(width) * input.height / (2.0 * input.width);
    const int height = std::max(2, static_cast<int>(std::llround(pairs)) * 2);
    return {width, height};
}

FrameSize scaled_to_height(const FrameSize& input, int height) {
    const FrameSize turned = scaled_to_width({input.height, input.width}, height);
    return {turned.height, turned.width};
}

FrameSize bounded_frame(const FrameSize& input, int longest) {
    if (input.width <= 0 || input.height <= 0) {
        return input;
    }
    // Even, as the picture's pixel format needs: ffmpeg's trunc(x/2)*2.
    const auto even = [](int side) { return std::max(2, side / 2 * 2); };
    if (input.width >= input.height) {
        return scaled_to_width(input, even(std::min(longest, input.width)));
    }
    return scaled_to_height(input, even(std::min(longest, input.height)));
}

FrameSize video_output_frame(const FrameSize& input, Resolution resolution, bool never_enlarge) {
    const std::optional<int> width = target_width(resolution);
    if (!width) {
        // The clip's own frame, an odd side cut to even as 4:2:0 needs.
        return {input.width / 2 * 2, input.height / 2 * 2};
    }
    return never_enlarge ? bounded_frame(input, *width) : scaled_to_width(input, *width);
}

} // namespace quarnel::engine
