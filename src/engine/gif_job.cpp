#include "engine/gif_job.h"

#include "engine/ffmpeg_run.h"
#include "engine/job_steps.h"
#include "engine/output_naming.h"
#include "engine/temp_progress_file.h"

#include <algorithm>

namespace quarnel::engine {

namespace {

// Everything after the preflight; any failure here ends as the exception report.
void gif_guarded_body(const QString& input_path, const QString& output_path, const GifOptions& opts,
                      const JobCallbacks& callbacks, const QString& lang) {
    detail::log_start_lines(callbacks, input_path, output_path);
    for (const QString& line : detail::gif_settings_lines(opts)) {
        detail::job_log(callbacks, line);
    }
    const TempProgressFile progress(QStringLiteral("kxgif_"));
    FfmpegRunPlan plan;
    plan.argv = build_gif_ffmpeg_args(input_path, output_path, opts, progress.path());
    plan.input_path = input_path;
    plan.output_path = output_path;
    plan.lang = lang;
    plan.success_line = QStringLiteral("[완료] GIF 생성 성공");
    plan.effective_duration = [opts](double d) { return detail::gif_effective_duration(opts, d); };
    detail::job_log(callbacks,
                    QStringLiteral("[인코딩] %1").arg(plan.argv.mid(1).join(QLatin1Char(' '))));
    run_ffmpeg_child(plan, progress.path(), callbacks);
}

void gif_worker(const QString& input_path, const QString& output_path, const GifOptions& opts,
                const JobCallbacks& callbacks, const QString& lang) {
    if (!detail::passes_preflight(callbacks, input_path, lang)) {
        return;
    }
    try {
        gif_guarded_body(input_path, output_path, opts, callbacks, lang);
    } catch (const std::exception& e) {
        detail::job_log(callbacks, QStringLiteral("[예외] %1").arg(detail::describe_failure(e)));
        detail::job_done(callbacks,
                         JobOutcome::failed(detail::failure_outcome_message(e, lang, QString())));
    }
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
        lines << QStringLiteral("[설정] 시작=%1s").arg(seconds_text(opts.start_sec));
    }
    lines << (gif_has_length(opts)
                  ? QStringLiteral("[설정] 길이=%1s").arg(seconds_text(opts.duration_sec))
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

void run_gif_job(const QString& input_path, const QString& output_path, const GifOptions& opts,
                 const JobCallbacks& callbacks, const QString& lang) {
    run_guarded(callbacks, lang, QString(),
                [&] { gif_worker(input_path, output_path, opts, callbacks, lang); });
}

} // namespace detail

JobHandle run_gif_encode(const QString& input_path, const QString& output_path,
                         const GifOptions& opts, ProgressCallback on_progress, DoneCallback on_done,
                         LogCallback on_log, const QString& lang) {
    return detail::launch_job(std::move(on_progress), std::move(on_done), std::move(on_log),
                              [input_path, output_path, opts, lang](const JobCallbacks& callbacks) {
                                  detail::run_gif_job(input_path, output_path, opts, callbacks,
                                                      lang);
                              });
}

} // namespace quarnel::engine
