/*
 * Asks ffprobe, or ffmpeg where no ffprobe starts, about a file and turns the printed text into a
 * duration, a set of media facts or a yes or no on video. The ffprobe questions share one command
 * prefix and the same run limits, and a timeout or a stop is kept apart from a verdict on the file
 * where the result can say so. The check before an encode goes through the file system first and
 * starts a probe only when the caller brings no finding of its own.
 */
#include "engine/tools/input_checks.h"

#include "engine/media/path_utils.h"
#include "engine/tools/child_process.h"
#include "engine/tools/ffmpeg_errors.h"
#include "engine/tools/tool_location.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quarnel::engine {

namespace {

// These bound how much of the input is read to recognise its streams. For ffmpeg they are input
// options and must stand before the -i they apply to.
QStringList probe_limits() {
    return {QStringLiteral("-probesize"), QLatin1String(PROBE_MAX_BYTES),
            QStringLiteral("-analyzeduration"), QLatin1String(PROBE_ANALYZE_US)};
}

QStringList ffprobe_args(const QString& ffprobe, const QStringList& query, const QString& path) {
    return QStringList{ffprobe, QStringLiteral("-v"), QStringLiteral("error")} + probe_limits() +
           query + QStringList{path_argument(path)};
}

// Without ffprobe: "ffmpeg -i" describes the input's streams and then stops for want of an
// output. An ffmpeg that cannot start says nothing about the file: the job will report it.
std::optional<bool> ffmpeg_sees_video(const QString& ffmpeg, const QString& path,
                                      const StopToken& stop) {
    const QStringList argv =
        QStringList{ffmpeg, QStringLiteral("-hide_banner"), QStringLiteral("-nostdin")} +
        probe_limits() + QStringList{QStringLiteral("-i"), path_argument(path)};
    const detail::CapturedRun run = detail::run_captured(argv, PROBE_LIMITS, stop);
    if (run.timed_out || run.stopped) {
        return std::nullopt;
    }
    if (!run.started) {
        return true;
    }
    // The exit code is not consulted: with no output named, ffmpeg ends with an error even after
    // listing the streams properly.
    return detail::stream_list_has_video(run.standard_error);
}

// HEVC carries HDR10's light levels in the picture's own messages rather than the container's
// boxes, so a stream without them may yet tell them in its first frame. The peak a tone mapping
// starts from depends on them.
void take_first_frame_light_levels(const QString& ffprobe, const QString& path, MediaFacts& facts,
                                   const StopToken& stop) {
    // When no video was picked, the comparison fails for every stream and the search yields end(),
    // so no second child is started.
    const auto video = std::ranges::find_if(facts.streams, [&](const StreamFacts& stream) {
        return facts.picked.video == stream.index;
    });
    // Only an HDR stream whose peak is still unknown is worth another ffprobe run.
    if (video == facts.streams.end() || !video->colour.hdr() || video->colour.peak_nits()) {
        return;
    }
    // A bare number selects the stream by ffprobe's own index. The interval "%+#1" ends the
    // reading after one packet, so the cost does not grow with the length of the clip.
    const QStringList query{QStringLiteral("-select_streams"),
                            QString::number(video->index),
                            QStringLiteral("-read_intervals"),
                            QStringLiteral("%+#1"),
                            QStringLiteral("-show_entries"),
                            QStringLiteral("frame_side_data"),
                            QStringLiteral("-of"),
                            QStringLiteral("json")};
    const detail::CapturedRun run =
        detail::run_captured(ffprobe_args(ffprobe, query, path), PROBE_LIMITS, stop);
    // A failed second run leaves the facts from the first one as they were, merely without a peak.
    if (!run.started || run.timed_out || run.stopped || run.exit_code != 0) {
        return;
    }
    const QJsonArray frames = QJsonDocument::fromJson(run.standard_output.toUtf8())
                                  .object()
                                  .value(QStringLiteral("frames"))
                                  .toArray();
    // Output without frames needs no check of its own: at(0) on an empty array gives an undefined
    // value, which turns into an empty object and then an empty side data list.
    detail::take_side_data(
        frames.at(0).toObject().value(QStringLiteral("side_data_list")).toArray(), video->colour);
}

} // namespace

std::optional<double> probe_duration_seconds(const QString& path, const StopToken& stop) {
    const std::optional<QString> ffprobe = detail::resolve_ffprobe_path();
    if (!ffprobe) {
        return std::nullopt;
    }
    const QStringList query{QStringLiteral("-show_entries"), QStringLiteral("format=duration"),
                            QStringLiteral("-of"),
                            QStringLiteral("default=noprint_wrappers=1:nokey=1")};
    const detail::CapturedRun run =
        detail::run_captured(ffprobe_args(*ffprobe, query, path), PROBE_LIMITS, stop);
    if (!run.started || run.timed_out || run.stopped || run.exit_code != 0) {
        return std::nullopt;
    }
    const QStringList lines =
        run.standard_output.trimmed().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // Splitting an empty text still gives one empty entry, so the first entry has to be tested as
    // well as the list.
    if (lines.isEmpty() || lines.first().isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    // "N/A", which ffprobe prints for a container without a known length, fails this conversion
    // and gives no value.
    const double seconds = lines.first().trimmed().toDouble(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return seconds;
}

MediaFacts probe_media(const QString& path, const StopToken& stop) {
    const std::optional<QString> ffprobe = detail::resolve_ffprobe_path();
    if (!ffprobe) {
        return {};
    }
    const QStringList query{QStringLiteral("-show_entries"), detail::media_facts_entries(),
                            QStringLiteral("-of"), QStringLiteral("json")};
    const detail::CapturedRun run =
        detail::run_captured(ffprobe_args(*ffprobe, query, path), PROBE_LIMITS, stop);
    // The exit code is judged last: a child killed at the limit or by a stop may end with a
    // nonzero code too, and that must not mark the file unreadable.
    if (run.timed_out) {
        MediaFacts facts;
        facts.timed_out = true;
        return facts;
    }
    if (!run.started || run.stopped) {
        return {};
    }
    if (run.exit_code != 0) {
        MediaFacts facts;
        facts.unreadable = true;
        return facts;
    }
    MediaFacts facts = detail::media_facts_from_json(run.standard_output.toUtf8());
    take_first_frame_light_levels(*ffprobe, path, facts, stop);
    return facts;
}

namespace detail {

bool stream_list_has_video(const QString& ffmpeg_diagnostics) {
    // Matches a line such as "  Stream #0:0(und): Video: h264". The lazy part skips a stream id or
    // language tag between the number and the type, and the multiline option lets the caret match
    // at each line. A cover picture is listed as Video too and therefore counts.
    static const QRegularExpression video_stream(
        QStringLiteral(R"(^\s*Stream #\d+:\d+.*?: Video: )"), QRegularExpression::MultilineOption);
    return video_stream.match(ffmpeg_diagnostics).hasMatch();
}

std::optional<bool> probe_has_video_stream(const QString& path, const StopToken& stop) {
    if (const std::optional<QString> ffprobe = resolve_ffprobe_path()) {
        const QStringList query{QStringLiteral("-select_streams"),
                                QStringLiteral("v:0"),
                                QStringLiteral("-show_entries"),
                                QStringLiteral("stream=index"),
                                QStringLiteral("-of"),
                                QStringLiteral("csv=p=0")};
        const CapturedRun run =
            run_captured(ffprobe_args(*ffprobe, query, path), PROBE_LIMITS, stop);
        if (run.timed_out || run.stopped) {
            return std::nullopt;
        }
        if (run.started) {
            // Both halves are needed: a file with sound alone succeeds but prints no index. A
            // nonzero exit code is a final no here and does not lead on to ffmpeg.
            return run.exit_code == 0 && !run.standard_output.trimmed().isEmpty();
        }
        // An ffprobe that cannot start is as good as none.
    }
    QString ffmpeg;
    try {
        ffmpeg = ffmpeg_exe();
    } catch (...) {
        return true;
    }
    return ffmpeg_sees_video(ffmpeg, path, stop);
}

} // namespace detail

std::optional<QString> validate_input_for_encode(const QString& path, const QString& lang,
                                                 const StopToken& stop,
                                                 std::optional<bool> video_seen) {
    const QFileInfo info(path);
    // A folder is there, so "not found" would be untrue; it is simply no video.
    if (info.isDir()) {
        return detail::t(message_keys::INPUT_IS_FOLDER, lang);
    }
    if (!info.exists() || !info.isFile()) {
        return detail::t(message_keys::FILE_MISSING, lang);
    }
    // Caught before the probe, which would otherwise end in the less exact "unreadable".
    if (info.size() < 1) {
        return detail::t(message_keys::FILE_EMPTY, lang);
    }
    // The test is whether the caller passed a finding, not what it says: a passed false also skips
    // the probe and leads to "unreadable".
    const std::optional<bool> has_video =
        video_seen ? video_seen : detail::probe_has_video_stream(path, stop);
    // A stopped probe also lands here, so the timeout text is returned for it too.
    if (!has_video) {
        return detail::t(message_keys::PROBE_TIMED_OUT, lang);
    }
    if (!*has_video) {
        return detail::t(message_keys::UNREADABLE, lang);
    }
    return std::nullopt;
}

} // namespace quarnel::engine
