#include "engine/estimate/estimate_runs.h"

#include "engine/estimate/frame_sizes.h"
#include "engine/estimate/sample_model.h"
#include "engine/video/video_command.h"

#include <numeric>

// A video's size from samples of its plan: four stretches of a second each, coded in two runs,
// the two middle ones first for an early figure.

namespace quarnel::engine::detail {

namespace {

// Video: four stretches of a second each, spread over the clip; a clip up to four seconds is
// its own sample. Stretches of 0.6 s cost 40 % less but read 4 to 10 % lower on film-like clips
// and pans (bench/size_estimate.cpp): a second is most of what the decoding and the encoder's
// settling cost.
constexpr int VIDEO_SAMPLE_COUNT = 4;
constexpr double VIDEO_SAMPLE_SECONDS = 1.0;
// What the container adds: its header and index, and a few bytes per frame of each stream.
constexpr double CONTAINER_FIXED_BYTES = 2000.0;
constexpr double CONTAINER_BYTES_PER_FRAME = 12.0;
// AAC codes 1024 samples a frame, at 48 kHz for most clips.
constexpr double AAC_FRAMES_PER_SECOND = 48000.0 / 1024.0;
constexpr double ASSUMED_FPS = 25.0;

std::optional<int> video_stream_of(const VideoPlan& plan) {
    return plan.streams ? plan.streams->video : std::nullopt;
}

// The first and the last sample (`ends` true), or those between them.
ClipSamples ends_or_middle(const ClipSamples& samples, bool ends) {
    ClipSamples part;
    part.seconds_each = samples.seconds_each;
    const qsizetype last = samples.starts.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        if ((i == 0 || i == last) == ends) {
            part.starts << samples.starts.at(i);
        }
    }
    return part;
}

// The samples coded as the plan codes the whole, frame by frame; nothing when FFmpeg fails or
// stops.
std::optional<QList<CodedFrame>> coded_samples(const QString& input, const VideoPlan& plan,
                                               const ClipSamples& samples, const StopToken& stop) {
    const std::optional<QString> listing =
        run_to_end(video_sample_args(plan, input, samples, SampleRun{}), stop);
    if (!listing) {
        return std::nullopt;
    }
    return frames_from_framecrc(*listing);
}

// The whole video worked out from its samples' coded frames. Where the openings outweigh all
// else, the samples say little of how often the picture changes: the key frames of the whole
// clip do, counted once for all the figures of one estimate.
class VideoFigures {
public:
    VideoFigures(const QString& input, const VideoPlan& plan, const MediaFacts& facts,
                 const StopToken& stop)
        : input_(input), plan_(plan), facts_(facts), stop_(stop) {}

    // `sampled`: whether the frames are samples of the clip rather than all of it.
    std::optional<SizeEstimate> figure(const QList<CodedFrame>& frames, const SampleLayout& layout,
                                       bool sampled) {
        const double seconds = *facts_.seconds;
        std::optional<int> changes;
        const std::optional<VideoSampleSplit> split = split_video_samples(frames, layout, false);
        if (sampled && split && openings_dominate(*split)) {
            if (!changes_looked_at_) {
                changes_ = picture_changes(input_, 0.0, seconds, video_stream_of(plan_), stop_);
                changes_looked_at_ = true;
            }
            if (stop_.stop_requested()) {
                return std::nullopt;
            }
            changes = changes_;
        }
        const double fps = facts_.average_fps.value_or(ASSUMED_FPS);
        // A clip that is its own sample has had every frame coded: counted, not modelled, which
        // a rate the container misstates would throw off.
        const double video =
            sampled ? whole_video_bytes(frames, layout, seconds, fps, changes)
                    : static_cast<double>(std::accumulate(
                          frames.begin(), frames.end(), qint64{0},
                          [](qint64 sum, const CodedFrame& frame) { return sum + frame.bytes; }));
        if (video <= 0.0) {
            return std::nullopt;
        }
        double frames_muxed = sampled ? seconds * fps : static_cast<double>(frames.size());
        double audio = 0.0;
        if (facts_.has_audio) {
            audio = facts_.sound_cost_kbps(plan_.options.audio_kbps) * 1000.0 / 8.0 * seconds;
            frames_muxed += seconds * AAC_FRAMES_PER_SECOND;
        }
        return measured(video + audio + CONTAINER_FIXED_BYTES +
                        CONTAINER_BYTES_PER_FRAME * frames_muxed);
    }

private:
    const QString& input_;
    const VideoPlan& plan_;
    const MediaFacts& facts_;
    const StopToken& stop_;
    std::optional<int> changes_;
    bool changes_looked_at_ = false;
};

} // namespace

std::optional<SizeEstimate> estimate_video(const QString& input, const VideoPlan& plan,
                                           const MediaFacts& facts, const StopToken& stop,
                                           const EarlyEstimate& tell_early) {
    const double seconds = *facts.seconds;
    VideoFigures figures(input, plan, facts, stop);
    if (seconds <= VIDEO_SAMPLE_COUNT * VIDEO_SAMPLE_SECONDS) {
        const std::optional<QList<CodedFrame>> frames =
            coded_samples(input, plan, spread_samples(0.0, seconds, 1, seconds), stop);
        return frames ? figures.figure(*frames, SampleLayout{1, seconds}, false) : std::nullopt;
    }
    const ClipSamples samples =
        at_key_frames(input, spread_samples(0.0, seconds, VIDEO_SAMPLE_COUNT, VIDEO_SAMPLE_SECONDS),
                      0.0, seconds, video_stream_of(plan), stop);
    if (stop.stop_requested()) {
        return std::nullopt;
    }
    // The two middle samples first, for a figure in half the time; then the first and the last,
    // and the answer from all four. Each sample is coded once. The middle two came nearer the
    // whole on the benchmark's clips than the two ends or every other sample did, and they are
    // where a film's opening titles and closing credits are not.
    const ClipSamples first = ends_or_middle(samples, false);
    const std::optional<QList<CodedFrame>> first_frames = coded_samples(input, plan, first, stop);
    if (!first_frames) {
        return std::nullopt;
    }
    const auto layout_of = [&](const ClipSamples& s, int runs) {
        return SampleLayout{static_cast<int>(s.starts.size()), s.seconds_each, runs};
    };
    if (const std::optional<SizeEstimate> early =
            figures.figure(*first_frames, layout_of(first, 1), true)) {
        tell_early(*early);
    }
    const std::optional<QList<CodedFrame>> then_frames =
        coded_samples(input, plan, ends_or_middle(samples, true), stop);
    if (!then_frames) {
        return std::nullopt;
    }
    return figures.figure(frames_one_after_other(*first_frames, *then_frames),
                          layout_of(samples, 2), true);
}

} // namespace quarnel::engine::detail
