#pragma once

#include "engine/options/resolution.h"

#include <QString>

#include <optional>

// The size of a video's picture, and the size a conversion gives it. Every scale the program
// asks of ffmpeg keeps the proportions: it fixes the width with an even height, or, never
// enlarging, bounds the longer side and keeps both sides even.

namespace quarnel::engine {

struct FrameSize {
    int width = 0;
    int height = 0;
    bool operator==(const FrameSize&) const = default;
};

// The frame ffmpeg's "scale=<width>:-2" makes of the input: the height in proportion, rounded
// to the nearest even number (at least 2).
FrameSize scaled_to_width(const FrameSize& input, int width);

// The frame ffmpeg's "scale=-2:<height>" makes of the input: the width in proportion, rounded to
// the nearest even number (at least 2).
FrameSize scaled_to_height(const FrameSize& input, int height);

// The frame of a scale that never enlarges: the longer side at most `longest` (a landscape or
// square input bounded in width, a portrait one in height), made even, the other side in
// proportion. A smaller input keeps its size, made even.
FrameSize bounded_frame(const FrameSize& input, int longest);

// The frame a video conversion at that resolution gives the input. `never_enlarge`: the
// resolution's width bounds the longer side instead of fixing the width. The original keeps the
// input's frame, an odd side cut to even.
FrameSize video_output_frame(const FrameSize& input, Resolution resolution,
                             bool never_enlarge = false);

} // namespace quarnel::engine
