/*
 * Finds out a clip's duration, picture size, frame rate and whether it has sound by running
 * ffprobe and reading its JSON. probe_clip_facts locates the tool, runs it under a time limit and
 * passes the output to clip_facts_from_json, which starts no process itself. Within a successful
 * run the facts are independent: one that is missing or implausible stays empty and the others are
 * kept.
 */
#include "engine/tools/clip_facts.h"

#include "engine/media/path_utils.h"
#include "engine/tools/child_process.h"
#include "engine/tools/input_checks.h"
#include "engine/tools/tool_location.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdlib>

namespace quarnel::engine {

namespace {

// The first side data entry that has a rotation decides; without one the angle is 0.
int rotation_of(const QJsonObject& stream) {
    for (const QJsonValue& side : stream.value(QStringLiteral("side_data_list")).toArray()) {
        const QJsonValue rotation = side.toObject().value(QStringLiteral("rotation"));
        if (!rotation.isUndefined()) {
            return rotation.toInt();
        }
    }
    return 0;
}

void take_video_stream(const QJsonObject& stream, ClipFacts& facts) {
    const int width = stream.value(QStringLiteral("width")).toInt();
    const int height = stream.value(QStringLiteral("height")).toInt();
    // A missing width or height reads as 0, which leaves the frame size empty.
    if (width > 0 && height > 0) {
        // abs() is needed because the angle can be negative: -90 and 270 both leave 90, while 180
        // leaves 0. A 1920x1080 stream turned by -90 is therefore reported as 1080x1920.
        const bool quarter_turn = std::abs(rotation_of(stream)) % 180 == 90;
        facts.frame = quarter_turn ? FrameSize{height, width} : FrameSize{width, height};
    }
    facts.fps = detail::frame_rate_of(stream.value(QStringLiteral("avg_frame_rate")).toString());
    // The average rate is preferred; r_frame_rate is consulted only when the average gives
    // nothing.
    if (!facts.fps) {
        facts.fps = detail::frame_rate_of(stream.value(QStringLiteral("r_frame_rate")).toString());
    }
}

} // namespace

// A missing tool, a failed start, a timeout, a stop and a non-zero exit code all give the same
// default facts. The caller cannot tell them apart, and has_audio being false then does not mean
// that the clip is silent.
ClipFacts probe_clip_facts(const QString& path, const StopToken& stop) {
    const std::optional<QString> ffprobe = detail::resolve_ffprobe_path();
    if (!ffprobe) {
        return {};
    }
    const QStringList argv{*ffprobe,
                           QStringLiteral("-v"),
                           QStringLiteral("error"),
                           QStringLiteral("-probesize"),
                           QLatin1String(PROBE_MAX_BYTES),
                           QStringLiteral("-analyzeduration"),
                           QLatin1String(PROBE_ANALYZE_US),
                           QStringLiteral("-show_entries"),
                           QStringLiteral("format=duration:stream=codec_type,width,height,"
                                          "avg_frame_rate,r_frame_rate:stream_side_data=rotation"),
                           QStringLiteral("-of"),
                           QStringLiteral("json"),
                           path_argument(path)};
    const detail::CapturedRun run =
        detail::run_captured(argv, std::chrono::seconds(PROBE_TIMEOUT_SEC), stop);
    if (!run.started || run.timed_out || run.stopped || run.exit_code != 0) {
        return {};
    }
    return detail::clip_facts_from_json(run.standard_output.toUtf8());
}

namespace detail {

ClipFacts clip_facts_from_json(const QByteArray& json) {
    // Text that is not valid JSON becomes an empty object, so the lookups below find nothing and
    // the facts keep their defaults.
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    ClipFacts facts;
    bool ok = false;
    const double seconds = root.value(QStringLiteral("format"))
                               .toObject()
                               .value(QStringLiteral("duration"))
                               .toString()
                               .toDouble(&ok);
    if (ok && plausible_duration(seconds)) {
        facts.seconds = seconds;
    }
    bool video_seen = false;
    for (const QJsonValue& value : root.value(QStringLiteral("streams")).toArray()) {
        const QJsonObject stream = value.toObject();
        const QString type = stream.value(QStringLiteral("codec_type")).toString();
        if (type == QLatin1String("video") && !video_seen) {
            // Set whether or not the stream yields usable facts, so a later video stream never
            // fills gaps left by the first.
            video_seen = true;
            take_video_stream(stream, facts);
        } else if (type == QLatin1String("audio")) {
            facts.has_audio = true;
        }
    }
    return facts;
}

} // namespace detail

} // namespace quarnel::engine
