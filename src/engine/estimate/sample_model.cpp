#include "engine/estimate/sample_model.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace quarnel::engine::detail {

namespace {

qint64 bytes_of(const QList<CodedFrame>& frames) {
    return std::accumulate(frames.begin(), frames.end(), qint64{0},
                           [](qint64 sum, const CodedFrame& f) { return sum + f.bytes; });
}

// The seconds the frames cover: from the first's start to the last's end.
double covered_seconds(const QList<CodedFrame>& frames, double fps) {
    if (frames.isEmpty()) {
        return 0.0;
    }
    const double last = frames.last().duration > 0.0 ? frames.last().duration : 1.0 / fps;
    return frames.last().seconds - frames.first().seconds + last;
}

} // namespace

QList<qsizetype> sample_first_frames(const QList<CodedFrame>& frames, const SampleLayout& layout) {
    QList<qsizetype> firsts;
    if (frames.isEmpty()) {
        return firsts;
    }
    const double t0 = frames.first().seconds;
    qsizetype at = 0;
    for (int i = 0; i < layout.count; ++i) {
        // A frame's time may fall a little before the sample's nominal start.
        const double from = t0 + i * layout.seconds_each - 0.25 * layout.seconds_each;
        while (at < frames.size() && frames.at(at).seconds < from) {
            ++at;
        }
        if (at >= frames.size()) {
            break;
        }
        if (firsts.isEmpty() || firsts.last() != at) {
            firsts << at;
        }
    }
    return firsts;
}

double whole_video_bytes(const QList<CodedFrame>& frames, const SampleLayout& layout,
                         double clip_seconds, double fps) {
    const double sampled = covered_seconds(frames, fps);
    if (frames.isEmpty() || sampled <= 0.0) {
        return 0.0;
    }
    const double total = static_cast<double>(bytes_of(frames));
    // A sample's key frame stands where the whole clip has an ordinary frame; what it costs
    // above one comes back as often as the whole clip has key frames of its own.
    double inter_bytes = 0.0;
    int inter_count = 0;
    for (const CodedFrame& f : frames) {
        if (!f.key) {
            inter_bytes += static_cast<double>(f.bytes);
            ++inter_count;
        }
    }
    if (inter_count == 0) {
        return total * clip_seconds / sampled;
    }
    const double mean_inter = inter_bytes / inter_count;
    double excess = 0.0;
    int openings = 0;
    for (const qsizetype at : sample_first_frames(frames, layout)) {
        // The key frame may come a frame or two later than the first in presentation order.
        for (qsizetype i = at; i < std::min(at + 3, frames.size()); ++i) {
            if (frames.at(i).key) {
                excess += std::max(0.0, static_cast<double>(frames.at(i).bytes) - mean_inter);
                ++openings;
                break;
            }
        }
    }
    const double per_key = openings > 0 ? excess / openings : 0.0;
    const double whole_keys = 1.0 + std::floor(clip_seconds * fps / KEY_FRAME_INTERVAL);
    return (total - excess) * clip_seconds / sampled + whole_keys * per_key;
}

double whole_gif_bytes(const QList<CodedFrame>& frames, qint64 file_bytes,
                       const SampleLayout& layout, double stretch_seconds, double fps) {
    const double frame_seconds = 1.0 / fps;
    const double sampled = covered_seconds(frames, fps);
    if (frames.isEmpty() || sampled <= 0.0) {
        return 0.0;
    }
    const qint64 in_frames = bytes_of(frames);
    const double outside = static_cast<double>(std::max<qint64>(0, file_bytes - in_frames));
    const QList<qsizetype> firsts = sample_first_frames(frames, layout);
    // The GIF's first frame is whole, and so is each sample's: the whole GIF has one such frame,
    // the rest of it changes as the samples change between their own frames.
    double rest_bytes = 0.0;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        if (!firsts.contains(i)) {
            rest_bytes += static_cast<double>(frames.at(i).bytes);
        }
    }
    const double rest_seconds = sampled - static_cast<double>(firsts.size()) * frame_seconds;
    const double first = static_cast<double>(frames.first().bytes);
    if (rest_seconds <= 0.0) {
        return outside + static_cast<double>(in_frames) * stretch_seconds / sampled;
    }
    const double whole_rest = std::max(0.0, stretch_seconds - frame_seconds);
    return outside + first + rest_bytes / rest_seconds * whole_rest;
}

} // namespace quarnel::engine::detail
