#include "engine/video/encoder_command.h"

// NVIDIA's NVENC, H.264 and HEVC. "-rc vbr -cq N -b:v 0" is constant quality; a fit gives it a
// capped bitrate in the same vbr mode, as it keeps no two-pass statistics.

namespace quarnel::engine::detail {

namespace {

QString flag01(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QStringList nvenc_tokens(const char* name, const QualityCell& cell, Goal goal,
                         const RateControl& rate) {
    const bool quality = goal == Goal::Quality;
    QStringList tokens{QStringLiteral("-c:v"), QLatin1String(name),   QStringLiteral("-preset"),
                       QString(cell.preset),   QStringLiteral("-rc"), QStringLiteral("vbr")};
    if (rate.kind == RateControl::Kind::Quality) {
        tokens << QStringLiteral("-cq") << QString::number(cell.number) << QStringLiteral("-b:v")
               << QStringLiteral("0");
    } else {
        tokens << capped_rate_tokens(rate.video_kbps);
    }
    tokens << QStringLiteral("-rc-lookahead")
           << (quality ? QStringLiteral("20") : QStringLiteral("0")) << QStringLiteral("-bf")
           << (quality ? QStringLiteral("3") : QStringLiteral("0"));
    return tokens;
}

// The two encoders spell their AQ options differently: hyphens for h264_nvenc, underscores for
// hevc_nvenc.
QStringList nvenc_h264_tokens(const QualityCell& cell, Goal goal, const RateControl& rate,
                              const std::optional<KeptHdr>& /*hdr*/) {
    QStringList tokens = nvenc_tokens("h264_nvenc", cell, goal, rate);
    tokens << QStringLiteral("-spatial-aq") << flag01(cell.adaptive)
           << QStringLiteral("-temporal-aq") << flag01(cell.adaptive);
    if (cell.adaptive) {
        tokens << QStringLiteral("-aq-strength") << QStringLiteral("8");
    }
    return tokens;
}

QStringList nvenc_hevc_tokens(const QualityCell& cell, Goal goal, const RateControl& rate,
                              const std::optional<KeptHdr>& /*hdr*/) {
    QStringList tokens = nvenc_tokens("hevc_nvenc", cell, goal, rate);
    tokens << QStringLiteral("-spatial_aq") << flag01(cell.adaptive)
           << QStringLiteral("-temporal_aq") << flag01(cell.adaptive) << QStringLiteral("-tag:v")
           << QStringLiteral("hvc1");
    if (cell.adaptive) {
        tokens << QStringLiteral("-aq-strength") << QStringLiteral("8");
    }
    return tokens;
}

// Only "AQ on" is shown: both AQ flags are set together in every cell.
QString nvenc_summary(const char* codec, const QualityCell& cell) {
    return QStringLiteral("NVENC %1 CQ %2, preset %3%4")
        .arg(QLatin1String(codec), QString::number(cell.number), cell.preset,
             cell.adaptive ? QStringLiteral(" AQ on") : QString());
}

QString nvenc_h264_summary(const QualityCell& cell) {
    return nvenc_summary("H.264", cell);
}

QString nvenc_hevc_summary(const QualityCell& cell) {
    return nvenc_summary("HEVC", cell);
}

} // namespace

extern const EncoderCommand NVENC_H264_COMMAND{
    {cells({26, 25, 24, 25, 24}, QLatin1StringView("p5")),
     cells({21, 21, 22, 23, 22}, QLatin1StringView("p6"), true)},
    &nvenc_h264_tokens,
    &nvenc_h264_summary,
    false,
    false,
};

extern const EncoderCommand NVENC_HEVC_COMMAND{
    {cells({28, 27, 26, 27, 26}, QLatin1StringView("p4")),
     cells({23, 23, 24, 25, 24}, QLatin1StringView("p6"), true)},
    &nvenc_hevc_tokens,
    &nvenc_hevc_summary,
    false,
    false,
};

} // namespace quarnel::engine::detail
