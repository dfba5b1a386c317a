/*
 * Builds ffmpeg's arguments for libx265, including two-pass runs and HDR output. The token
 * function collects x265's own settings in one colon-separated string while it picks the rate
 * control, adds the HDR signalling when the plan keeps HDR, and emits the string last, once it is
 * complete.
 */
#include "engine/video/encoder_command.h"

// libx265 on the processor.

namespace quarnel::engine::detail {

namespace {

// x265's own signalling of a picture kept as HDR: BT.2020, the source's transfer, and for PQ
// the HDR10 optimisations and the light levels the source was mastered for.
QString hdr_params(const KeptHdr& hdr) {
    // The text starts with a colon because it is appended to parameters that are already there.
    QString params =
        QStringLiteral(":repeat-headers=1:colorprim=bt2020:transfer=%1:colormatrix=bt2020nc")
            .arg(transfer_name(hdr.transfer));
    // Mastering display and light levels belong to HDR10, which uses PQ; another transfer needs
    // only the colour tags above.
    if (hdr.transfer != HdrTransfer::Pq) {
        return params;
    }
    params += QStringLiteral(":hdr10-opt=1");
    if (!hdr.master_display.isEmpty()) {
        params += QStringLiteral(":master-display=") + hdr.master_display;
    }
    // Without a content maximum the whole parameter is left out; without only the frame average, 0
    // takes its place, so a maximum of 1000 alone gives ":max-cll=1000,0".
    if (hdr.max_content_light) {
        params += QStringLiteral(":max-cll=%1,%2")
                      .arg(*hdr.max_content_light)
                      .arg(hdr.max_frame_average_light.value_or(0));
    }
    return params;
}

QStringList x265_tokens(const QualityCell& cell, Goal /*goal*/, const RateControl& rate,
                        const std::optional<KeptHdr>& hdr) {
    QStringList tokens{QStringLiteral("-c:v"), QStringLiteral("libx265"), QStringLiteral("-preset"),
                       QString(cell.preset)};
    QString params = QStringLiteral("log=error:pmode=0:row-mt=1");
    switch (rate.kind) {
    case RateControl::Kind::Quality:
        tokens << QStringLiteral("-crf") << QString::number(cell.number);
        break;
    // Pass 1 writes the statistics and pass 2 reads them, so both runs need the same stats_path:
    // "fit" becomes "fit.log" in each.
    case RateControl::Kind::Study:
    case RateControl::Kind::ByStats:
        tokens << QStringLiteral("-b:v") << kbps_text(rate.video_kbps);
        // x265 takes its passes inside its own parameters.
        params += QStringLiteral(":pass=%1:stats=%2")
                      .arg(rate.kind == RateControl::Kind::Study ? 1 : 2)
                      .arg(x265_param_value(rate.stats_path + QStringLiteral(".log")));
        break;
    case RateControl::Kind::CappedRate:
        tokens << capped_rate_tokens(rate.video_kbps);
        break;
    }
    // The same test adds the HDR signalling here and selects main10 below; they must stay
    // together, since HDR10 needs 10-bit video.
    if (hdr) {
        params += hdr_params(*hdr);
    }
    tokens << QStringLiteral("-profile:v")
           << (hdr ? QStringLiteral("main10") : QStringLiteral("main"))
           << QStringLiteral("-x265-params") << params << QStringLiteral("-tag:v")
           << QStringLiteral("hvc1");
    return tokens;
}

QString x265_summary(const QualityCell& cell) {
    return QStringLiteral("libx265 CRF %1, preset %2")
        .arg(QString::number(cell.number), cell.preset);
}

} // namespace

// The last true is keeps_hdr, which lets hdr_keep_block pass this encoder and an HDR plan reach
// the token function.
extern const EncoderCommand X265_COMMAND{
    {cells({30, 29, 28, 29, 28}, QLatin1StringView("medium")),
     cells({25, 25, 26, 27, 26}, QLatin1StringView("slow"))},
    &x265_tokens,
    &x265_summary,
    true,
    true,
};

} // namespace quarnel::engine::detail
