#include "engine/video/video_job.h"

#include "engine/fit/video_fit_job.h"
#include "engine/jobs/launch.h"
#include "engine/jobs/pass.h"
#include "engine/jobs/steps.h"
#include "engine/media/path_utils.h"
#include "engine/tools/temp_file.h"
#include "engine/tools/tool_location.h"
#include "engine/video/video_command.h"

namespace quarnel::engine {

namespace {

void log_ffprobe_line(const detail::JobRun& run) {
    if (const std::optional<QString> ffprobe = detail::resolve_ffprobe_path()) {
        detail::job_log(run, detail::LogText::StartFfprobe, *ffprobe);
    } else {
        detail::job_log(run, detail::LogText::StartNoFfprobe);
    }
}

// The job's body; a failure before ffmpeg's start escapes it to the launcher's report.
void video_body(detail::JobRun& run, const QString& input_path, const QString& output_path,
                const EncodeOptions& opts, const detail::SizeMeasure& measure) {
    const JobCallbacks& callbacks = run.callbacks;
    if (!detail::passes_preflight(run, input_path)) {
        return;
    }
    detail::log_start_lines(run, input_path, output_path);
    log_ffprobe_line(run);
    detail::job_log(callbacks, detail::video_settings_line(output_path, opts, run.lang));
    for (const QString& note : detail::encoder_notes(opts.encoder_id, run.lang)) {
        detail::job_log(callbacks, note);
    }
    if (opts.goal_id == QLatin1String("fit")) {
        detail::video_fit_body(run, input_path, output_path, opts, measure);
        return;
    }
    detail::job_log(callbacks, detail::constant_quality_note(run.lang));

    const TempFile progress(QStringLiteral("kxprog_"), QStringLiteral(".txt"));
    PassPlan plan;
    plan.argv = build_ffmpeg_args(input_path, output_path, opts, progress.path());
    plan.input_path = input_path;
    plan.output_path = output_path;
    plan.success_line = detail::LogText::VideoDone;
    detail::job_log(run, detail::LogText::Encode,
                    detail::encode_params(opts).join(QLatin1Char(' ')));
    run_pass(plan, progress.path(), run);
}

} // namespace

namespace detail {

QString video_settings_line(const QString& output_path, const EncodeOptions& opts,
                            const QString& lang) {
    return log_line(LogText::VideoSettings, lang, goal_log_label(opts.goal_id, lang),
                    opts.encoder_id, opts.resolution_id, file_extension(output_path).toLower(),
                    profile_summary(opts.resolution_id, opts.goal_id, opts.encoder_id));
}

QStringList encoder_notes(const QString& encoder_id, const QString& lang) {
    if (uses_videotoolbox(encoder_id)) {
        return {log_text(LogText::NoteVtbEngine, lang), log_text(LogText::NoteVtbScale, lang),
                log_text(LogText::NoteVtbResize, lang)};
    }
    if (uses_nvenc(encoder_id)) {
        return {log_text(LogText::NoteNvenc, lang)};
    }
    return {log_text(LogText::NoteCpu, lang)};
}

QString constant_quality_note(const QString& lang, Os os) {
    const QString gpu = os == Os::MacOS ? QStringLiteral("VideoToolbox") : QStringLiteral("NVENC");
    return log_line(LogText::NoteConstantQuality, lang, gpu);
}

} // namespace detail

JobHandle run_ffmpeg_encode(const QString& input_path, const QString& output_path,
                            const EncodeOptions& opts, ProgressCallback on_progress,
                            DoneCallback on_done, LogCallback on_log, const QString& lang) {
    return detail::run_measured_encode(input_path, output_path, opts, std::move(on_progress),
                                       std::move(on_done), std::move(on_log), lang,
                                       detail::file_size_of);
}

namespace detail {

JobHandle run_measured_encode(const QString& input_path, const QString& output_path,
                              const EncodeOptions& opts, ProgressCallback on_progress,
                              DoneCallback on_done, LogCallback on_log, const QString& lang,
                              SizeMeasure measure) {
    return launch_job(std::move(on_progress), std::move(on_done), std::move(on_log), lang,
                      opts.encoder_id,
                      [input_path, output_path, opts, measure = std::move(measure)](JobRun& run) {
                          video_body(run, input_path, output_path, opts, measure);
                      });
}

} // namespace detail

} // namespace quarnel::engine
