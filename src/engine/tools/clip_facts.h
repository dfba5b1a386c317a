#pragma once

#include "engine/media/frame_size.h"
#include "engine/tools/stop_token.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What fitting a clip under a size needs to know of it before the first encode: how long it
// runs, the picture's size and rate, and whether it has sound to share the budget with.

namespace quarnel::engine {

struct ClipFacts {
    std::optional<double> seconds;
    std::optional<FrameSize> frame; // as shown: a quarter turn swaps width and height
    std::optional<double> fps;
    bool has_audio = false;
};

// Asks ffprobe; facts it cannot give stay empty. A stop kills the probe and gives no facts.
ClipFacts probe_clip_facts(const QString& path, const StopToken& stop = StopToken());

namespace detail {

// The facts in ffprobe's JSON for format=duration and the streams' type, size, frame rate and
// rotation; the first video stream and the first audio stream count.
ClipFacts clip_facts_from_json(const QByteArray& json);

} // namespace detail

} // namespace quarnel::engine
