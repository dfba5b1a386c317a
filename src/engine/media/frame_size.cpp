#include "engine/media/frame_size.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace quarnel::engine {

std::optional<int> video_target_width(const QString& resolution_id) {
    if (resolution_id == QLatin1String("original")) {
        return std::nullopt;
    }
    if (resolution_id == QLatin1String("1080")) {
        return 1920;
    }
    if (resolution_id == QLatin1String("480")) {
        return 854;
    }
    if (resolution_id == QLatin1String("360")) {
        return 640;
    }
    return 1280;
}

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

FrameSize video_output_frame(const FrameSize& input, const QString& resolution_id) {
    const std::optional<int> width = video_target_width(resolution_id);
    return width ? scaled_to_width(input, *width) : input;
}

} // namespace quarnel::engine
