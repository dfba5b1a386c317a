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
    if (!detail::passes_preflight(callbacks, input_path, run.lang)) {
        return;
    }
    run.guarded = true;
    detail::log_start_lines(callbacks, input_path, output_path);
    for (const QString& line : detail::gif_settings_lines(opts)) {
        detail::job_log(callbacks, line);
    }
    const TempProgressFile progress(QStringLiteral("kxgif_"));
    FfmpegRunPlan plan;
    plan.argv = build_gif_ffmpeg_args(input_path, output_path, opts, progress.path());
    plan.input_path = input_path;
    plan.output_path = output_path;
    plan.success_line = QStringLiteral("[완료] GIF 생성 성공");
    plan.effective_duration = [opts](double d) { return detail::gif_effective_duration(opts, d); };
    detail::job_log(callbacks,
                    QStringLiteral("[인코딩] %1").arg(plan.argv.mid(1).join(QLatin1Char(' '))));
    run_ffmpeg_child(plan, progress.path(), run);
}

} // namespace

namespace detail {

QStringList gif_settings_lines(const GifOptions& opts) {
    const QString goal = goal_log_label(opts.goal_id);
    QStringList lines{QStringLiteral("[설정] 목표=%1 · 가로=%2px · fps=%3 · 색=%4")
                          .arg(goal)
                          .arg(gif_width_px(opts.width_id))
                          .arg(opts.fps)
                          .arg(opts.colors)};
    if (gif_has_start(opts)) {
        lines << QStringLiteral("[설정] 시작=%1s").arg(gif_seconds_arg(opts.start_sec));
    }
    lines << (gif_has_length(opts)
                  ? QStringLiteral("[설정] 길이=%1s").arg(gif_seconds_arg(opts.duration_sec))
                  : QStringLiteral("[설정] 길이=끝까지"));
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
