#include "engine/fit/video_fit_command.h"

#include "engine/media/path_utils.h"
#include "engine/tools/command_head.h"
#include "engine/video/video_command.h"

#include <algorithm>

namespace quarnel::engine {

namespace {

// A peak cap for the hardware encoders' bitrate mode: bursts may rise half again above the
// average, over two seconds' buffer.
constexpr double PEAK_SHARE = 1.5;
constexpr double BUFFER_SECONDS = 2.0;
// x264's quick first pass, as its own command line makes it: the frame types and the rate
// statistics come out the same, the analysis costs a fraction.
const QString X264_QUICK_FIRST_PASS = QStringLiteral(
    ":ref=1:subme=2:me=dia:partitions=none:trellis=0:8x8dct=0:fast-pskip=1:mixed-refs=0");

QString kbps_text(int kbps) {
    return QString::number(kbps) + QLatin1Char('k');
}

// Replaces an option and its value by other tokens.
void replace_option(QStringList& tokens, const QString& option, const QStringList& with) {
    const qsizetype at = tokens.indexOf(option);
    if (at < 0 || at + 1 >= tokens.size()) {
        tokens << with;
        return;
    }
    tokens.remove(at, 2);
    for (qsizetype i = 0; i < with.size(); ++i) {
        tokens.insert(at + i, with.at(i));
    }
}

void append_to_value(QStringList& tokens, const QString& option, const QString& tail) {
    const qsizetype at = tokens.indexOf(option);
    if (at >= 0 && at + 1 < tokens.size()) {
        tokens[at + 1] += tail;
    }
}

QStringList capped_rate(int kbps) {
    return {QStringLiteral("-b:v"),
            kbps_text(kbps),
            QStringLiteral("-maxrate"),
            kbps_text(static_cast<int>(kbps * PEAK_SHARE)),
            QStringLiteral("-bufsize"),
            kbps_text(static_cast<int>(kbps * PEAK_SHARE * BUFFER_SECONDS))};
}

void two_pass_tokens(QStringList& tokens, const EncodeOptions& opts, const VideoFitPass& pass) {
    const bool first = pass.kind == VideoFitPass::Kind::Study;
    replace_option(tokens, QStringLiteral("-crf"),
                   {QStringLiteral("-b:v"), kbps_text(pass.video_kbps)});
    if (opts.encoder_id == QLatin1String("cpu_h265")) {
        append_to_value(
            tokens, QStringLiteral("-x265-params"),
            QStringLiteral(":pass=%1:stats=%2")
                .arg(first ? 1 : 2)
                .arg(detail::x265_param_value(pass.stats_path + QStringLiteral(".log"))));
        return;
    }
    if (pass.kind == VideoFitPass::Kind::Study) {
        append_to_value(tokens, QStringLiteral("-x264-params"), X264_QUICK_FIRST_PASS);
    }
    tokens << QStringLiteral("-pass") << QString::number(first ? 1 : 2)
           << QStringLiteral("-passlogfile") << pass.stats_path;
}

void hardware_rate_tokens(QStringList& tokens, const EncodeOptions& opts, int kbps) {
    if (detail::uses_nvenc(opts.encoder_id)) {
        // "-cq N -b:v 0" is constant quality; a bitrate with a cap in the same vbr mode.
        const qsizetype cq = tokens.indexOf(QStringLiteral("-cq"));
        if (cq >= 0) {
            tokens.remove(cq, 2);
        }
        replace_option(tokens, QStringLiteral("-b:v"), capped_rate(kbps));
        return;
    }
    replace_option(tokens, QStringLiteral("-q:v"), capped_rate(kbps));
}

} // namespace

bool fit_uses_two_pass(const QString& encoder_id) {
    return !detail::uses_nvenc(encoder_id) && !detail::uses_videotoolbox(encoder_id);
}

namespace detail {

QString x265_param_value(const QString& value) {
    QString escaped;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char('=') ||
            c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            escaped += QLatin1Char('\\');
        }
        escaped += c;
    }
    return escaped;
}

QStringList fit_encode_tokens(const EncodeOptions& opts, const VideoFitPass& pass) {
    QStringList tokens = encode_params(opts);
    if (pass.kind == VideoFitPass::Kind::Goal) {
        return tokens;
    }
    if (!fit_uses_two_pass(opts.encoder_id)) {
        hardware_rate_tokens(tokens, opts, pass.video_kbps);
    } else if (pass.stats_path.isEmpty()) {
        replace_option(tokens, QStringLiteral("-crf"), capped_rate(pass.video_kbps));
    } else {
        two_pass_tokens(tokens, opts, pass);
    }
    return tokens;
}

} // namespace detail

QStringList build_video_sample_args(const QString& input_path, const QString& output_path,
                                    const EncodeOptions& opts, const QString& progress_file,
                                    const ClipSamples& samples) {
    QStringList args = detail::ffmpeg_command_head(progress_file);
    args << sample_inputs(input_path, samples);
    QString graph = sample_concat(samples) + QLatin1Char(',');
    graph += detail::video_filter(opts.resolution_id, opts.goal_id)
                 .value_or(QStringLiteral("format=yuv420p"));
    args << QStringLiteral("-filter_complex") << graph + QStringLiteral("[v]")
         << QStringLiteral("-map") << QStringLiteral("[v]") << detail::encode_params(opts)
         << QStringLiteral("-an") << path_argument(output_path);
    return args;
}

QStringList build_video_fit_args(const QString& input_path, const QString& output_path,
                                 const EncodeOptions& opts, const QString& progress_file,
                                 const VideoFitPass& pass, Os os) {
    detail::VideoOutput out{pass.audio_kbps, pass.kind == VideoFitPass::Kind::Study, QString()};
    if (pass.kind != VideoFitPass::Kind::Goal) {
        out.fps_mode = QLatin1String(FIT_FPS_MODE);
    }
    return detail::video_args(input_path, output_path, opts, progress_file,
                              detail::fit_encode_tokens(opts, pass), out, os);
}

} // namespace quarnel::engine
