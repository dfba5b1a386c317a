#include "engine/jobs/steps.h"

#include "engine/tools/engine_error.h"
#include "engine/tools/ffmpeg_errors.h"
#include "engine/tools/input_checks.h"
#include "engine/tools/tool_location.h"

namespace quarnel::engine::detail {

QString unexpected_failure_message(const QString& lang, const QString& encoder_id) {
    return user_facing_encode_error(QString(), -1, lang, encoder_id);
}

QString failure_outcome_message(const std::exception& e, const QString& lang,
                                const QString& encoder_id) {
    if (dynamic_cast<const FfmpegNotFoundError*>(&e) != nullptr) {
        return t(message_keys::FFMPEG_MISSING, lang);
    }
    return unexpected_failure_message(lang, encoder_id);
}

QString describe_failure(const std::exception& e) {
    return QStringLiteral("%1('%2')").arg(failure_type_name(e), failure_message(e));
}

bool passes_preflight(JobRun& run, const QString& input_path,
                      const std::optional<MediaFacts>& probed) {
    // A video stream seen by a probe just now spares the question; anything else asks again.
    const std::optional<bool> video_seen =
        probed && probed->frame ? std::optional<bool>(true) : std::nullopt;
    const std::optional<QString> refusal =
        validate_input_for_encode(input_path, run.lang(), run.stop_token(), video_seen);
    if (!refusal && !run.stop_requested()) {
        return true;
    }
    // A probe cut short by a stop may have refused the file for that reason alone.
    if (run.settle_as_stopped()) {
        run.report_stop();
        return false;
    }
    run.log(LogText::CheckFailed, *refusal);
    run.done(JobOutcome::failed(*refusal));
    return false;
}

void log_start_lines(JobRun& run, const QString& input_path, const QString& output_path) {
    run.log(LogText::StartInput, input_path);
    run.log(LogText::StartOutput, output_path);
    run.log(LogText::StartFfmpeg, ffmpeg_exe());
}

QString goal_log_label(const QString& goal_id, const QString& lang) {
    if (goal_id == QLatin1String("optimal")) {
        return log_text(LogText::GoalOptimal, lang);
    }
    return log_text(
        goal_id == QLatin1String("smallest") ? LogText::GoalSmallest : LogText::GoalQuality, lang);
}

} // namespace quarnel::engine::detail
