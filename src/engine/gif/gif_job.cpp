#include "engine/gif/gif_job.h"

#include "engine/jobs/pass.h"
#include "engine/jobs/steps.h"
#include "engine/media/kept_metadata.h"
#include "engine/media/output_naming.h"
#include "engine/tools/ffmpeg_errors.h"
#include "engine/tools/gifsicle_version.h"
#include "engine/tools/temp_file.h"
#include "engine/tools/tool_location.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <optional>

namespace quarnel::engine {

namespace {

// How the bar is shared among the passes: the palette pass reads the stretch once and the map
// pass reads it again, at about the same speed.
constexpr double PALETTE_SHARE = 50.0;
// With the optimiser after them, each part is about its share of the processor time
// (bench/gif_quality.cpp, its clips at the defaults), so the bar moves at one pace through all of
// them and the time left holds: the look at the first seconds (about a tenth, with its count of
// skin tones), then ffmpeg, then the optimiser.
// On a still stretch gifsicle -O2 takes about half the time (a third to three fifths); in motion
// the palette per frame makes ffmpeg's part far longer and -O1 takes about a tenth.
constexpr double MOTION_SHARE = 10.0;
constexpr double STILL_MAP_SHARE = 55.0;
constexpr double MOVING_MAP_SHARE = 88.0;
// How many bytes of mapped GIF the optimiser gets through in a second (measured as above): -O2
// looks for transparency, -O1 does not. It reports no progress, so the bar follows this
// prediction.
constexpr double STILL_OPTIMISER_BYTES_PER_SECOND = 3'500'000.0;
constexpr double MOVING_OPTIMISER_BYTES_PER_SECOND = 7'000'000.0;
// Up to this share of its part the bar moves at the predicted pace; past it, it slows down
// smoothly and never reaches the end, for a GIF that takes longer than predicted.
constexpr double OPTIMISER_STEADY_SHARE = 0.8;

PassPlan gif_ffmpeg_pass(const QString& input_path, const GifOptions& opts) {
    PassPlan plan;
    plan.input_path = input_path;
    plan.success_line = detail::LogText::GifDone;
    plan.effective_duration = [opts](double d) { return detail::gif_effective_duration(opts, d); };
    return plan;
}

// The optimiser's share of its work after `elapsed` milliseconds on a GIF of `bytes`: the
// predicted pace up to OPTIMISER_STEADY_SHARE, then a tail with the same pace at its start that
// approaches the end without reaching it.
double optimiser_share(qint64 bytes, double bytes_per_second, qint64 elapsed) {
    const double expected_ms =
        std::max(1.0, static_cast<double>(bytes)) / bytes_per_second * 1000.0;
    const double steady = static_cast<double>(elapsed) / expected_ms;
    if (steady <= OPTIMISER_STEADY_SHARE) {
        return steady;
    }
    const double rest = 1.0 - OPTIMISER_STEADY_SHARE;
    return 1.0 - rest * std::exp(-(steady - OPTIMISER_STEADY_SHARE) / rest);
}

// The options that make the optimiser at `path` behave as the goal's figures were measured, after
// logging its version; nothing, with the job's failure reported, when its version cannot be
// steered, or with a stop reported.
std::optional<QStringList> optimiser_version_options(detail::JobRun& run, const QString& path) {
    const std::optional<GifsicleVersion> version = gifsicle_version(path, run.stop_token());
    if (run.stop_requested()) {
        run.report_stop();
        return std::nullopt;
    }
    run.log(detail::LogText::GifsicleVersion,
            version ? gifsicle_version_text(*version) : QStringLiteral("?"));
    std::optional<QStringList> options = version ? gifsicle_lossy_options(*version) : std::nullopt;
    if (!options) {
        const QString message = detail::t(QString(message_keys::GIFSICLE_UNSUPPORTED), run.lang());
        run.log(detail::LogText::Failed, message);
        run.done(JobOutcome::failed(message));
    }
    return options;
}

// The job's body. Everything after the preflight is the guarded block: a missing ffmpeg or a
// command line that cannot be built ends as the job's own unexpected failure.
void gif_body(detail::JobRun& run, const JobFiles& files, const GifOptions& opts) {
    if (!detail::open_gif_job(run, files, opts, detail::goal_log_label(opts.goal_id, run.lang()))) {
        return;
    }
    const detail::GifGoalSettings goal = detail::gif_goal_settings(opts.goal_id);
    if (goal.optimiser_options.isEmpty()) {
        detail::run_gif_passes(run, files.input, files.output, opts,
                               detail::GifPassSpan{0.0, PALETTE_SHARE, 100.0}, true);
        return;
    }
    const std::optional<QString> optimiser = gifsicle_exe();
    if (!optimiser) {
        const QString message = detail::t(QString(message_keys::GIFSICLE_MISSING), run.lang());
        run.log(detail::LogText::Failed, message);
        run.done(JobOutcome::failed(message));
        return;
    }
    const std::optional<QStringList> version_options = optimiser_version_options(run, *optimiser);
    if (!version_options) {
        return;
    }

    GifPaletteRoute route = GifPaletteRoute::Shared;
    double from = 0.0;
    if (goal.palette_per_frame_in_motion) {
        const std::optional<GifPaletteRoute> seen =
            detail::run_gif_motion_pass(run, files.input, opts, MOTION_SHARE);
        if (!seen) {
            return;
        }
        route = *seen;
        from = MOTION_SHARE;
    }

    // The mapped GIF is a step on the way, kept apart.
    const TempFile mapped(QStringLiteral("kxgif_"), QStringLiteral(".gif"));
    const bool moving = route == GifPaletteRoute::PerFrame;
    const double map_share = moving ? MOVING_MAP_SHARE : STILL_MAP_SHARE;
    const bool made =
        moving
            ? detail::run_gif_single_pass(run, files.input, mapped.path(), opts,
                                          detail::GifPassSpan{from, from, map_share}, false)
            : detail::run_gif_passes(run, files.input, mapped.path(), opts,
                                     detail::GifPassSpan{from, (from + map_share) / 2.0, map_share},
                                     false);
    if (!made) {
        return;
    }

    PassPlan optimise_pass;
    optimise_pass.argv = build_gif_optimiser_args(*optimiser, mapped.path(), files.output, opts,
                                                  route, *version_options);
    optimise_pass.tool = GIFSICLE_TOOL;
    optimise_pass.input_path = mapped.path();
    optimise_pass.output_path = files.output;
    optimise_pass.progress_from = map_share;
    optimise_pass.success_line = detail::LogText::GifDone;
    optimise_pass.announce_length = false;
    const qint64 mapped_bytes = QFileInfo(mapped.path()).size();
    const double pace =
        moving ? MOVING_OPTIMISER_BYTES_PER_SECOND : STILL_OPTIMISER_BYTES_PER_SECOND;
    optimise_pass.estimated_share = [mapped_bytes, pace](qint64 elapsed) {
        return optimiser_share(mapped_bytes, pace, elapsed);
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

std::optional<GifPaletteRoute> run_gif_motion_pass(JobRun& run, const QString& input_path,
                                                   const GifOptions& opts, double to) {
    const TempFile report(QStringLiteral("kxgif_"), QStringLiteral(".txt"));
    const TempFile progress(QStringLiteral("kxgif_"), QStringLiteral(".txt"));
    PassPlan pass = gif_ffmpeg_pass(input_path, opts);
    pass.argv = build_gif_motion_args(input_path, report.path(), opts, progress.path());
    pass.writes_output = false;
    pass.progress_to = to;
    pass.last = false;
    // The passes after it announce the stretch's length; this one reads only its beginning.
    pass.announce_length = false;
    pass.effective_duration = [opts](double d) {
        return std::min(gif_effective_duration(opts, d), GIF_MOTION_SAMPLE_SEC);
    };
    run.log(LogText::Encode, pass.argv.mid(1).join(QLatin1Char(' ')));
    if (!run_pass(pass, progress.path(), run)) {
        return std::nullopt;
    }
    QFile file(report.path());
    return gif_route_from_motion_report(
        file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString());
}

bool run_gif_single_pass(JobRun& run, const QString& input_path, const QString& output_path,
                         const GifOptions& opts, const GifPassSpan& span, bool last) {
    const TempFile progress(QStringLiteral("kxgif_"), QStringLiteral(".txt"));
    PassPlan pass = gif_ffmpeg_pass(input_path, opts);
    pass.argv = build_gif_single_run_args(input_path, output_path, opts, progress.path());
    pass.output_path = output_path;
    pass.progress_from = span.from;
    pass.progress_to = span.to;
    pass.last = last;
    pass.announce_length = span.announce_length;
    run.log(LogText::Encode, pass.argv.mid(1).join(QLatin1Char(' ')));
    return run_pass(pass, progress.path(), run);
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
