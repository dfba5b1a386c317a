/*
 * Runs a planned video conversion as a job with a single ffmpeg pass. The constructor gives the
 * base class a closure over the files and the plan; when it is called, video_body goes through the
 * shared opening, logs the encoder's notes, renders the arguments and hands them to run_pass. The
 * opening and the text builders sit in the detail namespace, where other video jobs can call them
 * with a goal label of their own.
 */
#include "engine/video/video_job.h"

#include "engine/jobs/pass.h"
#include "engine/jobs/steps.h"
#include "engine/media/kept_metadata.h"
#include "engine/media/path_utils.h"
#include "engine/tools/temp_file.h"
#include "engine/tools/tool_location.h"
#include "engine/video/encoder_command.h"
#include "engine/video/video_command.h"

namespace quarnel::engine {

namespace {

// A missing ffprobe only changes the line logged; the job goes on either way.
void log_ffprobe_line(detail::JobRun& run) {
    if (const std::optional<QString> ffprobe = detail::resolve_ffprobe_path()) {
        run.log(detail::LogText::StartFfprobe, *ffprobe);
    } else {
        run.log(detail::LogText::StartNoFfprobe);
    }
}

// The job's body; a failure before ffmpeg's start escapes it to the job's report.
void video_body(detail::JobRun& run, const JobFiles& files, const VideoPlan& plan) {
    const EncodeOptions& opts = plan.options;
    // On false the opening has already ended the job, so the body leaves without a report of its
    // own.
    if (!detail::open_video_job(run, files, plan, detail::goal_log_label(opts.goal, run.lang()))) {
        return;
    }
    run.log(detail::encoder_notes(opts.encoder, run.lang()));
    run.log(detail::constant_quality_note(run.lang()));

    // The same path goes into ffmpeg's arguments and to run_pass, so both must name this one file.
    // The object is local and therefore outlives the pass.
    const TempFile progress(QStringLiteral("kxprog_"), QStringLiteral(".txt"));
    PassPlan pass;
    pass.argv = video_args(plan, files.input, files.output, progress.path());
    pass.input_path = files.input;
    pass.output_path = files.output;
    pass.success_line = detail::LogText::VideoDone;
    run.log(detail::LogText::Encode,
            encoder_tokens(opts.encoder, opts.resolution, opts.goal).join(QLatin1Char(' ')));
    run_pass(pass, progress.path(), run);
}

} // namespace

// The closure takes copies of the files and the plan because the caller's references need not live
// until the body runs.
VideoJob::VideoJob(const JobFiles& files, const VideoPlan& plan, const QString& lang,
                   QObject* parent)
    : Job(
          files, lang, video_failure_words(plan.options.encoder),
          [files, plan](detail::JobRun& run) { video_body(run, files, plan); }, parent) {}

namespace detail {

bool open_video_job(JobRun& run, const JobFiles& files, const VideoPlan& plan,
                    const QString& goal_label) {
    // The check comes before the log lines, so a job it turns down gets none of the start, stream
    // or settings lines.
    if (!passes_preflight(run, files.input, files.probed)) {
        return false;
    }
    log_start_lines(run, files.input, files.output);
    log_ffprobe_line(run);
    log_streams(run, files.probed, true);
    // The tone map is passed on only when the plan uses it; in the other ranges the field just
    // holds its defaults, which would describe a step that never happens.
    log_range(run, files.probed,
              plan.range == DynamicRange::ToneMapped ? std::optional(plan.tone_map) : std::nullopt);
    run.log(video_settings_line(files.output, plan.options, goal_label, run.lang()));
    run.log(kept_metadata_line(files.output, plan.options.keep_location, run.lang()));
    return true;
}

QString video_settings_line(const QString& output_path, const EncodeOptions& opts,
                            const QString& goal_label, const QString& lang) {
    return log_line(LogText::VideoSettings, lang, goal_label, id_of(opts.encoder),
                    id_of(opts.resolution), file_extension(output_path).toLower(),
                    encoder_summary(opts.encoder, opts.resolution, opts.goal));
}

// The processor's note stands after the switch, so a value that matches no case still returns a
// text.
QStringList encoder_notes(Encoder encoder, const QString& lang) {
    switch (family_of(encoder)) {
    case EncoderFamily::VideoToolbox:
        return {log_text(LogText::NoteVtbEngine, lang), log_text(LogText::NoteVtbScale, lang),
                log_text(LogText::NoteVtbResize, lang)};
    case EncoderFamily::Nvenc:
        return {log_text(LogText::NoteNvenc, lang)};
    case EncoderFamily::Processor:
        break;
    }
    return {log_text(LogText::NoteCpu, lang)};
}

QString constant_quality_note(const QString& lang, Os os) {
    const QString gpu = os == Os::MacOS ? QStringLiteral("VideoToolbox") : QStringLiteral("NVENC");
    return log_line(LogText::NoteConstantQuality, lang, gpu);
}

} // namespace detail

} // namespace quarnel::engine
