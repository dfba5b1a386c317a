#include "engine/estimate/estimate_commands.h"

#include "engine/estimate/picture_changes.h"
#include "engine/media/path_utils.h"
#include "engine/tools/tool_location.h"

#include "engine/video/video_command.h"
#include <algorithm>

namespace quarnel::engine::detail {

namespace {

// Quiet: only errors on the diagnostic stream, no progress report.
QStringList quiet_head() {
    return {ffmpeg_exe(),
            QStringLiteral("-hide_banner"),
            QStringLiteral("-nostdin"),
            QStringLiteral("-nostats"),
            QStringLiteral("-loglevel"),
            QStringLiteral("error"),
            QStringLiteral("-threads"),
            QStringLiteral("0"),
            QStringLiteral("-filter_threads"),
            QStringLiteral("0"),
            QStringLiteral("-y")};
}

// Each sample from the key frame at or before its start, cut to its length in the graph: an
// accurate seek would decode everything from that key frame to the start first, which on a
// camera's 1080p costs more than the sample itself. A sample's place in the clip moves by at most
// the distance between key frames, which the estimate does not mind.
QStringList key_frame_inputs(const QString& input_path, const ClipSamples& samples) {
    QStringList args;
    for (const double start : samples.starts) {
        args << QStringLiteral("-noaccurate_seek") << QStringLiteral("-ss")
             << QString::number(start, 'f', 3) << QStringLiteral("-i") << path_argument(input_path);
    }
    return args;
}

// The samples' pictures cut to their length, one after the other.
QString key_frame_concat(const ClipSamples& samples) {
    QString graph;
    QString joined;
    for (qsizetype i = 0; i < samples.starts.size(); ++i) {
        graph += QStringLiteral("[%1:v:0]trim=duration=%2,setpts=PTS-STARTPTS[s%1];")
                     .arg(i)
                     .arg(QString::number(samples.seconds_each, 'f', 3));
        joined += QStringLiteral("[s%1]").arg(i);
    }
    return graph + joined + QStringLiteral("concat=n=%1:v=1:a=0").arg(samples.starts.size());
}

} // namespace

QStringList build_video_estimate_args(const QString& input_path, const EncodeOptions& opts,
                                      const ClipSamples& samples) {
    QStringList args = quiet_head();
    args << key_frame_inputs(input_path, samples);
    const QString picture = video_filter(opts.resolution_id, opts.goal_id, opts.never_enlarge)
                                .value_or(QStringLiteral("format=yuv420p"));
    args << QStringLiteral("-filter_complex")
         << key_frame_concat(samples) + QLatin1Char(',') + picture + QStringLiteral("[v]")
         << QStringLiteral("-map") << QStringLiteral("[v]") << encode_params(opts)
         << QStringLiteral("-an") << QStringLiteral("-f") << QStringLiteral("framecrc")
         << QStringLiteral("-");
    return args;
}

QStringList build_gif_estimate_sample_args(const QString& input_path, const QString& output_path,
                                           const GifOptions& opts, const ClipSamples& samples,
                                           GifPaletteRoute route) {
    QStringList args = quiet_head();
    args << key_frame_inputs(input_path, samples);
    args << QStringLiteral("-filter_complex")
         << key_frame_concat(samples) + QLatin1Char(',') + gif_frames_filter(opts, route) +
                QStringLiteral("[v]")
         << QStringLiteral("-map") << QStringLiteral("[v]") << QStringLiteral("-c:v")
         << QStringLiteral("ffv1") << QStringLiteral("-pix_fmt") << QStringLiteral("bgr0")
         << QStringLiteral("-an") << path_argument(output_path);
    return args;
}

QStringList build_key_frame_scan_args(const QString& input_path, const QString& output_path,
                                      double from, double length) {
    QStringList args = quiet_head();
    if (from > 0.0) {
        args << QStringLiteral("-ss") << QString::number(from, 'f', 3);
    }
    // The decoder skips every frame but the key frames; each goes out as it comes, not at the
    // clip's frame rate.
    args << QStringLiteral("-skip_frame") << QStringLiteral("nokey") << QStringLiteral("-i")
         << path_argument(input_path);
    if (length > 0.0) {
        args << QStringLiteral("-t") << QString::number(length, 'f', 3);
    }
    args << QStringLiteral("-map") << QStringLiteral("0:v:0") << QStringLiteral("-vf")
         << QStringLiteral("scale=%1:%2:flags=area,format=gray")
                .arg(QString::number(KEY_THUMB_WIDTH), QString::number(KEY_THUMB_HEIGHT))
         << QStringLiteral("-fps_mode") << QStringLiteral("passthrough") << QStringLiteral("-f")
         << QStringLiteral("rawvideo") << path_argument(output_path);
    return args;
}

QStringList gif_frame_list_args(const QString& gif_path) {
    return packet_list_args(gif_path);
}

QStringList key_frames_near_args(const QString& input_path, const ClipSamples& samples,
                                 double reach) {
    QStringList intervals;
    for (const double start : samples.starts) {
        intervals << QStringLiteral("%1%%2").arg(
            QString::number(std::max(0.0, start - reach), 'f', 3),
            QString::number(start + reach, 'f', 3));
    }
    return QStringList{QStringLiteral("-read_intervals"), intervals.join(QLatin1Char(','))} +
           packet_list_args(input_path);
}

QStringList packet_list_args(const QString& path) {
    return {QStringLiteral("-v"),
            QStringLiteral("error"),
            QStringLiteral("-select_streams"),
            QStringLiteral("v:0"),
            QStringLiteral("-show_entries"),
            QStringLiteral("packet=pts_time,duration_time,size,flags"),
            QStringLiteral("-of"),
            QStringLiteral("csv=p=0"),
            path_argument(path)};
}

} // namespace quarnel::engine::detail
