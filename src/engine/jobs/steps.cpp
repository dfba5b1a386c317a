#include "engine/jobs/steps.h"

#include "engine/jobs/safe_call.h"
#include "engine/tools/engine_error.h"
#include "engine/tools/ffmpeg_errors.h"
#include "engine/tools/input_checks.h"
#include "engine/tools/tool_location.h"

#include <optional>

namespace quarnel::engine::detail {

QString stop_log_line(const QString& lang) {
    return log_text(LogText::Stopped, lang);
}

void job_log(const JobCallbacks& callbacks, const QString& line) {
    safe_call(callbacks.on_log, line);
}

bool settle_as_stopped(const JobCallbacks& callbacks) {
    return callbacks.control->settle();
}

void job_done(const JobRun& run, JobOutcome outcome) {
    const JobCallbacks& callbacks = run.callbacks;
    if (callbacks.control->reported()) {
        return;
    }
    if (settle_as_stopped(callbacks)) {
        outcome = JobOutcome::stopped();
    }
    if (outcome.was_stopped()) {
        job_log(callbacks, stop_log_line(run.lang));
    }
    if (callbacks.control->begin_report()) {
        safe_call(callbacks.on_done, outcome);
    }
}

void report_stop(const JobRun& run) {
    job_done(run, JobOutcome::stopped());
}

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

bool passes_preflight(const JobRun& run, const QString& input_path) {
    const JobCallbacks& callbacks = run.callbacks;
    const std::optional<QString> refusal =
        validate_input_for_encode(input_path, run.lang, callbacks.control->stop_token());
    if (!refusal && !callbacks.control->stop_requested()) {
        return true;
    }
    // A probe cut short by a stop may have refused the file for that reason alone.
    if (settle_as_stopped(callbacks)) {
        report_stop(run);
        return false;
    }
    job_log(run, LogText::CheckFailed, *refusal);
    job_done(run, JobOutcome::failed(*refusal));
    return false;
}

void log_start_lines(const JobRun& run, const QString& input_path, const QString& output_path) {
    job_log(run, LogText::StartInput, input_path);
    job_log(run, LogText::StartOutput, output_path);
    job_log(run, LogText::StartFfmpeg, ffmpeg_exe());
}

QString goal_log_label(const QString& goal_id, const QString& lang) {
    if (goal_id == QLatin1String("optimal")) {
        return log_text(LogText::GoalOptimal, lang);
    }
    if (goal_id == QLatin1String("fit")) {
        return log_text(LogText::GoalFit, lang);
    }
    return log_text(
        goal_id == QLatin1String("smallest") ? LogText::GoalSmallest : LogText::GoalQuality, lang);
}

} // namespace quarnel::engine::detail
