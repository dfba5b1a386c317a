/*
 * Settles how a job begins and how its failures are worded, leaving the conversion itself to other
 * code. Text goes out through the JobRun passed in, which also carries the language and the stop
 * state. A refused or stopped preflight has already reported the job's end when it returns false,
 * so the caller only has to leave. The stream and range lines work from probed facts and stay
 * silent without them.
 */
#include "engine/jobs/steps.h"

#include "engine/tools/engine_error.h"
#include "engine/tools/ffmpeg_errors.h"
#include "engine/tools/input_checks.h"
#include "engine/tools/tool_location.h"

namespace quarnel::engine::detail {

QString unexpected_failure_message(const QString& lang, const FailureWords& words) {
    return user_facing_encode_error(QString(), -1, lang, words);
}

QString failure_outcome_message(const std::exception& e, const QString& lang,
                                const FailureWords& words) {
    // The pointer form of the cast gives null on a mismatch instead of throwing, and it also
    // matches types derived from FfmpegNotFoundError.
    if (dynamic_cast<const FfmpegNotFoundError*>(&e) != nullptr) {
        return t(message_keys::FFMPEG_MISSING, lang);
    }
    return unexpected_failure_message(lang, words);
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
    // Last of the three, so both paths are already logged if locating ffmpeg throws.
    run.log(LogText::StartFfmpeg, ffmpeg_exe());
}

void log_streams(JobRun& run, const std::optional<MediaFacts>& facts, bool with_sound) {
    if (!facts || facts->streams.isEmpty()) {
        return;
    }
    QStringList others;
    for (const StreamFacts& stream : facts->streams) {
        // Compares the stream's own number, not its place in the list. Testing this first keeps
        // the picked stream out of the others.
        if (stream.index == facts->picked.video) {
            const QString frames =
                stream.frame_count() ? QString::number(*stream.frame_count()) : QStringLiteral("?");
            run.log(LogText::StreamVideo, QString::number(stream.index), stream.codec,
                    QStringLiteral("%1\u00d7%2").arg(stream.width).arg(stream.height), frames);
        } else if (stream.type == StreamFacts::Type::Video && !stream.attached_picture) {
            others << QString::number(stream.index);
        }
    }
    if (!others.isEmpty()) {
        // The separator carries the # for each number after the first: streams 2 and 4 join as "2,
        // #4".
        run.log(LogText::StreamsLeft, others.join(QStringLiteral(", #")));
    }
    if (!with_sound) {
        return;
    }
    // A second pass, so the sound line follows the video lines even where the sound stream comes
    // first in the file.
    for (const StreamFacts& stream : facts->streams) {
        if (stream.index == facts->picked.audio) {
            run.log(LogText::StreamSound, QString::number(stream.index), stream.codec);
            return;
        }
    }
    // Reached only when sound is wanted but no stream has the picked audio number.
    run.log(LogText::StreamNoSound);
}

void log_range(JobRun& run, const std::optional<MediaFacts>& facts,
               const std::optional<ToneMap>& tone_map) {
    const std::optional<HdrTransfer> hdr = facts ? facts->colour().hdr() : std::nullopt;
    if (!hdr) {
        return;
    }
    const QString kind = *hdr == HdrTransfer::Pq ? QStringLiteral("PQ") : QStringLiteral("HLG");
    if (!tone_map) {
        run.log(LogText::RangeKept, kind);
        return;
    }
    // Without a peak in nits, the line takes a fixed text in place of a number.
    const QString peak = tone_map->peak_nits ? log_line(LogText::RangePeakNits, run.lang(),
                                                        QString::number(*tone_map->peak_nits))
                                             : log_text(LogText::RangePeakFromFrames, run.lang());
    run.log(LogText::RangeToneMapped, kind, peak);
}

QString goal_log_label(Goal goal, const QString& lang) {
    switch (goal) {
    case Goal::Optimal:
        return log_text(LogText::GoalOptimal, lang);
    case Goal::Smallest:
        return log_text(LogText::GoalSmallest, lang);
    case Goal::Quality:
        // Leaves the switch for the shared return below, which also gives any value outside the
        // cases a label.
        break;
    }
    return log_text(LogText::GoalQuality, lang);
}

} // namespace quarnel::engine::detail
