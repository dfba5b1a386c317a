#pragma once

#include <QString>

#include <optional>

// The size of a video's picture, and the size a conversion gives it. Every scale the program
// asks of ffmpeg fixes the width and keeps the proportions, with an even height.

namespace quarnel::engine {

struct FrameSize {
    int width = 0;
    int height = 0;
    bool operator==(const FrameSize&) const = default;
};

// The width a video resolution id scales to; nothing for "original", which keeps the frame.
// Unknown ids scale like "720".
std::optional<int> video_target_width(const QString& resolution_id);

// The frame ffmpeg's "scale=<width>:-2" makes of the input: the height in proportion, rounded
// to the nearest even number (at least 2).
FrameSize scaled_to_width(const FrameSize& input, int width);

// The frame a video conversion at that resolution gives the input.
FrameSize video_output_frame(const FrameSize& input, const QString& resolution_id);

} // namespace quarnel::engine
