#include "engine/video/video_command.h"

#include "engine/media/frame_size.h"
#include "engine/media/kept_metadata.h"
#include "engine/media/path_utils.h"
#include "engine/tools/command_head.h"

namespace quarnel::engine {

namespace {

QString flag01(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

namespace detail {

std::optional<QString> video_filter(const QString& resolution_id, const QString& goal_id,
                                    bool never_enlarge) {
    const std::optional<int> width = video_target_width(resolution_id);
    if (!width) {
        return std::nullopt;
    }
    const QString flags = goal_id == QLatin1String("quality") ? QStringLiteral("lanczos")
                                                              : QStringLiteral("fast_bilinear");
    if (never_enlarge) {
        // The longer side at most the width, even; the other side in proportion (-2). The
        // quotes keep the expressions' commas inside the filter's options.
        return QStringLiteral("scale=w='if(gte(iw,ih),trunc(min(%1,iw)/2)*2,-2)':"
                              "h='if(gte(iw,ih),-2,trunc(min(%1,ih)/2)*2)':flags=%2,"
                              "format=yuv420p")
            .arg(QString::number(*width), flags);
    }
    // The width is fixed whatever the input's size; -2 keeps the aspect with an even height.
    return QStringLiteral("scale=%1:-2:flags=%2,format=yuv420p")
        .arg(QString::number(*width), flags);
}

QStringList encode_params(const EncodeOptions& opts) {
    const QString goal = norm_goal(opts.goal_id);
    const bool quality = goal == QLatin1String("quality");
    const QString& res = opts.resolution_id;
    const QString& encoder = opts.encoder_id;

    if (encoder == QLatin1String("cpu_h264")) {
        const CpuH264Profile p = cpu_h264(res, goal);
        return {QStringLiteral("-c:v"),
                QStringLiteral("libx264"),
                QStringLiteral("-preset"),
                p.preset,
                QStringLiteral("-crf"),
                QString::number(p.crf),
                QStringLiteral("-profile:v"),
                QStringLiteral("high"),
                QStringLiteral("-level"),
                QStringLiteral("4.1"),
                QStringLiteral("-x264-params"),
                QStringLiteral("sliced_threads=1:threads=0:") +
                    (quality ? QStringLiteral("ref=4") : QStringLiteral("ref=3"))};
    }
    if (encoder == QLatin1String("cpu_h265")) {
        const CpuH265Profile p = cpu_h265(res, goal);
        return {QStringLiteral("-c:v"),         QStringLiteral("libx265"),
                QStringLiteral("-preset"),      p.preset,
                QStringLiteral("-crf"),         QString::number(p.crf),
                QStringLiteral("-profile:v"),   QStringLiteral("main"),
                QStringLiteral("-x265-params"), QStringLiteral("log=error:pmode=0:row-mt=1"),
                QStringLiteral("-tag:v"),       QStringLiteral("hvc1")};
    }
    if (encoder == QLatin1String("vtb_h264")) {
        return {QStringLiteral("-c:v"),       QStringLiteral("h264_videotoolbox"),
                QStringLiteral("-profile:v"), QStringLiteral("high"),
                QStringLiteral("-allow_sw"),  QStringLiteral("0"),
                QStringLiteral("-q:v"),       QString::number(vtb_h264(res, goal).q)};
    }
    if (encoder == QLatin1String("vtb_hevc")) {
        return {QStringLiteral("-c:v"),      QStringLiteral("hevc_videotoolbox"),
                QStringLiteral("-tag:v"),    QStringLiteral("hvc1"),
                QStringLiteral("-allow_sw"), QStringLiteral("0"),
                QStringLiteral("-q:v"),      QString::number(vtb_hevc(res, goal).q)};
    }
    const bool nvenc_h264_encoder = encoder == QLatin1String("nvenc_h264");
    if (nvenc_h264_encoder || encoder == QLatin1String("nvenc_hevc")) {
        const NvencProfile p = nvenc_h264_encoder ? nvenc_h264(res, goal) : nvenc_hevc(res, goal);
        QStringList tokens = {QStringLiteral("-c:v"),
                              nvenc_h264_encoder ? QStringLiteral("h264_nvenc")
                                                 : QStringLiteral("hevc_nvenc"),
                              QStringLiteral("-preset"),
                              p.preset,
                              QStringLiteral("-rc"),
                              QStringLiteral("vbr"),
                              QStringLiteral("-cq"),
                              QString::number(p.cq),
                              QStringLiteral("-b:v"),
                              QStringLiteral("0"),
                              QStringLiteral("-rc-lookahead"),
                              quality ? QStringLiteral("20") : QStringLiteral("0"),
                              QStringLiteral("-bf"),
                              quality ? QStringLiteral("3") : QStringLiteral("0")};
        // The two encoders spell their AQ options differently: hyphens for h264_nvenc,
        // underscores for hevc_nvenc.
        if (nvenc_h264_encoder) {
            tokens << QStringLiteral("-spatial-aq") << flag01(p.spatial_aq)
                   << QStringLiteral("-temporal-aq") << flag01(p.temporal_aq);
        } else {
            tokens << QStringLiteral("-spatial_aq") << flag01(p.spatial_aq)
                   << QStringLiteral("-temporal_aq") << flag01(p.temporal_aq)
                   << QStringLiteral("-tag:v") << QStringLiteral("hvc1");
        }
        if (p.spatial_aq) {
            tokens << QStringLiteral("-aq-strength") << QStringLiteral("8");
        }
        return tokens;
    }
    // Unknown encoder: a plain libx264 list on the cpu_h264 record, without -level or ref=.
    const CpuH264Profile p = cpu_h264(res, goal);
    return {QStringLiteral("-c:v"),         QStringLiteral("libx264"),
            QStringLiteral("-preset"),      p.preset,
            QStringLiteral("-crf"),         QString::number(p.crf),
            QStringLiteral("-profile:v"),   QStringLiteral("high"),
            QStringLiteral("-x264-params"), QStringLiteral("sliced_threads=1:threads=0")};
}

bool uses_videotoolbox(const QString& encoder_id) {
    return encoder_id.startsWith(QLatin1String("vtb_"));
}

bool uses_nvenc(const QString& encoder_id) {
    return encoder_id.startsWith(QLatin1String("nvenc_"));
}

QString nvenc_hwaccel(Os os) {
    return os == Os::Windows ? QStringLiteral("cuda") : QStringLiteral("auto");
}

bool encodes_hevc(const QString& encoder_id) {
    return encoder_id == QLatin1String("cpu_h265") || encoder_id == QLatin1String("vtb_hevc") ||
           encoder_id == QLatin1String("nvenc_hevc");
}

QStringList container_override(const QString& output_path, const QString& encoder_id) {
    if (encodes_hevc(encoder_id) &&
        file_extension(output_path).toLower() == QLatin1String(".m4v")) {
        return {QStringLiteral("-f"), QStringLiteral("mp4")};
    }
    return {};
}

} // namespace detail

QStringList muxer_args(const QString& output_path) {
    const QString ext = file_extension(output_path).toLower();
    if (ext == QLatin1String(".mp4") || ext == QLatin1String(".m4v") ||
        ext == QLatin1String(".mov")) {
        // Moves the index to the front so that the file can start playing while it loads.
        return {QStringLiteral("-movflags"), QStringLiteral("+faststart")};
    }
    return {};
}

namespace detail {

QStringList video_args(const QString& input_path, const QString& output_path,
                       const EncodeOptions& opts, const QString& progress_file,
                       const QStringList& encode_tokens, const VideoOutput& out, Os os) {
    QStringList args = detail::ffmpeg_command_head(progress_file);

    const std::optional<QString> filter =
        detail::video_filter(opts.resolution_id, opts.goal_id, opts.never_enlarge);
    // Hardware decoding: VideoToolbox only when no software filter has to touch the frames;
    // NVENC always.
    if (detail::uses_videotoolbox(opts.encoder_id) && !filter) {
        args << QStringLiteral("-hwaccel") << QStringLiteral("videotoolbox");
    } else if (detail::uses_nvenc(opts.encoder_id)) {
        args << QStringLiteral("-hwaccel") << detail::nvenc_hwaccel(os);
    }

    args << QStringLiteral("-i") << path_argument(input_path);
    if (filter) {
        args << QStringLiteral("-vf") << *filter;
    } else {
        args << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p");
    }
    args << encode_tokens;
    if (!out.fps_mode.isEmpty()) {
        args << QStringLiteral("-fps_mode") << out.fps_mode;
    }
    if (out.discard) {
        // A pass that only studies the picture: no sound, no file.
        args << QStringLiteral("-an") << QStringLiteral("-f") << QStringLiteral("null")
             << QStringLiteral("-");
        return args;
    }
    args << metadata_args(output_path, opts.keep_location);
    args << with_metadata_tags(muxer_args(output_path));
    args << detail::container_override(output_path, opts.encoder_id);
    args << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-b:a")
         << QString::number(out.audio_kbps) + QLatin1Char('k');
    args << path_argument(output_path);
    return args;
}

} // namespace detail

QStringList build_ffmpeg_args(const QString& input_path, const QString& output_path,
                              const EncodeOptions& opts, const QString& progress_file, Os os) {
    return detail::video_args(input_path, output_path, opts, progress_file,
                              detail::encode_params(opts), {opts.audio_kbps, false, QString()}, os);
}

} // namespace quarnel::engine
