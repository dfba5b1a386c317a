#pragma once

#include "engine/options/encoder.h"
#include "engine/video/hdr_signal.h"
#include "engine/video/quality_table.h"
#include "engine/video/rate_control.h"

#include <QString>
#include <QStringList>

// How each encoder is driven: its quality table and its part of the command line, from "-c:v"
// on, at a quality cell or at a rate. Each encoder is described in a file of its own
// (x264_command.cpp, ...) and listed once, in encoder_command.cpp.

namespace quarnel::engine {

struct EncoderCommand {
    QualityTable table;
    // The tokens from "-c:v" on, for the goal's cell and the rate control, and for a picture
    // kept as HDR its profile and signalling (only an encoder that keeps HDR is given one).
    QStringList (*tokens)(const QualityCell& cell, Goal goal, const RateControl& rate,
                          const std::optional<KeptHdr>& hdr);
    // The cell as the log names it: "libx264 CRF 23, preset medium".
    QString (*summary)(const QualityCell& cell);
    // Whether the encoder keeps two-pass statistics, so that a fit studies the clip first; one
    // that does not is fitted in one pass at a capped rate.
    bool two_pass;
    // Whether it can write a picture kept as HDR (10 bits with HDR's signalling).
    bool keeps_hdr;
};

const EncoderCommand& encoder_command(Encoder encoder);

QualityCell quality_cell(Encoder encoder, Resolution resolution, Goal goal);
QStringList encoder_tokens(Encoder encoder, Resolution resolution, Goal goal,
                           const RateControl& rate = RateControl::quality(),
                           const std::optional<KeptHdr>& hdr = std::nullopt);
// One line for the job log, e.g. "libx265 CRF 26, preset slow".
QString encoder_summary(Encoder encoder, Resolution resolution, Goal goal);

namespace detail {

// "2500k"
QString kbps_text(int kbps);
// "-b:v", the rate, and a peak cap: bursts may rise half again above the average, over two
// seconds' buffer.
QStringList capped_rate_tokens(int kbps);
// A value inside x265's "key=value:key=value" list, with its separators and escapes escaped
// so that a folder name with ':' or '\' stays one value.
QString x265_param_value(const QString& value);

} // namespace detail

} // namespace quarnel::engine
