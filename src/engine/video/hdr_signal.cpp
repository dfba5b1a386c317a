/*
 * Gathers what a source tells of its HDR into the form the encoder's command line takes, and names
 * the transfer for ffmpeg.
 */
#include "engine/video/hdr_signal.h"

#include <cmath>

namespace quarnel::engine {

KeptHdr kept_hdr_of(HdrTransfer transfer, const ColourFacts& colour) {
    KeptHdr kept;
    kept.transfer = transfer;
    // Primaries and peak are both needed, else the text stays empty; a missing minimum counts as
    // 0. With 1000 and 0.005 nits the ending is L(10000000,50).
    if (!colour.mastering_primaries.isEmpty() && colour.mastering_max_nits) {
        // x265 counts the display's luminance in units of 0.0001 nits.
        kept.master_display =
            colour.mastering_primaries +
            QStringLiteral("L(%1,%2)")
                .arg(std::llround(*colour.mastering_max_nits * 10000.0))
                .arg(std::llround(colour.mastering_min_nits.value_or(0.0) * 10000.0));
    }
    kept.max_content_light = colour.max_content_light;
    kept.max_frame_average_light = colour.max_frame_average_light;
    return kept;
}

QString transfer_name(HdrTransfer transfer) {
    return transfer == HdrTransfer::Pq ? QStringLiteral("smpte2084")
                                       : QStringLiteral("arib-std-b67");
}

} // namespace quarnel::engine
