/*
 * Runs the ffmpeg passes for a fit's trial GIFs and for the GIF of the whole stretch. A trial is
 * one command, while the whole GIF takes a palette pass and then a map pass, with WholeGifMaker
 * holding the palette and the options it was built at for later tries. Each pass writes its
 * progress to a temporary file that must outlive run_pass, and a false result goes straight up to
 * the caller.
 */
#include "engine/fit/gif_fit_passes.h"

#include "engine/jobs/pass.h"
#include "engine/media/path_utils.h"
#include "engine/tools/command_head.h"

#include <cmath>

namespace quarnel::engine::detail {

namespace {

// How far the width may move, as a share, for a palette to be kept.
constexpr double PALETTE_WIDTH_SLACK = 0.15;

// Not marked last, because the job goes on after the pass: the caller may still measure the GIF
// and make it again. Each caller sets effective_duration itself.
PassPlan ffmpeg_pass(const QString& input_path, const QStringList& argv, const QString& output,
                     double from, double to) {
    PassPlan plan;
    plan.argv = argv;
    plan.input_path = input_path;
    plan.output_path = output;
    plan.progress_from = from;
    plan.progress_to = to;
    plan.last = false;
    plan.announce_length = false;
    return plan;
}

} // namespace

QStringList build_gif_samples_gif_args(const QString& samples_path, const QString& output_path,
                                       const GifOptions& opts, const QString& progress_file) {
    QStringList args = ffmpeg_command_head(progress_file);
    // The split feeds the same filtered frames to the palette branch and to the mapping branch. A
    // loop count of 0 makes the GIF repeat without end.
    args << QStringLiteral("-i") << path_argument(samples_path) << QStringLiteral("-filter_complex")
         << QStringLiteral("[0:v]%1,split[frames][all];[all]%2[palette];[frames][palette]%3")
                .arg(gif_frames_filter(opts), gif_palette_filter(opts), gif_map_filter(opts))
         << QStringLiteral("-loop") << QStringLiteral("0") << path_argument(output_path);
    return args;
}

bool make_samples_gif(JobRun& run, const QString& samples_path, const QString& output_path,
                      const GifOptions& opts, double from, double to, double seconds) {
    const TempFile progress(QStringLiteral("kxgif_"), QStringLiteral(".txt"));
    PassPlan plan = ffmpeg_pass(
        samples_path, build_gif_samples_gif_args(samples_path, output_path, opts, progress.path()),
        output_path, from, to);
    // The length passed in is ignored: the samples file holds only the picked frames, and their
    // total is known beforehand.
    plan.effective_duration = [seconds](double) { return seconds; };
    run.log(LogText::Encode, plan.argv.mid(1).join(QLatin1Char(' ')));
    return run_pass(plan, progress.path(), run);
}

// A palette built at 480 px allows a move of 72 px, so it serves a width of 420 but not one of
// 400.
bool palette_serves(const GifOptions& built, const GifOptions& wanted) {
    const int built_width = gif_output_width(built);
    const int wanted_width = gif_output_width(wanted);
    return built.fps == wanted.fps && built.colors == wanted.colors && built.goal == wanted.goal &&
           built.start_sec == wanted.start_sec && built.duration_sec == wanted.duration_sec &&
           built_width > 0 &&
           std::abs(wanted_width - built_width) <= PALETTE_WIDTH_SLACK * built_width;
}

bool WholeGifMaker::make(JobRun& run, const QString& input, const QString& output,
                         const GifPlan& plan, const GifPassSpan& span) {
    const GifOptions& opts = plan.options;
    double map_from = span.from;
    // The comparison is with the options the palette was built at, not with the last try's, so
    // small width steps cannot add up: after 480 and 420, a try at 380 builds a new palette.
    if (!palette_ || !palette_serves(palette_opts_, opts)) {
        if (!make_palette(run, input, plan, span)) {
            return false;
        }
        // Without a palette pass the map pass covers the whole span; here the first part is
        // already used up.
        map_from = span.middle;
    }
    const TempFile progress(QStringLiteral("kxgif_"), QStringLiteral(".txt"));
    PassPlan pass = ffmpeg_pass(
        input, build_gif_map_args(input, palette_->path(), output, plan, progress.path()), output,
        map_from, span.to);
    pass.effective_duration = [opts](double d) { return gif_effective_duration(opts, d); };
    run.log(LogText::Encode, pass.argv.mid(1).join(QLatin1Char(' ')));
    return run_pass(pass, progress.path(), run);
}

bool WholeGifMaker::make_palette(JobRun& run, const QString& input, const GifPlan& plan,
                                 const GifPassSpan& span) {
    const GifOptions& opts = plan.options;
    palette_.reset();
    TempFile progress(QStringLiteral("kxgif_"), QStringLiteral(".txt"));
    palette_.emplace(QStringLiteral("kxgif_"), QStringLiteral(".png"));
    PassPlan pass =
        ffmpeg_pass(input, build_gif_palette_args(input, palette_->path(), plan, progress.path()),
                    palette_->path(), span.from, span.middle);
    pass.effective_duration = [opts](double d) { return gif_effective_duration(opts, d); };
    pass.announce_length = span.announce_length;
    run.log(LogText::Encode, pass.argv.mid(1).join(QLatin1Char(' ')));
    if (!run_pass(pass, progress.path(), run)) {
        // An incomplete palette must not be kept, or the next try could map its frames onto it.
        palette_.reset();
        return false;
    }
    // Recorded only on success, so that the options describe the palette actually held.
    palette_opts_ = opts;
    return true;
}

} // namespace quarnel::engine::detail
