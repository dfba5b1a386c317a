#include "engine/estimate/sample_places.h"

#include <algorithm>
#include <cmath>

namespace quarnel::engine::detail {

namespace {

// A seek lands on the key frame at or before its time: aimed a little past the key frame, it
// lands on that one whatever the rounding of the times on the way.
constexpr double PAST_KEY_FRAME = 0.001;

} // namespace

ClipSamples samples_at_key_frames(const ClipSamples& samples, const QList<CodedFrame>& packets) {
    QList<double> keys;
    for (const CodedFrame& packet : packets) {
        if (packet.key) {
            keys << packet.seconds;
        }
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    ClipSamples moved = samples;
    qsizetype next = 0; // the first key frame no sample has taken
    for (double& start : moved.starts) {
        qsizetype best = -1;
        for (qsizetype k = next; k < keys.size(); ++k) {
            if (best < 0 || std::abs(keys.at(k) - start) < std::abs(keys.at(best) - start)) {
                best = k;
            }
        }
        if (best < 0) {
            continue;
        }
        start = keys.at(best) + PAST_KEY_FRAME;
        next = best + 1;
    }
    return moved;
}

} // namespace quarnel::engine::detail
