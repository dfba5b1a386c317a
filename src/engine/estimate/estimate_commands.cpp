#include "engine/estimate/estimate_commands.h"

#include "engine/estimate/picture_changes.h"
#include "engine/media/path_utils.h"
#include "engine/tools/command_head.h"

#include <algorithm>

namespace quarnel::engine::detail {

QStringList build_gif_estimate_sample_args(const QString& input_path, const QString& output_path,
                                           const GifPlan& plan, const ClipSamples& samples,
                                           GifPaletteRoute route) {
    QStringList args = ffmpeg_quiet_head();
    args << key_frame_inputs(input_path, samples);
    args << QStringLiteral("-filter_complex")
         << key_frame_concat(samples, plan.video_stream) + QLatin1Char(',') +
                gif_frames_filter(plan, route) + QStringLiteral("[v]")
         << QStringLiteral("-map") << QStringLiteral("[v]") << QStringLiteral("-c:v")
         << QStringLiteral("ffv1") << QStringLiteral("-pix_fmt") << QStringLiteral("bgr0")
         << QStringLiteral("-an") << path_argument(output_path);
    return args;
}

QStringList build_key_frame_scan_args(const QString& input_path, const QString& output_path,
                                      double from, double length, std::optional<int> video_stream) {
    QStringList args = ffmpeg_quiet_head();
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
    args << QStringLiteral("-map") << stream_of_input(0, video_stream) << QStringLiteral("-vf")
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
                                 double reach, std::optional<int> video_stream) {
    QStringList intervals;
    for (const double start : samples.starts) {
        intervals << QStringLiteral("%1%%2").arg(
            QString::number(std::max(0.0, start - reach), 'f', 3),
            QString::number(start + reach, 'f', 3));
    }
    return QStringList{QStringLiteral("-read_intervals"), intervals.join(QLatin1Char(','))} +
           packet_list_args(input_path, video_stream);
}

QStringList packet_list_args(const QString& path, std::optional<int> video_stream) {
    return {QStringLiteral("-v"),
            QStringLiteral("error"),
            QStringLiteral("-select_streams"),
            video_stream ? QString::number(*video_stream) : QStringLiteral("v:0"),
            QStringLiteral("-show_entries"),
            QStringLiteral("packet=pts_time,duration_time,size,flags"),
            QStringLiteral("-of"),
            QStringLiteral("csv=p=0"),
            path_argument(path)};
}

} // namespace quarnel::engine::detail
