/*
 * Holds the steps a job takes around its ffmpeg child, from the preflight and first log lines to
 * the completion report. Endings go through job_done, which settles the shared control first, so a
 * stop requested in time replaces whatever outcome was passed in. Failures are turned into log
 * text and a user-facing message by separate helpers.
 */
#include "engine/job_steps.h"

#include "engine/engine_error.h"
#include "engine/ffmpeg_errors.h"
#include "engine/input_checks.h"
#include "engine/safe_call.h"
#include "engine/tool_location.h"

#include <optional>

namespace quarnel::engine::detail {

QString stop_log_line() {
    return QStringLiteral("[중지] 사용자가 작업을 중지했습니다.");
}

void job_log(const JobCallbacks& callbacks, const QString& line) {
    safe_call(callbacks.on_log, line);
}

bool settle_as_stopped(const JobCallbacks& callbacks) {
    return callbacks.control->settle();
}

void job_done(const JobCallbacks& callbacks, JobOutcome outcome) {
    // Without this early return, a second call could log the stop line again before begin_report
    // turned it away.
    if (callbacks.control->reported()) {
        return;
    }
    if (settle_as_stopped(callbacks)) {
        outcome = JobOutcome::stopped();
    }
    // Logged before begin_report, because the callbacks built by make_job_callbacks drop log lines
    // once the report is marked as made.
    if (outcome.was_stopped()) {
        job_log(callbacks, stop_log_line());
    }
    if (callbacks.control->begin_report()) {
        safe_call(callbacks.on_done, outcome);
    }
}

void report_stop(const JobCallbacks& callbacks) {
    job_done(callbacks, JobOutcome::stopped());
}

QString unexpected_failure_message(const QString& lang, const QString& encoder_id) {
    return user_facing_encode_error(QString(), -1, lang, encoder_id);
}

QString failure_outcome_message(const std::exception& e, const QString& lang,
                                const QString& encoder_id) {
    // Tested by type first, so that a missing ffmpeg gets its own text and encoder_id plays no
    // part in it.
    if (dynamic_cast<const FfmpegNotFoundError*>(&e) != nullptr) {
        return t(message_keys::FFMPEG_MISSING, lang);
    }
    return unexpected_failure_message(lang, encoder_id);
}

QString describe_failure(const std::exception& e) {
    return QStringLiteral("%1('%2')").arg(failure_type_name(e), failure_message(e));
}

bool passes_preflight(const JobCallbacks& callbacks, const QString& input_path,
                      const QString& lang) {
    const std::optional<QString> refusal =
        validate_input_for_encode(input_path, lang, callbacks.control->stop_token());
    // A stop is checked even when the file was accepted, so that the job does not go on to start
    // ffmpeg after one.
    if (!refusal && !callbacks.control->stop_requested()) {
        return true;
    }
    // A probe cut short by a stop may have refused the file for that reason alone.
    if (settle_as_stopped(callbacks)) {
        // job_done settles once more here, which is harmless because settling again gives the same
        // answer.
        report_stop(callbacks);
        return false;
    }
    // refusal holds a value here: settling found no stop, so a refused file is the one reason left
    // for not having returned true above.
    job_log(callbacks, QStringLiteral("[검증 실패] %1").arg(*refusal));
    job_done(callbacks, JobOutcome::failed(*refusal));
    return false;
}

void log_start_lines(const JobCallbacks& callbacks, const QString& input_path,
                     const QString& output_path) {
    job_log(callbacks, QStringLiteral("[시작] 입력: %1").arg(input_path));
    job_log(callbacks, QStringLiteral("[시작] 출력: %1").arg(output_path));
    job_log(callbacks, QStringLiteral("[시작] FFmpeg: %1").arg(ffmpeg_exe()));
}

QString goal_log_label(const QString& goal_id) {
    return goal_id == QLatin1String("optimal") ? QStringLiteral("최적(빠르고 작게)")
                                               : QStringLiteral("품질 우선");
}

} // namespace quarnel::engine::detail
