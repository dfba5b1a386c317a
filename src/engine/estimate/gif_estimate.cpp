#include "engine/estimate/estimate_runs.h"

#include "engine/estimate/estimate_commands.h"
#include "engine/estimate/frame_sizes.h"
#include "engine/estimate/sample_model.h"
#include "engine/gif/gif_command.h"
#include "engine/tools/gifsicle_version.h"
#include "engine/tools/tool_location.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

// A GIF's size from its plan's passes: a short stretch made whole, a longer one from samples of
// it made into a GIF as the job makes one.

namespace quarnel::engine::detail {

namespace {

// As the fit samples a stretch: four stretches, a fifth of it, 2 to 6 seconds in all; a stretch
// up to four seconds is made whole, exactly as the job makes it.
constexpr int GIF_SAMPLE_COUNT = 4;
constexpr double GIF_SAMPLED_SHARE = 0.2;
constexpr double GIF_SAMPLED_MIN = 2.0;
constexpr double GIF_SAMPLED_MAX = 6.0;
constexpr double GIF_WHOLE_MAX_SECONDS = 4.0;

// The palette route the job would take for a goal that chooses one: the same look at the
// stretch's beginning, of the clip itself (not of the samples, whose joins would read as motion).
// Shared for the goals that never choose; nothing when the look fails or is stopped.
std::optional<GifPaletteRoute> gif_route(const QString& input, const GifPlan& plan,
                                         const QDir& scratch, const StopToken& stop) {
    if (!plan.looks_first()) {
        return GifPaletteRoute::Shared;
    }
    const QString report = scratch.filePath(QStringLiteral("motion.txt"));
    const QString progress = scratch.filePath(QStringLiteral("motion-progress.txt"));
    if (!run_to_end(build_gif_motion_args(input, report, plan, progress), stop)) {
        return std::nullopt;
    }
    QFile file(report);
    return gif_route_from_motion_report(
        file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString());
}

// The optimiser as the job calls it; nothing when it is missing or cannot be steered.
std::optional<OptimiserCall> optimiser_call(const StopToken& stop) {
    const std::optional<QString> gifsicle = gifsicle_exe();
    if (!gifsicle) {
        return std::nullopt;
    }
    const std::optional<GifsicleVersion> version = gifsicle_version(*gifsicle, stop);
    const std::optional<QStringList> version_options =
        version ? gifsicle_lossy_options(*version) : std::nullopt;
    if (!version_options) {
        return std::nullopt;
    }
    return OptimiserCall{*gifsicle, *version_options};
}

// The plan's passes on `route` over `source` into `gif`; false when one fails or is stopped.
bool make_gif(const QString& source, const QString& gif, const GifPlan& plan, GifPaletteRoute route,
              const QDir& scratch, const StopToken& stop) {
    const QList<GifPass> passes = plan.passes(route);
    OptimiserCall optimiser;
    if (passes.contains(GifPass::Optimise)) {
        const std::optional<OptimiserCall> found = optimiser_call(stop);
        if (!found) {
            return false;
        }
        optimiser = *found;
    }
    const QString progress = scratch.filePath(QStringLiteral("progress.txt"));
    const GifPassFiles files{
        source, scratch.filePath(QStringLiteral("palette.png")),
        passes.contains(GifPass::Optimise) ? scratch.filePath(QStringLiteral("map.gif")) : gif, gif,
        progress};
    for (const GifPass pass : passes) {
        QFile(progress).open(QIODevice::WriteOnly);
        if (!run_to_end(gif_pass_args(plan, pass, route, files, optimiser), stop)) {
            return false;
        }
    }
    return true;
}

// The whole stretch's size from the samples' GIF.
std::optional<SizeEstimate> from_samples_gif(const QString& input, const GifPlan& plan,
                                             const QString& gif, const ClipSamples& samples,
                                             double start, double stretch, const StopToken& stop) {
    const qint64 gif_bytes = QFileInfo(gif).size();
    const double fps = std::clamp(plan.options.fps, GIF_FPS_MIN, GIF_FPS_MAX);
    const std::optional<QString> ffprobe = resolve_ffprobe_path();
    std::optional<QString> listing;
    if (ffprobe) {
        listing = run_to_end(QStringList{*ffprobe} + gif_frame_list_args(gif), stop);
    }
    const QList<CodedFrame> frames =
        listing ? frames_from_probe_csv(*listing) : QList<CodedFrame>{};
    if (frames.isEmpty()) {
        // Without the frames' sizes, the samples' rate alone.
        return measured(static_cast<double>(gif_bytes) * stretch / samples.seconds());
    }
    const SampleLayout layout{static_cast<int>(samples.starts.size()), samples.seconds_each};
    std::optional<int> changes;
    const std::optional<VideoSampleSplit> split = split_gif_samples(frames, layout, false);
    if (split && openings_dominate(*split)) {
        changes = picture_changes(input, start, stretch, plan.video_stream, stop);
        if (stop.stop_requested()) {
            return std::nullopt;
        }
    }
    return measured(whole_gif_bytes(frames, gif_bytes, layout, stretch, fps, changes));
}

} // namespace

std::optional<SizeEstimate> estimate_gif(const QString& input, const GifPlan& plan,
                                         const MediaFacts& facts, const StopToken& stop) {
    const GifOptions& opts = plan.options;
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
    const std::optional<GifPaletteRoute> route = gif_route(input, plan, scratch, stop);
    if (!route) {
        return std::nullopt;
    }
    if (*stretch <= GIF_WHOLE_MAX_SECONDS) {
        // Short enough to make as the job would: the estimate is the GIF's own size.
        if (!make_gif(input, gif, plan, *route, scratch, stop)) {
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
                      start + *stretch - each, plan.video_stream, stop);
    if (stop.stop_requested()) {
        return std::nullopt;
    }
    const QString frames_file = scratch.filePath(QStringLiteral("samples.mkv"));
    if (!run_to_end(build_gif_estimate_sample_args(input, frames_file, plan, samples, *route),
                    stop)) {
        return std::nullopt;
    }
    // The samples are already at the GIF's rate and width (the job's filters leave them so),
    // the stretch itself: the plan over them is the plan of their file's own stream, whole.
    GifPlan over_samples(opts);
    over_samples.options.start_sec = 0.0;
    over_samples.options.duration_sec = 0.0;
    if (!make_gif(frames_file, gif, over_samples, *route, scratch, stop)) {
        return std::nullopt;
    }
    return from_samples_gif(input, plan, gif, samples, start, *stretch, stop);
}

} // namespace quarnel::engine::detail
