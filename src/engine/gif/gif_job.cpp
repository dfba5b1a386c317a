#include "engine/gif/gif_job.h"

#include "engine/jobs/pass.h"
#include "engine/jobs/steps.h"
#include "engine/media/kept_metadata.h"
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
// pass reads it again, at about the same speed, so each takes half of ffmpeg's part. With the
// optimiser after them, each part is about its share of the processor time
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

// The options that make the optimiser behave as the goal's figures were measured, after locating
// it; nothing, with the job's failure reported, when it is missing or its version cannot be
// steered, or with a stop reported.
std::optional<OptimiserCall> locate_optimiser(detail::JobRun& run) {
    const std::optional<QString> path = gifsicle_exe();
    if (!path) {
        const QString message = detail::t(QString(message_keys::GIFSICLE_MISSING), run.lang());
        run.log(detail::LogText::Failed, message);
        run.done(JobOutcome::failed(message));
        return std::nullopt;
    }
    const std::optional<QStringList> version_options = optimiser_version_options(run, *path);
    if (!version_options) {
        return std::nullopt;
    }
    return OptimiserCall{*path, *version_options};
}

// The optimiser's pass over the mapped GIF, the bar from `from` to the end, moving at the pace
// measured for the route while the optimiser says nothing.
PassPlan optimiser_pass(const QStringList& argv, const GifPassFiles& files, double from,
                        GifPaletteRoute route) {
    PassPlan pass;
    pass.argv = argv;
    pass.tool = GIFSICLE_TOOL;
    pass.input_path = files.mapped;
    pass.output_path = files.output;
    pass.progress_from = from;
    pass.success_line = detail::LogText::GifDone;
    pass.announce_length = false;
    const qint64 mapped_bytes = QFileInfo(files.mapped).size();
    const double pace = route == GifPaletteRoute::PerFrame ? MOVING_OPTIMISER_BYTES_PER_SECOND
                                                           : STILL_OPTIMISER_BYTES_PER_SECOND;
    pass.estimated_share = [mapped_bytes, pace](qint64 elapsed) {
        return optimiser_share(mapped_bytes, pace, elapsed);
    };
    return pass;
}

// Runs the route's passes, the bar from `from` to the end: ffmpeg's share, then the optimiser's
// when the route has one.
void run_route(detail::JobRun& run, const JobFiles& files, const GifPlan& plan,
               GifPaletteRoute route, double from, const OptimiserCall& optimiser) {
    const QList<GifPass> passes = plan.passes(route);
    const bool optimised = passes.contains(GifPass::Optimise);
    const double ffmpeg_end =
        !optimised ? 100.0
                   : (route == GifPaletteRoute::PerFrame ? MOVING_MAP_SHARE : STILL_MAP_SHARE);
    const double middle = (from + ffmpeg_end) / 2.0;
    // The palette, and the mapped GIF on its way to the optimiser, are steps kept apart.
    const TempFile palette(QStringLiteral("kxgif_"), QStringLiteral(".png"));
    std::optional<TempFile> mapped;
    if (optimised) {
        mapped.emplace(QStringLiteral("kxgif_"), QStringLiteral(".gif"));
    }
    GifPassFiles paths{files.input, palette.path(), mapped ? mapped->path() : files.output,
                       files.output, QString()};
    bool first_ffmpeg_pass = true;
    for (qsizetype i = 0; i < passes.size(); ++i) {
        const GifPass kind = passes.at(i);
        const TempFile progress(QStringLiteral("kxgif_"), QStringLiteral(".txt"));
        paths.progress = progress.path();
        const QStringList argv = gif_pass_args(plan, kind, route, paths, optimiser);
        PassPlan pass;
        if (kind == GifPass::Optimise) {
            pass = optimiser_pass(argv, paths, ffmpeg_end, route);
            run.log(detail::LogText::Encode, argv.join(QLatin1Char(' ')));
        } else {
            pass = detail::gif_ffmpeg_pass(files.input, plan.options);
            pass.argv = argv;
            pass.output_path = gif_pass_output(kind, paths);
            pass.progress_from = kind == GifPass::Map ? middle : from;
            pass.progress_to = kind == GifPass::Palette ? middle : ffmpeg_end;
            pass.announce_length = first_ffmpeg_pass;
            first_ffmpeg_pass = false;
            run.log(detail::LogText::Encode, argv.mid(1).join(QLatin1Char(' ')));
        }
        pass.last = i == passes.size() - 1;
        if (!run_pass(pass, progress.path(), run)) {
            return;
        }
    }
}

// The job's body. Everything after the preflight is the guarded block: a missing ffmpeg or a
// command line that cannot be built ends as the job's own unexpected failure.
void gif_body(detail::JobRun& run, const JobFiles& files, const GifPlan& plan) {
    if (!detail::open_gif_job(run, files, plan,
                              detail::goal_log_label(plan.options.goal, run.lang()))) {
        return;
    }
    OptimiserCall optimiser;
    if (plan.needs_optimiser()) {
        const std::optional<OptimiserCall> located = locate_optimiser(run);
        if (!located) {
            return;
        }
        optimiser = *located;
    }
    GifPaletteRoute route = GifPaletteRoute::Shared;
    double from = 0.0;
    if (plan.looks_first()) {
        const std::optional<GifRouteChoice> seen =
            detail::run_gif_motion_pass(run, files.input, plan, MOTION_SHARE);
        if (!seen) {
            return;
        }
        route = seen->route;
        from = MOTION_SHARE;
    }
    run_route(run, files, plan, route, from, optimiser);
}

} // namespace

GifJob::GifJob(const JobFiles& files, const GifPlan& plan, const QString& lang, QObject* parent)
    : Job(
          files, lang, FailureWords{},
          [files, plan](detail::JobRun& run) { gif_body(run, files, plan); }, parent) {}

namespace detail {

PassPlan gif_ffmpeg_pass(const QString& input_path, const GifOptions& opts) {
    PassPlan plan;
    plan.input_path = input_path;
    plan.success_line = LogText::GifDone;
    plan.effective_duration = [opts](double d) { return gif_effective_duration(opts, d); };
    return plan;
}

bool open_gif_job(JobRun& run, const JobFiles& files, const GifPlan& plan,
                  const QString& goal_label) {
    if (!passes_preflight(run, files.input, files.probed)) {
        return false;
    }
    run.enter_guard();
    log_start_lines(run, files.input, files.output);
    log_streams(run, files.probed, false);
    log_range(run, files.probed, plan.tone_map);
    run.log(gif_settings_lines(plan.options, goal_label, run.lang()));
    run.log(kept_metadata_line(files.output, false, run.lang()));
    return true;
}

std::optional<GifRouteChoice> run_gif_motion_pass(JobRun& run, const QString& input_path,
                                                  const GifPlan& plan, double to) {
    const TempFile report(QStringLiteral("kxgif_"), QStringLiteral(".txt"));
    const TempFile progress(QStringLiteral("kxgif_"), QStringLiteral(".txt"));
    const GifOptions& opts = plan.options;
    PassPlan pass = gif_ffmpeg_pass(input_path, opts);
    pass.argv = build_gif_motion_args(input_path, report.path(), plan, progress.path());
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
    const GifRouteChoice choice = gif_route_choice(
        file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString());
    run.log(gif_route_line(choice, run.lang()));
    return choice;
}

QString gif_route_line(const GifRouteChoice& choice, const QString& lang) {
    const auto percent = [](std::optional<double> value) {
        return value ? QString::number(*value, 'f', 1) : QStringLiteral("?");
    };
    LogText name = LogText::RouteShared;
    if (choice.route == GifPaletteRoute::PerFrame) {
        name = LogText::RoutePerFrame;
    } else if (choice.route == GifPaletteRoute::SharedSkinTones) {
        name = LogText::RouteSharedSkinTones;
    }
    return log_line(LogText::GifRoute, lang, log_text(name, lang), percent(choice.changed_percent),
                    percent(choice.skin_percent));
}

QStringList gif_settings_lines(const GifOptions& opts, const QString& goal_label,
                               const QString& lang) {
    QStringList lines{log_line(LogText::GifSettings, lang, goal_label,
                               QString::number(width_px(opts.width)), QString::number(opts.fps),
                               QString::number(opts.colors))};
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
