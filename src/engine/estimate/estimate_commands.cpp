#include "engine/estimate/estimate_commands.h"

#include "engine/media/path_utils.h"
#include "engine/tools/tool_location.h"
#include "engine/video/video_command.h"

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

} // namespace

QStringList build_video_estimate_args(const QString& input_path, const EncodeOptions& opts,
                                      const ClipSamples& samples) {
    QStringList args = quiet_head();
    args << sample_inputs(input_path, samples);
    const QString picture = video_filter(opts.resolution_id, opts.goal_id, opts.never_enlarge)
                                .value_or(QStringLiteral("format=yuv420p"));
    args << QStringLiteral("-filter_complex")
         << sample_concat(samples) + QLatin1Char(',') + picture + QStringLiteral("[v]")
         << QStringLiteral("-map") << QStringLiteral("[v]") << encode_params(opts)
         << QStringLiteral("-an") << QStringLiteral("-f") << QStringLiteral("framecrc")
         << QStringLiteral("-");
    return args;
}

QStringList build_gif_estimate_sample_args(const QString& input_path, const QString& output_path,
                                           const GifOptions& opts, const ClipSamples& samples) {
    QStringList args = quiet_head();
    args << sample_inputs(input_path, samples);
    args << QStringLiteral("-filter_complex")
         << sample_concat(samples) + QLatin1Char(',') + gif_frames_filter(opts) +
                QStringLiteral("[v]")
         << QStringLiteral("-map") << QStringLiteral("[v]") << QStringLiteral("-c:v")
         << QStringLiteral("ffv1") << QStringLiteral("-pix_fmt") << QStringLiteral("bgr0")
         << QStringLiteral("-an") << path_argument(output_path);
    return args;
}

QStringList gif_frame_list_args(const QString& gif_path) {
    return {QStringLiteral("-v"),
            QStringLiteral("error"),
            QStringLiteral("-select_streams"),
            QStringLiteral("v:0"),
            QStringLiteral("-show_entries"),
            QStringLiteral("packet=pts_time,duration_time,size,flags"),
            QStringLiteral("-of"),
            QStringLiteral("csv=p=0"),
            path_argument(gif_path)};
}

} // namespace quarnel::engine::detail
