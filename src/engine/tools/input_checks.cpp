#include "engine/tools/input_checks.h"

#include "engine/media/path_utils.h"
#include "engine/tools/child_process.h"
#include "engine/tools/ffmpeg_errors.h"
#include "engine/tools/tool_location.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

namespace quarnel::engine {

namespace {

constexpr double MAX_PLAUSIBLE_SECONDS = 7.0 * 24 * 3600;
constexpr double MAX_FRAME_RATE = 1000.0;

std::optional<double> number_of(const QString& value) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

// The values of ffprobe's lines as they come, before they make facts.
struct ProbedLines {
    int width = 0;
    int height = 0;
    int rotation = 0;
    std::optional<double> stream_start;
    std::optional<double> stream_length;
    std::optional<double> clip_start;

    void take(const QString& key, const QString& value, bool in_stream, MediaFacts& facts) {
        if (key == QLatin1String("duration")) {
            if (const std::optional<double> seconds = number_of(value)) {
                (in_stream ? stream_length : facts.seconds) = seconds;
            }
        } else if (key == QLatin1String("start_time")) {
            (in_stream ? stream_start : clip_start) = number_of(value);
        } else if (key == QLatin1String("r_frame_rate")) {
            facts.fps = detail::frame_rate_of(value);
        } else if (key == QLatin1String("width") && width == 0) {
            width = value.toInt();
        } else if (key == QLatin1String("height") && height == 0) {
            height = value.toInt();
        } else if (key == QLatin1String("rotation")) {
            rotation = qRound(value.toDouble());
        }
    }
};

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
bool ffmpeg_sees_video(const QString& ffmpeg, const QString& path, const StopToken& stop) {
    const QStringList argv =
        QStringList{ffmpeg, QStringLiteral("-hide_banner"), QStringLiteral("-nostdin")} +
        probe_limits() + QStringList{QStringLiteral("-i"), path_argument(path)};
    const detail::CapturedRun run =
        detail::run_captured(argv, std::chrono::seconds(PROBE_TIMEOUT_SEC), stop);
    if (!run.started) {
        return !run.stopped;
    }
    return !run.timed_out && !run.stopped && detail::stream_list_has_video(run.standard_error);
}

} // namespace

bool plausible_duration(double seconds) {
    return std::isfinite(seconds) && seconds > 0.0 && seconds < MAX_PLAUSIBLE_SECONDS;
}

std::optional<double> probe_duration_seconds(const QString& path, const StopToken& stop) {
    const std::optional<QString> ffprobe = detail::resolve_ffprobe_path();
    if (!ffprobe) {
        return std::nullopt;
    }
    const QStringList query{QStringLiteral("-show_entries"), QStringLiteral("format=duration"),
                            QStringLiteral("-of"),
                            QStringLiteral("default=noprint_wrappers=1:nokey=1")};
    const detail::CapturedRun run = detail::run_captured(
        ffprobe_args(*ffprobe, query, path), std::chrono::seconds(PROBE_TIMEOUT_SEC), stop);
    if (!run.started || run.timed_out || run.stopped || run.exit_code != 0) {
        return std::nullopt;
    }
    const QStringList lines =
        run.standard_output.trimmed().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (lines.isEmpty() || lines.first().isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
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
    // With the sections' wrappers, so that the stream's duration is told from the clip's.
    const QStringList query{QStringLiteral("-select_streams"),
                            QStringLiteral("v:0"),
                            QStringLiteral("-show_entries"),
                            QStringLiteral("format=start_time,duration:"
                                           "stream=width,height,r_frame_rate,start_time,duration:"
                                           "stream_side_data=rotation"),
                            QStringLiteral("-of"),
                            QStringLiteral("default")};
    const detail::CapturedRun run = detail::run_captured(
        ffprobe_args(*ffprobe, query, path), std::chrono::seconds(PROBE_TIMEOUT_SEC), stop);
    if (!run.started || run.timed_out || run.stopped) {
        return {};
    }
    if (run.exit_code != 0) {
        MediaFacts facts;
        facts.unreadable = true;
        return facts;
    }
    return detail::media_facts_from(run.standard_output);
}

namespace detail {

std::optional<double> frame_rate_of(const QString& rational) {
    const QStringList parts = rational.split(QLatin1Char('/'));
    bool num_ok = false;
    bool den_ok = true;
    const double num = parts.value(0).toDouble(&num_ok);
    const double den = parts.size() > 1 ? parts.at(1).toDouble(&den_ok) : 1.0;
    if (!num_ok || !den_ok || den <= 0.0) {
        return std::nullopt;
    }
    const double fps = num / den;
    if (!std::isfinite(fps) || fps <= 0.0 || fps > MAX_FRAME_RATE) {
        return std::nullopt;
    }
    return fps;
}

MediaFacts media_facts_from(const QString& ffprobe_output) {
    MediaFacts facts;
    ProbedLines probed;
    bool in_stream = false;
    for (const QString& raw :
         ffprobe_output.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        const QString line = raw.trimmed();
        if (line == QLatin1String("[STREAM]") || line == QLatin1String("[/STREAM]")) {
            in_stream = line == QLatin1String("[STREAM]");
            continue;
        }
        probed.take(line.section(QLatin1Char('='), 0, 0).trimmed(),
                    line.section(QLatin1Char('='), 1).trimmed(), in_stream, facts);
    }
    if (probed.width > 0 && probed.height > 0) {
        const bool quarter_turn = std::abs(probed.rotation) % 180 == 90;
        facts.frame = quarter_turn ? FrameSize{probed.height, probed.width}
                                   : FrameSize{probed.width, probed.height};
    }
    if (probed.stream_length) {
        facts.picture_end = probed.stream_start.value_or(0.0) + *probed.stream_length -
                            probed.clip_start.value_or(0.0);
    }
    return facts;
}

bool stream_list_has_video(const QString& ffmpeg_diagnostics) {
    static const QRegularExpression video_stream(
        QStringLiteral(R"(^\s*Stream #\d+:\d+.*?: Video: )"), QRegularExpression::MultilineOption);
    return video_stream.match(ffmpeg_diagnostics).hasMatch();
}

bool probe_has_video_stream(const QString& path, const StopToken& stop) {
    if (const std::optional<QString> ffprobe = resolve_ffprobe_path()) {
        const QStringList query{QStringLiteral("-select_streams"),
                                QStringLiteral("v:0"),
                                QStringLiteral("-show_entries"),
                                QStringLiteral("stream=index"),
                                QStringLiteral("-of"),
                                QStringLiteral("csv=p=0")};
        const CapturedRun run = run_captured(ffprobe_args(*ffprobe, query, path),
                                             std::chrono::seconds(PROBE_TIMEOUT_SEC), stop);
        if (run.started || run.stopped) {
            return !run.timed_out && !run.stopped && run.exit_code == 0 &&
                   !run.standard_output.trimmed().isEmpty();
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
    if (info.size() < 1) {
        return detail::t(message_keys::FILE_EMPTY, lang);
    }
    const bool has_video = video_seen ? *video_seen : detail::probe_has_video_stream(path, stop);
    if (!has_video) {
        return detail::t(message_keys::UNREADABLE, lang);
    }
    return std::nullopt;
}

} // namespace quarnel::engine
