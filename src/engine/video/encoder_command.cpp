/*
 * Leads from an Encoder to the record that describes it, and answers questions about quality,
 * tokens and summary through that record's table and functions. Callers thus need no branch per
 * encoder.
 */
#include "engine/video/encoder_command.h"

namespace quarnel::engine {

namespace detail {

// A const object at namespace scope is private to its source file unless declared extern, so the
// definitions must be extern as well to link with these.
extern const EncoderCommand X264_COMMAND;
extern const EncoderCommand X265_COMMAND;
extern const EncoderCommand VTB_H264_COMMAND;
extern const EncoderCommand VTB_HEVC_COMMAND;
extern const EncoderCommand NVENC_H264_COMMAND;
extern const EncoderCommand NVENC_HEVC_COMMAND;

namespace {

constexpr double PEAK_SHARE = 1.5;
constexpr double BUFFER_SECONDS = 2.0;

} // namespace

QString kbps_text(int kbps) {
    return QString::number(kbps) + QLatin1Char('k');
}

// For 2500 this gives -b:v 2500k, -maxrate 3750k and -bufsize 7500k. Fractions are cut off: 1001
// has a peak of 1501k.
QStringList capped_rate_tokens(int kbps) {
    return {QStringLiteral("-b:v"),
            kbps_text(kbps),
            QStringLiteral("-maxrate"),
            kbps_text(static_cast<int>(kbps * PEAK_SHARE)),
            QStringLiteral("-bufsize"),
            kbps_text(static_cast<int>(kbps * PEAK_SHARE * BUFFER_SECONDS))};
}

// The backslash is escaped too, or one already in the value would be read as an escape: C:\a
// becomes C\:\\a.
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

} // namespace detail

const EncoderCommand& encoder_command(Encoder encoder) {
    switch (encoder) {
    case Encoder::CpuH265:
        return detail::X265_COMMAND;
    case Encoder::VtbH264:
        return detail::VTB_H264_COMMAND;
    case Encoder::VtbHevc:
        return detail::VTB_HEVC_COMMAND;
    case Encoder::NvencH264:
        return detail::NVENC_H264_COMMAND;
    case Encoder::NvencHevc:
        return detail::NVENC_HEVC_COMMAND;
    case Encoder::CpuH264:
        break;
    }
    // Reached for CpuH264 and for a value outside the enum, so the reference returned is always
    // valid.
    return detail::X264_COMMAND;
}

QualityCell quality_cell(Encoder encoder, Resolution resolution, Goal goal) {
    return cell_of(encoder_command(encoder).table, resolution, goal);
}

QStringList encoder_tokens(Encoder encoder, Resolution resolution, Goal goal,
                           const RateControl& rate, const std::optional<KeptHdr>& hdr) {
    const EncoderCommand& command = encoder_command(encoder);
    // HDR details are dropped for an encoder that cannot write them, so callers may pass them with
    // any encoder.
    return command.tokens(cell_of(command.table, resolution, goal), goal, rate,
                          command.keeps_hdr ? hdr : std::nullopt);
}

QString encoder_summary(Encoder encoder, Resolution resolution, Goal goal) {
    const EncoderCommand& command = encoder_command(encoder);
    return command.summary(cell_of(command.table, resolution, goal));
}

} // namespace quarnel::engine
