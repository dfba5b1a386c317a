#include "engine/estimate/size_estimate.h"

#include "engine/estimate/estimate_commands.h"
#include "engine/estimate/frame_sizes.h"
#include "engine/estimate/picture_changes.h"
#include "engine/estimate/sample_model.h"
#include "engine/estimate/sample_places.h"
#include "engine/fit/clip_samples.h"
#include "engine/media/goals.h"
#include "engine/tools/child_process.h"
#include "engine/tools/engine_error.h"
#include "engine/tools/gifsicle_version.h"
#include "engine/tools/input_checks.h"
#include "engine/tools/temp_file.h"
#include "engine/tools/tool_location.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>

namespace quarnel::engine {

namespace {

using namespace std::chrono_literals;

// Video: four stretches of a second each, spread over the clip; a clip up to four seconds is
// its own sample. Stretches of 0.6 s cost 40 % less but read 4 to 10 % lower on film-like clips
// and pans (bench/size_estimate.cpp): a second is most of what the decoding and the encoder's
// settling cost.
constexpr int VIDEO_SAMPLE_COUNT = 4;
constexpr double VIDEO_SAMPLE_SECONDS = 1.0;
// GIF: as the fit samples a stretch: four stretches, a fifth of it, 2 to 6 seconds in all; a
// stretch up to four seconds is made whole, exactly as the job makes it.
constexpr int GIF_SAMPLE_COUNT = 4;
constexpr double GIF_SAMPLED_SHARE = 0.2;
constexpr double GIF_SAMPLED_MIN = 2.0;
constexpr double GIF_SAMPLED_MAX = 6.0;
constexpr double GIF_WHOLE_MAX_SECONDS = 4.0;
// What the container adds: its header and index, and a few bytes per frame of each stream.
constexpr double CONTAINER_FIXED_BYTES = 2000.0;
constexpr double CONTAINER_BYTES_PER_FRAME = 12.0;
// AAC codes 1024 samples a frame, at 48 kHz for most clips.
constexpr double AAC_FRAMES_PER_SECOND = 48000.0 / 1024.0;
constexpr double ASSUMED_FPS = 25.0;
// The key frames of a clip whose picture changes are counted lie at most this far apart on
// average; farther, a count between them would miss too much.
constexpr double KEY_FRAMES_SECONDS_APART_MAX = 4.0;
// How far from its place a sample may move to a key frame: cameras and phones key every one or
// two seconds, screen recorders every few.
constexpr double KEY_FRAME_REACH = 2.5;
// No run of an estimate should take this long; one that does is stuck.
constexpr std::chrono::milliseconds RUN_LIMIT = 10min;

// Runs a child to its end; its standard output when it succeeded.
std::optional<QString> run_to_end(const QStringList& argv, const StopToken& stop) {
    const detail::CapturedRun run = detail::run_captured(argv, RUN_LIMIT, stop);
    if (!run.started || run.stopped || run.timed_out || run.exit_code != 0) {
        return std::nullopt;
    }
    return run.standard_output;
}

// The facts given, or those a probe finds; nothing when the length is unknown.
std::optional<ClipFacts> facts_for(const QString& input, const std::optional<ClipFacts>& given,
                                   const StopToken& stop) {
    ClipFacts facts = given ? *given : probe_clip_facts(input, stop);
    if (stop.stop_requested() || !facts.seconds || !plausible_duration(*facts.seconds)) {
        return std::nullopt;
    }
    return facts;
}

// A folder of the estimate's own for what it writes on the way.
std::optional<QTemporaryDir> scratch_folder() {
    const std::optional<QString> folder = detail::temp_folder();
    if (!folder) {
        return std::nullopt;
    }
    std::optional<QTemporaryDir> dir;
    dir.emplace(QDir(*folder).filePath(QStringLiteral("kxest_XXXXXX")));
    if (!dir->isValid()) {
        return std::nullopt;
    }
    return dir;
}

// Runs the body with the time it took; nothing when it gives nothing, stops or throws (no
// ffmpeg, no temporary folder). The body tells its early figure through the one it is handed,
// which stamps it with the time so far and keeps it back once a stop is requested.
std::optional<SizeEstimate>
timed(const StopToken& stop, const EarlyEstimate& early,
      const std::function<std::optional<SizeEstimate>(const EarlyEstimate&)>& body) {
    QElapsedTimer clock;
    clock.start();
    const EarlyEstimate tell_early = [&](const SizeEstimate& figure) {
        if (!early || stop.stop_requested()) {
            return;
        }
        SizeEstimate stamped = figure;
        stamped.took = std::chrono::milliseconds(clock.elapsed());
        early(stamped);
    };
    std::optional<SizeEstimate> estimate;
    try {
        estimate = body(tell_early);
    } catch (const EngineError&) {
        return std::nullopt;
    }
    if (!estimate || stop.stop_requested()) {
        return std::nullopt;
    }
    estimate->took = std::chrono::milliseconds(clock.elapsed());
    return estimate;
}

std::optional<SizeEstimate> measured(double bytes) {
    if (!std::isfinite(bytes) || bytes <= 0.0) {
        return std::nullopt;
    }
    return SizeEstimate{static_cast<qint64>(std::llround(bytes)), false, {}};
}

// How often the picture changes over the whole clip, from its key frames; nothing when they
// are too far apart to tell (a change between two of them counts once however many there were).
std::optional<int> picture_changes(const QString& input, double from, double seconds,
                                   const StopToken& stop) {
    std::optional<QTemporaryDir> scratch_dir = scratch_folder();
    if (!scratch_dir) {
        return std::nullopt;
    }
    const QString thumbnails = QDir(scratch_dir->path()).filePath(QStringLiteral("keys.gray"));
    if (!run_to_end(detail::build_key_frame_scan_args(input, thumbnails, from, seconds), stop)) {
        return std::nullopt;
    }
    QFile file(thumbnails);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const detail::KeyFrameChanges found = detail::key_frame_changes(file.readAll());
    if (found.key_frames < 2 || found.key_frames < seconds / KEY_FRAMES_SECONDS_APART_MAX) {
        return std::nullopt;
    }
    return found.changes;
}

// The samples moved to the key frames nearest their places, of those from `from` to `to`
// seconds; where they were when the key frames cannot be listed.
ClipSamples at_key_frames(const QString& input, const ClipSamples& samples, double from, double to,
                          const StopToken& stop) {
    const std::optional<QString> ffprobe = detail::resolve_ffprobe_path();
    if (!ffprobe) {
        return samples;
    }
    const std::optional<QString> listing = run_to_end(
        QStringList{*ffprobe} + detail::key_frames_near_args(input, samples, KEY_FRAME_REACH),
        stop);
    if (!listing) {
        return samples;
    }
    QList<detail::CodedFrame> packets = detail::frames_from_probe_csv(*listing);
    packets.removeIf(
        [&](const detail::CodedFrame& p) { return p.seconds < from || p.seconds > to; });
    return detail::samples_at_key_frames(samples, packets);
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

// The samples coded with the job's settings, frame by frame; nothing when FFmpeg fails or stops.
std::optional<QList<detail::CodedFrame>> coded_samples(const QString& input,
                                                       const EncodeOptions& opts,
                                                       const ClipSamples& samples,
                                                       const StopToken& stop) {
    const std::optional<QString> listing =
        run_to_end(detail::build_video_estimate_args(input, opts, samples), stop);
    if (!listing) {
        return std::nullopt;
    }
    return detail::frames_from_framecrc(*listing);
}

// The whole video worked out from its samples' coded frames. Where the openings outweigh all
// else, the samples say little of how often the picture changes: the key frames of the whole
// clip do, counted once for all the figures of one estimate.
class VideoFigures {
public:
    VideoFigures(const QString& input, const EncodeOptions& opts, const ClipFacts& facts,
                 const StopToken& stop)
        : input_(input), opts_(opts), facts_(facts), stop_(stop) {}

    // `sampled`: whether the frames are samples of the clip rather than all of it.
    std::optional<SizeEstimate> figure(const QList<detail::CodedFrame>& frames,
                                       const detail::SampleLayout& layout, bool sampled) {
        const double seconds = *facts_.seconds;
        std::optional<int> changes;
        const std::optional<detail::VideoSampleSplit> split =
            detail::split_video_samples(frames, layout, false);
        if (sampled && split && detail::openings_dominate(*split)) {
            if (!changes_looked_at_) {
                changes_ = picture_changes(input_, 0.0, seconds, stop_);
                changes_looked_at_ = true;
            }
            if (stop_.stop_requested()) {
                return std::nullopt;
            }
            changes = changes_;
        }
        const double fps = facts_.fps.value_or(ASSUMED_FPS);
        const double video = detail::whole_video_bytes(frames, layout, seconds, fps, changes);
        if (video <= 0.0) {
            return std::nullopt;
        }
        double frames_muxed = seconds * fps;
        double audio = 0.0;
        if (facts_.has_audio) {
            audio = opts_.audio_kbps * 1000.0 / 8.0 * seconds;
            frames_muxed += seconds * AAC_FRAMES_PER_SECOND;
        }
        return measured(video + audio + CONTAINER_FIXED_BYTES +
                        CONTAINER_BYTES_PER_FRAME * frames_muxed);
    }

private:
    const QString& input_;
    const EncodeOptions& opts_;
    const ClipFacts& facts_;
    const StopToken& stop_;
    std::optional<int> changes_;
    bool changes_looked_at_ = false;
};

std::optional<SizeEstimate> estimate_video(const QString& input, const EncodeOptions& opts,
                                           const ClipFacts& facts, const StopToken& stop,
                                           const EarlyEstimate& tell_early) {
    const double seconds = *facts.seconds;
    VideoFigures figures(input, opts, facts, stop);
    if (seconds <= VIDEO_SAMPLE_COUNT * VIDEO_SAMPLE_SECONDS) {
        const std::optional<QList<detail::CodedFrame>> frames =
            coded_samples(input, opts, spread_samples(0.0, seconds, 1, seconds), stop);
        return frames ? figures.figure(*frames, detail::SampleLayout{1, seconds}, false)
                      : std::nullopt;
    }
    const ClipSamples samples =
        at_key_frames(input, spread_samples(0.0, seconds, VIDEO_SAMPLE_COUNT, VIDEO_SAMPLE_SECONDS),
                      0.0, seconds, stop);
    if (stop.stop_requested()) {
        return std::nullopt;
    }
    // The two middle samples first, for a figure in half the time; then the first and the last,
    // and the answer from all four. Each sample is coded once. The middle two came nearer the
    // whole on the benchmark's clips than the two ends or every other sample did, and they are
    // where a film's opening titles and closing credits are not.
    const ClipSamples first = ends_or_middle(samples, false);
    const std::optional<QList<detail::CodedFrame>> first_frames =
        coded_samples(input, opts, first, stop);
    if (!first_frames) {
        return std::nullopt;
    }
    const auto layout_of = [&](const ClipSamples& s, int runs) {
        return detail::SampleLayout{static_cast<int>(s.starts.size()), s.seconds_each, runs};
    };
    if (const std::optional<SizeEstimate> early =
            figures.figure(*first_frames, layout_of(first, 1), true)) {
        tell_early(*early);
    }
    const std::optional<QList<detail::CodedFrame>> then_frames =
        coded_samples(input, opts, ends_or_middle(samples, true), stop);
    if (!then_frames) {
        return std::nullopt;
    }
    return figures.figure(detail::frames_one_after_other(*first_frames, *then_frames),
                          layout_of(samples, 2), true);
}

// The palette route the job would take for a goal that chooses one: the same look at the
// stretch's beginning, of the clip itself (not of the samples, whose joins would read as motion).
// Shared for the goals that never choose; nothing when the look fails or is stopped.
std::optional<GifPaletteRoute> gif_route(const QString& input, const GifOptions& opts,
                                         const QDir& scratch, const StopToken& stop) {
    if (!detail::gif_goal_settings(opts.goal_id).palette_per_frame_in_motion) {
        return GifPaletteRoute::Shared;
    }
    const QString report = scratch.filePath(QStringLiteral("motion.txt"));
    const QString progress = scratch.filePath(QStringLiteral("motion-progress.txt"));
    if (!run_to_end(build_gif_motion_args(input, report, opts, progress), stop)) {
        return std::nullopt;
    }
    QFile file(report);
    return detail::gif_route_from_motion_report(
        file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString());
}

// The GIF passes of the job over `source` into `gif` on `route`, the optimiser's pass included
// with what its version needs; false when one fails or is stopped.
bool make_gif(const QString& source, const QString& gif, const GifOptions& opts,
              GifPaletteRoute route, const QDir& scratch, const StopToken& stop) {
    const QString progress = scratch.filePath(QStringLiteral("progress.txt"));
    QFile(progress).open(QIODevice::WriteOnly);
    const QString palette = scratch.filePath(QStringLiteral("palette.png"));
    const bool optimised = !detail::gif_goal_settings(opts.goal_id).optimiser_options.isEmpty();
    const QString mapped = optimised ? scratch.filePath(QStringLiteral("map.gif")) : gif;
    const bool made =
        route == GifPaletteRoute::PerFrame
            ? run_to_end(build_gif_single_run_args(source, mapped, opts, progress), stop)
                  .has_value()
            : run_to_end(build_gif_palette_args(source, palette, opts, progress), stop) &&
                  run_to_end(build_gif_map_args(source, palette, mapped, opts, progress), stop);
    if (!made || !optimised) {
        return made;
    }
    const std::optional<QString> gifsicle = gifsicle_exe();
    if (!gifsicle) {
        return false;
    }
    const std::optional<GifsicleVersion> version = gifsicle_version(*gifsicle, stop);
    const std::optional<QStringList> version_options =
        version ? gifsicle_lossy_options(*version) : std::nullopt;
    return version_options && run_to_end(build_gif_optimiser_args(*gifsicle, mapped, gif, opts,
                                                                  route, *version_options),
                                         stop)
                                  .has_value();
}

std::optional<SizeEstimate> estimate_gif(const QString& input, const GifOptions& opts,
                                         const ClipFacts& facts, const StopToken& stop) {
    const std::optional<double> stretch = gif_stretch_seconds(opts, facts.seconds);
    if (!stretch || *stretch <= 0.0) {
        return std::nullopt;
    }
    std::optional<QTemporaryDir> scratch_dir = scratch_folder();
    if (!scratch_dir) {
        return std::nullopt;
    }
    const QDir scratch(scratch_dir->path());
    const QString gif = scratch.filePath(QStringLiteral("sample.gif"));
    const std::optional<GifPaletteRoute> route = gif_route(input, opts, scratch, stop);
    if (!route) {
        return std::nullopt;
    }
    if (*stretch <= GIF_WHOLE_MAX_SECONDS) {
        // Short enough to make as the job would: the estimate is the GIF's own size.
        if (!make_gif(input, gif, opts, *route, scratch, stop)) {
            return std::nullopt;
        }
        return measured(static_cast<double>(QFileInfo(gif).size()));
    }
    const double start = gif_has_start(opts) ? opts.start_sec : 0.0;
    const double sampled =
        std::clamp(*stretch * GIF_SAMPLED_SHARE, GIF_SAMPLED_MIN, GIF_SAMPLED_MAX);
    const double each = sampled / GIF_SAMPLE_COUNT;
    const ClipSamples samples =
        at_key_frames(input, spread_samples(start, *stretch, GIF_SAMPLE_COUNT, each), start,
                      start + *stretch - each, stop);
    if (stop.stop_requested()) {
        return std::nullopt;
    }
    const QString frames_file = scratch.filePath(QStringLiteral("samples.mkv"));
    if (!run_to_end(
            detail::build_gif_estimate_sample_args(input, frames_file, opts, samples, *route),
            stop)) {
        return std::nullopt;
    }
    // The samples are already at the GIF's rate and width: the job's filters leave them so.
    GifOptions over_samples = opts;
    over_samples.start_sec = 0.0;
    over_samples.duration_sec = 0.0;
    if (!make_gif(frames_file, gif, over_samples, *route, scratch, stop)) {
        return std::nullopt;
    }
    const qint64 gif_bytes = QFileInfo(gif).size();
    const double fps = std::clamp(opts.fps, GIF_FPS_MIN, GIF_FPS_MAX);
    const std::optional<QString> ffprobe = detail::resolve_ffprobe_path();
    std::optional<QString> listing;
    if (ffprobe) {
        listing = run_to_end(QStringList{*ffprobe} + detail::gif_frame_list_args(gif), stop);
    }
    const QList<detail::CodedFrame> frames =
        listing ? detail::frames_from_probe_csv(*listing) : QList<detail::CodedFrame>{};
    if (frames.isEmpty()) {
        // Without the frames' sizes, the samples' rate alone.
        return measured(static_cast<double>(gif_bytes) * *stretch / samples.seconds());
    }
    const detail::SampleLayout layout{static_cast<int>(samples.starts.size()),
                                      samples.seconds_each};
    std::optional<int> changes;
    const std::optional<detail::VideoSampleSplit> split =
        detail::split_gif_samples(frames, layout, false);
    if (split && detail::openings_dominate(*split)) {
        changes = picture_changes(input, start, *stretch, stop);
        if (stop.stop_requested()) {
            return std::nullopt;
        }
    }
    return measured(detail::whole_gif_bytes(frames, gif_bytes, layout, *stretch, fps, changes));
}

} // namespace

std::optional<SizeEstimate> estimate_size(const QString& input, const EncodeOptions& opts,
                                          const std::optional<ClipFacts>& facts,
                                          const StopToken& stop, const EarlyEstimate& early) {
    return timed(stop, early, [&](const EarlyEstimate& tell_early) -> std::optional<SizeEstimate> {
        if (fits_under_a_size(opts.goal_id)) {
            // The fit keeps the result under the limit, and never above the clip's own size.
            const qint64 input_bytes = QFileInfo(input).size();
            if (!QFileInfo(input).isFile() || input_bytes <= 0) {
                return std::nullopt;
            }
            return SizeEstimate{std::min(opts.fit_limit_bytes, input_bytes), true, {}};
        }
        const std::optional<ClipFacts> known = facts_for(input, facts, stop);
        return known ? estimate_video(input, opts, *known, stop, tell_early) : std::nullopt;
    });
}

std::optional<SizeEstimate> estimate_size(const QString& input, const GifOptions& opts,
                                          const std::optional<ClipFacts>& facts,
                                          const StopToken& stop) {
    return timed(stop, {}, [&](const EarlyEstimate&) -> std::optional<SizeEstimate> {
        if (fits_under_a_size(opts.goal_id)) {
            if (!QFileInfo(input).isFile() || QFileInfo(input).size() <= 0) {
                return std::nullopt;
            }
            return SizeEstimate{opts.fit_limit_bytes, true, {}};
        }
        const std::optional<ClipFacts> known = facts_for(input, facts, stop);
        return known ? estimate_gif(input, opts, *known, stop) : std::nullopt;
    });
}

} // namespace quarnel::engine
