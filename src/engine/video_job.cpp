/*
 * Runs one ffmpeg encode as a launched job and writes its Korean log lines. run_ffmpeg_encode
 * gives launch_job the callbacks and a closure; the closure calls video_body, which checks the
 * input, logs the settings and notes, builds the arguments and starts ffmpeg through
 * run_ffmpeg_child. Encoder, resolution and goal are string ids here, and the text helpers in the
 * detail namespace choose their wording from them.
 */
#include "engine/video_job.h"

#include "engine/ffmpeg_run.h"
#include "engine/job_launch.h"
#include "engine/job_steps.h"
#include "engine/path_utils.h"
#include "engine/temp_progress_file.h"
#include "engine/tool_location.h"
#include "engine/video_command.h"

namespace quarnel::engine {

namespace {

const QString SEPARATOR = QStringLiteral(" · ");

// ffprobe is optional: without it the line says that the length is estimated from ffmpeg's
// Duration, and the job continues.
void log_ffprobe_line(const JobCallbacks& callbacks) {
    if (const std::optional<QString> ffprobe = detail::resolve_ffprobe_path()) {
        detail::job_log(callbacks, QStringLiteral("[시작] FFprobe(동봉, 선택): %1").arg(*ffprobe));
    } else {
        detail::job_log(
            callbacks,
            QStringLiteral("[시작] 동봉 ffprobe 없음 — 길이는 ffmpeg Duration으로 추정."));
    }
}

// The job's body; a failure before ffmpeg's start escapes it to the launcher's report.
void video_body(detail::JobRun& run, const QString& input_path, const QString& output_path,
                const EncodeOptions& opts) {
    const JobCallbacks& callbacks = run.callbacks;
    // Nothing is logged or created here before the check has passed; on failure the body simply
    // returns.
    if (!detail::passes_preflight(callbacks, input_path, run.lang)) {
        return;
    }
    detail::log_start_lines(callbacks, input_path, output_path);
    log_ffprobe_line(callbacks);
    detail::job_log(callbacks, detail::video_settings_line(output_path, opts));
    // Each note is a log entry of its own, so VideoToolbox adds three lines and the other encoders
    // one.
    for (const QString& note : detail::encoder_notes(opts.encoder_id)) {
        detail::job_log(callbacks, note);
    }
    detail::job_log(callbacks, detail::constant_quality_note());

    // Must stay in scope until run_ffmpeg_child returns: ffmpeg is told this path in its
    // arguments, and the runner gets the same path to follow.
    const TempProgressFile progress(QStringLiteral("kxprog_"));
    FfmpegRunPlan plan;
    plan.argv = build_ffmpeg_args(input_path, output_path, opts, progress.path());
    plan.input_path = input_path;
    plan.output_path = output_path;
    plan.success_line = QStringLiteral("[완료] 인코딩 성공");
    // Logs the encoder's parameters only, not the full command with its paths, and does so before
    // the run so that the line precedes whatever ffmpeg's run reports.
    detail::job_log(
        callbacks,
        QStringLiteral("[인코딩] %1").arg(detail::encode_params(opts).join(QLatin1Char(' '))));
    run_ffmpeg_child(plan, progress.path(), run);
}

} // namespace

namespace detail {

// The parts are joined in a fixed order: goal, encoder, resolution, output extension, profile
// summary. The extension is lowered, so "A.MP4" and "a.mp4" log the same output type.
QString video_settings_line(const QString& output_path, const EncodeOptions& opts) {
    const QStringList parts{QStringLiteral("[설정] 목표=%1").arg(goal_log_label(opts.goal_id)),
                            QStringLiteral("인코더=%1").arg(opts.encoder_id),
                            QStringLiteral("해상도=%1").arg(opts.resolution_id),
                            QStringLiteral("출력=%1").arg(file_extension(output_path).toLower()),
                            profile_summary(opts.resolution_id, opts.goal_id, opts.encoder_id)};
    return parts.join(SEPARATOR);
}

// The processor's note is the fallback: an id that neither test recognises gets it too.
QStringList encoder_notes(const QString& encoder_id) {
    if (uses_videotoolbox(encoder_id)) {
        return {
            QStringLiteral("[안내] VideoToolbox는 Apple 미디어 엔진(VTEncoderXPCService)을 "
                           "사용합니다. 활성 상태 모니터의 'GPU' 열이 0%여도 정상일 수 "
                           "있습니다."),
            QStringLiteral("[안내] HandBrake/Orvell 기준 VT -q:v 45–50=균형, 55–65=고품질. "
                           "재인코딩에는 CPU H.265(권장)가 더 작고 선명할 수 있습니다."),
            QStringLiteral("[안내] `-vf scale` 리사이즈는 CPU, 인코드만 VideoToolbox 하드웨어를 "
                           "사용합니다.")};
    }
    if (uses_nvenc(encoder_id)) {
        return {QStringLiteral("[안내] NVENC는 `-rc vbr -cq` 상수 품질(HandBrake NVENC 프리셋과 "
                               "동일 계열)입니다. 품질 모드에서 spatial/temporal AQ를 켭니다.")};
    }
    return {QStringLiteral("[안내] CPU libx264/libx265 CRF 모드(HandBrake Constant Quality). "
                           "해상도별 RF 표는 docs/ENCODING.md 참고.")};
}

// The system decides only the name put in for %1: the text ends in "H.265(CPU/VideoToolbox)" on
// macOS and "H.265(CPU/NVENC)" elsewhere. Taking it as a parameter lets a caller ask for either
// text on any machine.
QString constant_quality_note(Os os) {
    const QString gpu = os == Os::MacOS ? QStringLiteral("VideoToolbox") : QStringLiteral("NVENC");
    return QStringLiteral("[안내] 상수 품질(CRF/CQ/-q:v)만 사용합니다. 고정 비트레이트는 쓰지 "
                          "않습니다. 용량·화질 균형: '최적' + H.265(CPU/%1).")
        .arg(gpu);
}

} // namespace detail

// The callbacks are moved into the launcher, while the paths and options are copied into the
// closure, so the body does not depend on the caller's arguments still existing. The encoder id is
// also passed separately, outside the closure.
JobHandle run_ffmpeg_encode(const QString& input_path, const QString& output_path,
                            const EncodeOptions& opts, ProgressCallback on_progress,
                            DoneCallback on_done, LogCallback on_log, const QString& lang) {
    return detail::launch_job(std::move(on_progress), std::move(on_done), std::move(on_log), lang,
                              opts.encoder_id,
                              [input_path, output_path, opts](detail::JobRun& run) {
                                  video_body(run, input_path, output_path, opts);
                              });
}

} // namespace quarnel::engine
