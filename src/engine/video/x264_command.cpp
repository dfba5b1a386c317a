#include "engine/video/encoder_command.h"

// libx264 on the processor.

namespace quarnel::engine::detail {

namespace {

// x264's quick first pass, as its own command line makes it: the frame types and the rate
// statistics come out the same, the analysis costs a fraction.
constexpr QLatin1StringView QUICK_FIRST_PASS(
    ":ref=1:subme=2:me=dia:partitions=none:trellis=0:8x8dct=0:fast-pskip=1:mixed-refs=0");

QStringList x264_tokens(const QualityCell& cell, Goal goal, const RateControl& rate,
                        const std::optional<KeptHdr>& /*hdr*/) {
    QStringList tokens{QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                       QString(cell.preset)};
    switch (rate.kind) {
    case RateControl::Kind::Quality:
        tokens << QStringLiteral("-crf") << QString::number(cell.number);
        break;
    case RateControl::Kind::Study:
    case RateControl::Kind::ByStats:
        tokens << QStringLiteral("-b:v") << kbps_text(rate.video_kbps);
        break;
    case RateControl::Kind::CappedRate:
        tokens << capped_rate_tokens(rate.video_kbps);
        break;
    }
    QString params = QStringLiteral("sliced_threads=1:threads=0:") +
                     (goal == Goal::Quality ? QStringLiteral("ref=4") : QStringLiteral("ref=3"));
    if (rate.kind == RateControl::Kind::Study) {
        params += QUICK_FIRST_PASS;
    }
    tokens << QStringLiteral("-profile:v") << QStringLiteral("high") << QStringLiteral("-level")
           << QStringLiteral("4.1") << QStringLiteral("-x264-params") << params;
    if (rate.kind == RateControl::Kind::Study || rate.kind == RateControl::Kind::ByStats) {
        tokens << QStringLiteral("-pass")
               << QString::number(rate.kind == RateControl::Kind::Study ? 1 : 2)
               << QStringLiteral("-passlogfile") << rate.stats_path;
    }
    return tokens;
}

QString x264_summary(const QualityCell& cell) {
    return QStringLiteral("libx264 CRF %1, preset %2")
        .arg(QString::number(cell.number), cell.preset);
}

} // namespace

// The "1080" cells are deliberately above the "720" ones: each cell is tuned on its own.
extern const EncoderCommand X264_COMMAND{
    {cells({25, 24, 23, 24, 23}, QLatin1StringView("medium")),
     cells({20, 20, 21, 22, 21}, QLatin1StringView("slow"))},
    &x264_tokens,
    &x264_summary,
    true,
    false,
};

} // namespace quarnel::engine::detail
