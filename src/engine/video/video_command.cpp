#include "engine/video/video_command.h"

#include "engine/media/kept_metadata.h"
#include "engine/media/path_utils.h"
#include "engine/media/tone_map.h"
#include "engine/tools/command_head.h"
#include "engine/video/encoder_command.h"

namespace quarnel::engine {

namespace detail {

std::optional<ScaleSize> scale_size(Resolution resolution, bool never_enlarge) {
    const std::optional<int> width = target_width(resolution);
    if (!width) {
        return std::nullopt;
    }
    const QString w = QString::number(*width);
    if (never_enlarge) {
        // The longer side at most the width, even; the other side in proportion (-2). The
        // quotes keep the expressions' commas inside the filter's options.
        return ScaleSize{QStringLiteral("'if(gte(iw,ih),trunc(min(%1,iw)/2)*2,-2)'").arg(w),
                         QStringLiteral("'if(gte(iw,ih),-2,trunc(min(%1,ih)/2)*2)'").arg(w), true};
    }
    // The width is fixed whatever the input's size; -2 keeps the aspect with an even height.
    return ScaleSize{w, QStringLiteral("-2"), false};
}

QString scale_flags_for(Goal goal) {
    return goal == Goal::Quality ? QStringLiteral("lanczos") : QStringLiteral("fast_bilinear");
}

std::optional<QString> video_filter(Resolution resolution, Goal goal, bool never_enlarge) {
    const std::optional<ScaleSize> size = scale_size(resolution, never_enlarge);
    if (!size) {
        return std::nullopt;
    }
    const QString scale = size->named
                              ? QStringLiteral("scale=w=%1:h=%2").arg(size->width, size->height)
                              : QStringLiteral("scale=%1:%2").arg(size->width, size->height);
    return scale + QStringLiteral(":flags=%1,format=yuv420p").arg(scale_flags_for(goal));
}

QString nvenc_hwaccel(Os os) {
    return os == Os::Windows ? QStringLiteral("cuda") : QStringLiteral("auto");
}

QStringList container_override(const QString& output_path, Encoder encoder) {
    if (codec_of(encoder) == Codec::Hevc &&
        file_extension(output_path).toLower() == QLatin1String(".m4v")) {
        return {QStringLiteral("-f"), QStringLiteral("mp4")};
    }
    return {};
}

namespace {

// The clip's own frame, for a plan that scales nothing: 4:2:0 takes no odd side, which the
// encoders refuse, so a probed odd frame loses its last column or row instead of the whole
// conversion.
bool odd_frame(const VideoPlan& plan) {
    const std::optional<FrameSize> frame = plan.input_frame;
    return frame && (frame->width % 2 != 0 || frame->height % 2 != 0);
}

std::optional<QString> plan_filter(const VideoPlan& plan) {
    const EncodeOptions& o = plan.options;
    const std::optional<ScaleSize> size = scale_size(o.resolution, o.never_enlarge);
    const QString even = QStringLiteral("trunc(iw/2)*2");
    if (plan.range == DynamicRange::ToneMapped) {
        if (size) {
            return tone_mapped_filter(plan.tone_map, size->width, size->height,
                                      scale_flags_for(o.goal));
        }
        return odd_frame(plan)
                   ? tone_mapped_filter(plan.tone_map, even, QStringLiteral("trunc(ih/2)*2"),
                                        scale_flags_for(o.goal))
                   : tone_mapped_filter(plan.tone_map, {}, {}, scale_flags_for(o.goal));
    }
    std::optional<QString> filter = video_filter(o.resolution, o.goal, o.never_enlarge);
    if (!filter && odd_frame(plan)) {
        filter = QStringLiteral("crop=trunc(iw/2)*2:trunc(ih/2)*2:0:0,format=yuv420p");
    }
    if (plan.range != DynamicRange::KeptHdr) {
        return filter;
    }
    // Kept as HDR: the same picture in 10 bits.
    const QString ten_bits = QStringLiteral("format=yuv420p10le");
    return filter ? QString(*filter).replace(QStringLiteral("format=yuv420p"), ten_bits) : ten_bits;
}

// What the result's stream says of its colours where the plan changed them: BT.709 after tone
// mapping, BT.2020 and the source's transfer when kept as HDR; otherwise the source's own tags
// pass through.
QStringList colour_tags(const VideoPlan& plan) {
    const auto tags = [](const QString& primaries, const QString& transfer, const QString& matrix) {
        return QStringList{QStringLiteral("-color_primaries"), primaries,
                           QStringLiteral("-color_trc"),       transfer,
                           QStringLiteral("-colorspace"),      matrix,
                           QStringLiteral("-color_range"),     QStringLiteral("tv")};
    };
    switch (plan.range) {
    case DynamicRange::ToneMapped:
        return tags(QStringLiteral("bt709"), QStringLiteral("bt709"), QStringLiteral("bt709"));
    case DynamicRange::KeptHdr:
        return tags(QStringLiteral("bt2020"), transfer_name(plan.kept->transfer),
                    QStringLiteral("bt2020nc"));
    case DynamicRange::AsTagged:
        break;
    }
    return {};
}

QStringList plan_tokens(const VideoPlan& plan, const RateControl& rate) {
    const EncodeOptions& o = plan.options;
    return encoder_tokens(o.encoder, o.resolution, o.goal, rate, plan.kept);
}

// The streams the plan takes, when it knows them: "-map 0:<video>" and, unless `silent`,
// "-map 0:<sound>".
QStringList stream_maps(const VideoPlan& plan, bool silent) {
    QStringList args;
    if (!plan.streams) {
        return args;
    }
    if (plan.streams->video) {
        args << QStringLiteral("-map") << stream_of_input(0, plan.streams->video);
    }
    if (plan.streams->audio && !silent) {
        args << QStringLiteral("-map") << stream_of_input(0, plan.streams->audio);
    }
    return args;
}

} // namespace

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

QStringList video_args(const VideoPlan& plan, const QString& input_path, const QString& output_path,
                       const QString& progress_file, const VideoPass& pass, Os os) {
    QStringList args = detail::ffmpeg_command_head(progress_file);
    const EncodeOptions& opts = plan.options;
    const std::optional<QString> filter = detail::plan_filter(plan);
    // Hardware decoding: VideoToolbox only when no software filter has to touch the frames;
    // NVENC always.
    const EncoderFamily family = family_of(opts.encoder);
    if (family == EncoderFamily::VideoToolbox && !filter) {
        args << QStringLiteral("-hwaccel") << QStringLiteral("videotoolbox");
    } else if (family == EncoderFamily::Nvenc) {
        args << QStringLiteral("-hwaccel") << detail::nvenc_hwaccel(os);
    }

    args << QStringLiteral("-i") << path_argument(input_path);
    args << detail::stream_maps(plan, pass.discard);
    if (filter) {
        args << QStringLiteral("-vf") << *filter;
    } else {
        args << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p");
    }
    args << detail::plan_tokens(plan, pass.rate) << detail::colour_tags(plan);
    if (!pass.fps_mode.isEmpty()) {
        args << QStringLiteral("-fps_mode") << pass.fps_mode;
    }
    if (pass.discard) {
        // A pass that only studies the picture: no sound, no file.
        args << QStringLiteral("-an") << QStringLiteral("-f") << QStringLiteral("null")
             << QStringLiteral("-");
        return args;
    }
    args << metadata_args(output_path, opts.keep_location);
    args << with_metadata_tags(muxer_args(output_path));
    args << detail::container_override(output_path, opts.encoder);
    args << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-b:a")
         << QString::number(opts.audio_kbps) + QLatin1Char('k');
    args << path_argument(output_path);
    return args;
}

QStringList build_ffmpeg_args(const QString& input_path, const QString& output_path,
                              const EncodeOptions& opts, const QString& progress_file, Os os) {
    return video_args(plan_video(opts), input_path, output_path, progress_file, {}, os);
}

QStringList video_sample_args(const VideoPlan& plan, const QString& input_path,
                              const ClipSamples& samples, const SampleRun& run) {
    QStringList args = run.progress_file.isEmpty() ? detail::ffmpeg_quiet_head()
                                                   : detail::ffmpeg_command_head(run.progress_file);
    const std::optional<int> stream = plan.streams ? plan.streams->video : std::nullopt;
    const QString picture = detail::plan_filter(plan).value_or(QStringLiteral("format=yuv420p"));
    if (run.from_key_frames) {
        args << key_frame_inputs(input_path, samples) << QStringLiteral("-filter_complex")
             << key_frame_concat(samples, stream) + QLatin1Char(',') + picture +
                    QStringLiteral("[v]");
    } else {
        args << sample_inputs(input_path, samples) << QStringLiteral("-filter_complex")
             << sample_concat(samples, stream) + QLatin1Char(',') + picture + QStringLiteral("[v]");
    }
    args << QStringLiteral("-map") << QStringLiteral("[v]")
         << detail::plan_tokens(plan, RateControl::quality()) << QStringLiteral("-an");
    if (run.output_path.isEmpty()) {
        args << QStringLiteral("-f") << QStringLiteral("framecrc") << QStringLiteral("-");
    } else {
        args << path_argument(run.output_path);
    }
    return args;
}

} // namespace quarnel::engine
