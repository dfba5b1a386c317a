#include "engine/video/encoder_command.h"

// libx265 on the processor.

namespace quarnel::engine::detail {

namespace {

QStringList x265_tokens(const QualityCell& cell, Goal /*goal*/, const RateControl& rate) {
    QStringList tokens{QStringLiteral("-c:v"), QStringLiteral("libx265"), QStringLiteral("-preset"),
                       QString(cell.preset)};
    QString params = QStringLiteral("log=error:pmode=0:row-mt=1");
    switch (rate.kind) {
    case RateControl::Kind::Quality:
        tokens << QStringLiteral("-crf") << QString::number(cell.number);
        break;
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
    tokens << QStringLiteral("-profile:v") << QStringLiteral("main")
           << QStringLiteral("-x265-params") << params << QStringLiteral("-tag:v")
           << QStringLiteral("hvc1");
    return tokens;
}

QString x265_summary(const QualityCell& cell) {
    return QStringLiteral("libx265 CRF %1, preset %2")
        .arg(QString::number(cell.number), cell.preset);
}

} // namespace

extern const EncoderCommand X265_COMMAND{
    {cells({30, 29, 28, 29, 28}, QLatin1StringView("medium")),
     cells({25, 25, 26, 27, 26}, QLatin1StringView("slow"))},
    &x265_tokens,
    &x265_summary,
    true,
};

} // namespace quarnel::engine::detail
