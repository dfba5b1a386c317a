/*
 * Runs one GIF conversion as a background job. run_gif_encode hands gif_body to launch_job, which
 * calls it on the job's thread; the body checks the input, logs the settings, builds the argument
 * list and leaves the child to run_ffmpeg_child. The callable holds copies of the paths and
 * options, because the caller's references may be gone by the time it runs.
 */
#include "engine/gif_job.h"

#include "engine/ffmpeg_run.h"
#include "engine/job_launch.h"
#include "engine/job_steps.h"
#include "engine/output_naming.h"
#include "engine/temp_progress_file.h"

#include <algorithm>

namespace quarnel::engine {

namespace {

// The job's body. Everything after the preflight is the guarded block: a missing ffmpeg or a
// command line that cannot be built ends as the job's own unexpected failure.
void gif_body(detail::JobRun& run, const QString& input_path, const QString& output_path,
              const GifOptions& opts) {
    const JobCallbacks& callbacks = run.callbacks;
    if (!detail::passes_preflight(run, input_path)) {
        return;
    }
    // Set before log_start_lines, which locates ffmpeg and may throw, so that this failure is
    // already logged as the job's own.
    run.guarded = true;
    detail::log_start_lines(run, input_path, output_path);
    for (const QString& line : detail::gif_settings_lines(opts, run.lang)) {
        detail::job_log(callbacks, line);
    }
    // Must stay alive until run_ffmpeg_child returns: the same path goes into the argument list
    // and to the run.
    const TempProgressFile progress(QStringLiteral("kxgif_"));
    FfmpegRunPlan plan;
    plan.argv = build_gif_ffmpeg_args(input_path, output_path, opts, progress.path());
    plan.input_path = input_path;
    plan.output_path = output_path;
    plan.success_line = detail::LogText::GifDone;
    plan.effective_duration = [opts](double d) { return detail::gif_effective_duration(opts, d); };
    // mid(1) leaves out the program path, which log_start_lines has already logged.
    detail::job_log(run, detail::LogText::Encode, plan.argv.mid(1).join(QLatin1Char(' ')));
    run_ffmpeg_child(plan, progress.path(), run);
}

} // namespace

namespace detail {

QStringList gif_settings_lines(const GifOptions& opts, const QString& lang) {
    QStringList lines{log_line(LogText::GifSettings, lang, goal_log_label(opts.goal_id, lang),
                               QString::number(gif_width_px(opts.width_id)),
                               QString::number(opts.fps), QString::number(opts.colors))};
    if (gif_has_start(opts)) {
        lines << log_line(LogText::GifStart, lang, gif_seconds_arg(opts.start_sec));
    }
    // A length line is written either way, while the start line is left out when no start is set.
    lines << (gif_has_length(opts)
                  ? log_line(LogText::GifLength, lang, gif_seconds_arg(opts.duration_sec))
                  : log_text(LogText::GifLengthToTheEnd, lang));
    return lines;
}

// The chosen length cannot exceed what remains after the start: with d = 12, start 10 and length
// 5, the result is min(5, 2) = 2. A start past the end, such as 15, gives 0 rather than a negative
// length.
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

JobHandle run_gif_encode(const QString& input_path, const QString& output_path,
                         const GifOptions& opts, ProgressCallback on_progress, DoneCallback on_done,
                         LogCallback on_log, const QString& lang) {
    // No encoder id: a GIF job never gets the hardware encoders' advice.
    return detail::launch_job(std::move(on_progress), std::move(on_done), std::move(on_log), lang,
                              QString(), [input_path, output_path, opts](detail::JobRun& run) {
                                  gif_body(run, input_path, output_path, opts);
                              });
}

} // namespace quarnel::engine
