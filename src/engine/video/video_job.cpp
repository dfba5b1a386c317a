#include "engine/video/video_job.h"

#include "engine/jobs/pass.h"
#include "engine/jobs/steps.h"
#include "engine/media/kept_metadata.h"
#include "engine/media/path_utils.h"
#include "engine/tools/temp_file.h"
#include "engine/tools/tool_location.h"
#include "engine/video/video_command.h"

namespace quarnel::engine {

namespace {

void log_ffprobe_line(detail::JobRun& run) {
    if (const std::optional<QString> ffprobe = detail::resolve_ffprobe_path()) {
        run.log(detail::LogText::StartFfprobe, *ffprobe);
    } else {
        run.log(detail::LogText::StartNoFfprobe);
    }
}

// The job's body; a failure before ffmpeg's start escapes it to the job's report.
void video_body(detail::JobRun& run, const JobFiles& files, const EncodeOptions& opts) {
    if (!detail::open_video_job(run, files, opts,
                                detail::goal_log_label(opts.goal_id, run.lang()))) {
        return;
    }
    run.log(detail::encoder_notes(opts.encoder_id, run.lang()));
    run.log(detail::constant_quality_note(run.lang()));

    const TempFile progress(QStringLiteral("kxprog_"), QStringLiteral(".txt"));
    PassPlan plan;
    plan.argv = build_ffmpeg_args(files.input, files.output, opts, progress.path());
    plan.input_path = files.input;
    plan.output_path = files.output;
    plan.success_line = detail::LogText::VideoDone;
    run.log(detail::LogText::Encode, detail::encode_params(opts).join(QLatin1Char(' ')));
    run_pass(plan, progress.path(), run);
}

} // namespace

VideoJob::VideoJob(const JobFiles& files, const EncodeOptions& opts, const QString& lang,
                   QObject* parent)
    : Job(
          files, lang, opts.encoder_id,
          [files, opts](detail::JobRun& run) { video_body(run, files, opts); }, parent) {}

namespace detail {

bool open_video_job(JobRun& run, const JobFiles& files, const EncodeOptions& opts,
                    const QString& goal_label) {
    if (!passes_preflight(run, files.input, files.probed)) {
        return false;
    }
    log_start_lines(run, files.input, files.output);
    log_ffprobe_line(run);
    run.log(video_settings_line(files.output, opts, goal_label, run.lang()));
    run.log(kept_metadata_line(files.output, opts.keep_location, run.lang()));
    return true;
}

QString video_settings_line(const QString& output_path, const EncodeOptions& opts,
                            const QString& goal_label, const QString& lang) {
    return log_line(LogText::VideoSettings, lang, goal_label, opts.encoder_id, opts.resolution_id,
                    file_extension(output_path).toLower(),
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

} // namespace quarnel::engine
