#include "engine/gif/gif_job.h"

#include "engine/jobs/pass.h"
#include "engine/jobs/steps.h"
#include "engine/media/kept_metadata.h"
#include "engine/media/output_naming.h"
#include "engine/tools/ffmpeg_errors.h"
#include "engine/tools/temp_file.h"
#include "engine/tools/tool_location.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <optional>

namespace quarnel::engine {

namespace {

// How the bar is shared among the passes: the palette pass reads the stretch once and the map
// pass reads it again, at about the same speed; the optimiser takes longer than both.
constexpr double PALETTE_SHARE = 50.0;
constexpr double OPTIMISED_PALETTE_SHARE = 20.0;
constexpr double OPTIMISED_MAP_SHARE = 45.0;
// How many bytes of GIF the optimiser gets through in a second, for a bar that moves while it
// works (it reports no progress). A guess: the bar approaches its end and never reaches it.
constexpr double OPTIMISER_BYTES_PER_SECOND = 350'000.0;

PassPlan gif_ffmpeg_pass(const QString& input_path, const GifOptions& opts) {
    PassPlan plan;
    plan.input_path = input_path;
    plan.success_line = detail::LogText::GifDone;
    plan.effective_duration = [opts](double d) { return detail::gif_effective_duration(opts, d); };
    return plan;
}

// The optimiser's share of its work after `elapsed` milliseconds on a GIF of `bytes`.
double optimiser_share(qint64 bytes, qint64 elapsed) {
    const double expected_ms =
        std::max(1.0, static_cast<double>(bytes)) / OPTIMISER_BYTES_PER_SECOND * 1000.0;
    return 1.0 - std::exp(-static_cast<double>(elapsed) / expected_ms);
}

// The job's body. Everything after the preflight is the guarded block: a missing ffmpeg or a
// command line that cannot be built ends as the job's own unexpected failure.
void gif_body(detail::JobRun& run, const JobFiles& files, const GifOptions& opts) {
    if (!detail::open_gif_job(run, files, opts, detail::goal_log_label(opts.goal_id, run.lang()))) {
        return;
    }
    const bool optimised = !detail::gif_goal_settings(opts.goal_id).optimiser_options.isEmpty();
    std::optional<QString> optimiser;
    if (optimised) {
        optimiser = gifsicle_exe();
        if (!optimiser) {
            const QString message = detail::t(QString(message_keys::GIFSICLE_MISSING), run.lang());
            run.log(detail::LogText::Failed, message);
            run.done(JobOutcome::failed(message));
            return;
        }
    }

    // With an optimiser to come, the mapped GIF is a step on the way, kept apart.
    std::optional<TempFile> mapped;
    if (optimised) {
        mapped.emplace(QStringLiteral("kxgif_"), QStringLiteral(".gif"));
    }
    const detail::GifPassSpan span =
        optimised ? detail::GifPassSpan{0.0, OPTIMISED_PALETTE_SHARE, OPTIMISED_MAP_SHARE}
                  : detail::GifPassSpan{0.0, PALETTE_SHARE, 100.0};
    if (!detail::run_gif_passes(run, files.input, mapped ? mapped->path() : files.output, opts,
                                span, !optimised) ||
        !mapped) {
        return;
    }

    PassPlan optimise_pass;
    optimise_pass.argv = build_gif_optimiser_args(*optimiser, mapped->path(), files.output, opts);
    optimise_pass.tool = GIFSICLE_TOOL;
    optimise_pass.input_path = mapped->path();
    optimise_pass.output_path = files.output;
    optimise_pass.progress_from = OPTIMISED_MAP_SHARE;
    optimise_pass.success_line = detail::LogText::GifDone;
    optimise_pass.announce_length = false;
    const qint64 mapped_bytes = QFileInfo(mapped->path()).size();
    optimise_pass.estimated_share = [mapped_bytes](qint64 elapsed) {
        return optimiser_share(mapped_bytes, elapsed);
    };
    run.log(detail::LogText::Encode, optimise_pass.argv.join(QLatin1Char(' ')));
    run_pass(optimise_pass, QString(), run);
}

} // namespace

GifJob::GifJob(const JobFiles& files, const GifOptions& opts, const QString& lang, QObject* parent)
    // No encoder id: a GIF job never gets the hardware encoders' advice.
    : Job(
          files, lang, QString(),
          [files, opts](detail::JobRun& run) { gif_body(run, files, opts); }, parent) {}

namespace detail {

bool open_gif_job(JobRun& run, const JobFiles& files, const GifOptions& opts,
                  const QString& goal_label) {
    if (!passes_preflight(run, files.input, files.probed)) {
        return false;
    }
    run.enter_guard();
    log_start_lines(run, files.input, files.output);
    run.log(gif_settings_lines(opts, goal_label, run.lang()));
    run.log(kept_metadata_line(files.output, false, run.lang()));
    return true;
}

bool run_gif_passes(JobRun& run, const QString& input_path, const QString& output_path,
                    const GifOptions& opts, const GifPassSpan& span, bool last) {
    const TempFile palette(QStringLiteral("kxgif_"), QStringLiteral(".png"));
    const TempFile palette_progress(QStringLiteral("kxgif_"), QStringLiteral(".txt"));
    PassPlan palette_pass = gif_ffmpeg_pass(input_path, opts);
    palette_pass.argv =
        build_gif_palette_args(input_path, palette.path(), opts, palette_progress.path());
    palette_pass.output_path = palette.path();
    palette_pass.progress_from = span.from;
    palette_pass.progress_to = span.middle;
    palette_pass.last = false;
    palette_pass.announce_length = span.announce_length;
    run.log(LogText::Encode, palette_pass.argv.mid(1).join(QLatin1Char(' ')));
    if (!run_pass(palette_pass, palette_progress.path(), run)) {
        return false;
    }

    const TempFile map_progress(QStringLiteral("kxgif_"), QStringLiteral(".txt"));
    PassPlan map_pass = gif_ffmpeg_pass(input_path, opts);
    map_pass.output_path = output_path;
    map_pass.argv =
        build_gif_map_args(input_path, palette.path(), output_path, opts, map_progress.path());
    map_pass.progress_from = span.middle;
    map_pass.progress_to = span.to;
    map_pass.last = last;
    map_pass.announce_length = false;
    run.log(LogText::Encode, map_pass.argv.mid(1).join(QLatin1Char(' ')));
    return run_pass(map_pass, map_progress.path(), run);
}

QStringList gif_settings_lines(const GifOptions& opts, const QString& goal_label,
                               const QString& lang) {
    QStringList lines{log_line(LogText::GifSettings, lang, goal_label,
                               QString::number(gif_width_px(opts.width_id)),
                               QString::number(opts.fps), QString::number(opts.colors))};
    if (gif_has_start(opts)) {
        lines << log_line(LogText::GifStart, lang, gif_seconds_arg(opts.start_sec));
    }
    lines << (gif_has_length(opts)
                  ? log_line(LogText::GifLength, lang, gif_seconds_arg(opts.duration_sec))
                  : log_text(LogText::GifLengthToTheEnd, lang));
    return lines;
}

double gif_effective_duration(const GifOptions& opts, double d) {
    if (gif_has_length(opts)) {
        return std::min(opts.duration_sec, std::max(0.0, d - opts.start_sec));
    }
    if (gif_has_start(opts)) {
        return std::max(0.0, d - opts.start_sec);
    }
    return d;
}

} // namespace detail

} // namespace quarnel::engine
