/*
 * Builds ffmpeg's encoder arguments and the log summaries for Apple's hardware H.264 and HEVC
 * encoders. Each command object at the end ties its quality cells to a token function and a
 * summary function, and both token functions share quality_or_rate for the part that varies with
 * the rate control.
 */
#include "engine/video/encoder_command.h"

// Apple's media engine through VideoToolbox, H.264 and HEVC. For -q:v a larger number is higher
// quality. It keeps no two-pass statistics: a fit gives it a capped bitrate.

namespace quarnel::engine::detail {

namespace {

QStringList quality_or_rate(const QualityCell& cell, const RateControl& rate) {
    // Every kind but Quality ends in the capped bitrate, Study and ByStats included. A cell of 46
    // gives "-q:v 46".
    if (rate.kind == RateControl::Kind::Quality) {
        return {QStringLiteral("-q:v"), QString::number(cell.number)};
    }
    return capped_rate_tokens(rate.video_kbps);
}

// With "-allow_sw 0" ffmpeg fails where the hardware encoder is not available, instead of quietly
// encoding in software.
QStringList vtb_h264_tokens(const QualityCell& cell, Goal /*goal*/, const RateControl& rate,
                            const std::optional<KeptHdr>& /*hdr*/) {
    return QStringList{QStringLiteral("-c:v"),       QStringLiteral("h264_videotoolbox"),
                       QStringLiteral("-profile:v"), QStringLiteral("high"),
                       QStringLiteral("-allow_sw"),  QStringLiteral("0")} +
           quality_or_rate(cell, rate);
}

// The hvc1 tag is the HEVC sample entry that Apple's players accept in MP4 and MOV.
QStringList vtb_hevc_tokens(const QualityCell& cell, Goal /*goal*/, const RateControl& rate,
                            const std::optional<KeptHdr>& /*hdr*/) {
    return QStringList{QStringLiteral("-c:v"),      QStringLiteral("hevc_videotoolbox"),
                       QStringLiteral("-tag:v"),    QStringLiteral("hvc1"),
                       QStringLiteral("-allow_sw"), QStringLiteral("0")} +
           quality_or_rate(cell, rate);
}

QString vtb_h264_summary(const QualityCell& cell) {
    return QStringLiteral("VideoToolbox H.264 -q:v %1").arg(cell.number);
}

QString vtb_hevc_summary(const QualityCell& cell) {
    return QStringLiteral("VideoToolbox HEVC -q:v %1").arg(cell.number);
}

} // namespace

// The last false is keeps_hdr: plans with this encoder tone-map HDR clips, so the token function
// can ignore its hdr argument.
extern const EncoderCommand VTB_H264_COMMAND{
    {cells({46, 47, 48, 50, 49}), cells({56, 58, 60, 62, 61})},
    &vtb_h264_tokens,
    &vtb_h264_summary,
    false,
    false,
};

extern const EncoderCommand VTB_HEVC_COMMAND{
    {cells({44, 45, 46, 48, 47}), cells({54, 56, 58, 60, 59})},
    &vtb_hevc_tokens,
    &vtb_hevc_summary,
    false,
    false,
};

} // namespace quarnel::engine::detail
