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

double median_of(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// A sample's opening: its key frame and the frame after it, which still sharpens what the key
// frame left coarse (a screen's text comes out whole only there).
constexpr qsizetype VIDEO_OPENING_FRAMES = 2;
// A settled frame this many times the samples' median is a change of picture.
constexpr double CHANGE_FACTOR = 8.0;
// An opening above this many settled frames (most of a second of them) makes the openings the
// bulk of what the clip costs. Film, grain and pans stay far below (a key frame costs two to four
// of their frames, a GIF's first picture one or two); screens and slides are far above (30 to
// hundreds).
constexpr double DOMINANT_OPENING_FRAMES = 20.0;
// A GIF's new picture on a screen: the picture and the frames after it that redraw it finer.
constexpr qsizetype GIF_OPENING_FRAMES = 4;
// An opening at this share of the largest or above shows a new picture.
constexpr double NEW_PICTURE_SHARE = 0.5;

} // namespace

QList<qsizetype> sample_first_frames(const QList<CodedFrame>& frames, const SampleLayout& layout) {
    QList<qsizetype> firsts;
    if (frames.isEmpty()) {
        return firsts;
    }
    firsts << 0;
    const double t0 = frames.first().seconds;
    const double slack = 0.25 * layout.seconds_each;
    qsizetype at = 0;
    for (int i = 1; i < layout.count; ++i) {
        // A sample may come a frame short or long of its nominal length, so its start may move
        // off its nominal place by a frame or two: it is the largest frame near there, which a
        // whole new picture is.
        const double nominal = t0 + i * layout.seconds_each;
        while (at < frames.size() && frames.at(at).seconds < nominal - slack) {
            ++at;
        }
        qsizetype largest = -1;
        for (qsizetype k = at; k < frames.size() && frames.at(k).seconds <= nominal + slack; ++k) {
            if (largest < 0 || frames.at(k).bytes > frames.at(largest).bytes) {
                largest = k;
            }
        }
        if (largest > firsts.last()) {
            firsts << largest;
        }
    }
    return firsts;
}

namespace {

std::optional<VideoSampleSplit> split_samples(const QList<CodedFrame>& frames,
                                              const SampleLayout& layout, qsizetype opening_frames,
                                              bool without_changes) {
    const QList<qsizetype> firsts = sample_first_frames(frames, layout);
    QList<double> settled;
    QList<double> openings;
    for (qsizetype s = 0; s < firsts.size(); ++s) {
        const qsizetype end = s + 1 < firsts.size() ? firsts.at(s + 1) : frames.size();
        double opening = 0.0;
        for (qsizetype i = firsts.at(s); i < end; ++i) {
            const auto bytes = static_cast<double>(frames.at(i).bytes);
            if (i - firsts.at(s) < opening_frames) {
                opening += bytes;
            } else {
                settled << bytes;
            }
        }
        openings << opening;
    }
    if (settled.isEmpty()) {
        return std::nullopt;
    }
    if (without_changes) {
        const double limit = CHANGE_FACTOR * median_of(settled);
        settled.removeIf([limit](double bytes) { return bytes > limit; });
    }
    VideoSampleSplit split;
    split.settled_per_frame =
        std::accumulate(settled.begin(), settled.end(), 0.0) / static_cast<double>(settled.size());
    QList<double> above;
    for (const double opening : openings) {
        above << std::max(0.0,
                          opening - static_cast<double>(opening_frames) * split.settled_per_frame);
    }
    const double excess = std::accumulate(above.begin(), above.end(), 0.0);
    split.largest_opening_excess = *std::max_element(above.begin(), above.end());
    // A new picture costs about as much as any other; an opening on the picture the sample
    // before ended with costs a fraction of one.
    const int per_run = std::max(1, layout.count / std::max(1, layout.runs));
    double new_picture_excess = 0.0;
    int new_pictures = 0;
    double run_start_excess = 0.0;
    int run_starts = 0;
    double mid_run_excess = 0.0;
    int mid_run_pictures = 0;
    for (qsizetype s = 0; s < above.size(); ++s) {
        const double a = above.at(s);
        if (s % per_run == 0) {
            run_start_excess += a;
            ++run_starts;
        }
        if (a >= NEW_PICTURE_SHARE * split.largest_opening_excess) {
            new_picture_excess += a;
            ++new_pictures;
            if (s % per_run != 0) {
                mid_run_excess += a;
                ++mid_run_pictures;
            }
        }
    }
    split.opening_excess = excess / static_cast<double>(openings.size());
    split.new_picture_excess =
        new_pictures > 0 ? new_picture_excess / new_pictures : split.opening_excess;
    split.run_start_excess = run_starts > 0 ? run_start_excess / run_starts : split.opening_excess;
    split.mid_run_excess =
        mid_run_pictures > 0 ? mid_run_excess / mid_run_pictures : split.new_picture_excess;
    return split;
}

} // namespace

std::optional<VideoSampleSplit> split_video_samples(const QList<CodedFrame>& frames,
                                                    const SampleLayout& layout,
                                                    bool without_changes) {
    return split_samples(frames, layout, VIDEO_OPENING_FRAMES, without_changes);
}

std::optional<VideoSampleSplit> split_gif_samples(const QList<CodedFrame>& frames,
                                                  const SampleLayout& layout,
                                                  bool without_changes) {
    return split_samples(frames, layout, 1, without_changes);
}

bool openings_dominate(const VideoSampleSplit& split) {
    return split.largest_opening_excess > DOMINANT_OPENING_FRAMES * split.settled_per_frame;
}

double whole_video_bytes(const QList<CodedFrame>& frames, const SampleLayout& layout,
                         double clip_seconds, double fps, std::optional<int> picture_changes) {
    const double sampled = covered_seconds(frames, fps);
    if (frames.isEmpty() || sampled <= 0.0) {
        return 0.0;
    }
    const std::optional<VideoSampleSplit> split =
        split_video_samples(frames, layout, picture_changes.has_value());
    if (!split) {
        return static_cast<double>(bytes_of(frames)) * clip_seconds / sampled;
    }
    const double whole_frames = clip_seconds * fps;
    const double openings_after_start =
        std::floor(whole_frames / KEY_FRAME_INTERVAL) + picture_changes.value_or(0);
    if (picture_changes) {
        // Where the changes were counted, each opening of the whole is a new picture: the
        // clip's start costs what a run's start does, the others what a new picture in the
        // middle of a run does.
        return split->settled_per_frame * whole_frames + split->run_start_excess +
               openings_after_start * split->mid_run_excess;
    }
    // Otherwise the samples' openings, new pictures or not, are the measure of the whole's.
    return split->settled_per_frame * whole_frames +
           (1.0 + openings_after_start) * split->opening_excess;
}

double whole_gif_bytes(const QList<CodedFrame>& frames, qint64 file_bytes,
                       const SampleLayout& layout, double stretch_seconds, double fps,
                       std::optional<int> picture_changes) {
    const double frame_seconds = 1.0 / fps;
    const double sampled = covered_seconds(frames, fps);
    if (frames.isEmpty() || sampled <= 0.0) {
        return 0.0;
    }
    const qint64 in_frames = bytes_of(frames);
    const double outside = static_cast<double>(std::max<qint64>(0, file_bytes - in_frames));
    if (picture_changes) {
        // The GIF opens a new picture at its start and at each change: the picture and the few
        // frames after it, which still redraw what the source's own key frame left coarse.
        const std::optional<VideoSampleSplit> split =
            split_samples(frames, layout, GIF_OPENING_FRAMES, true);
        if (split) {
            return outside + split->settled_per_frame * stretch_seconds * fps +
                   (1.0 + *picture_changes) * split->new_picture_excess;
        }
    }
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
