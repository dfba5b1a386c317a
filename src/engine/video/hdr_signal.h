#pragma once

#include "engine/tools/colour_facts.h"

#include <QString>

#include <optional>

// A high-dynamic-range picture kept as HDR: H.265 Main10 with the source's transfer, BT.2020's
// primaries and matrix, and for PQ the light levels the source was mastered for, so that a
// player shows it as it was made.

namespace quarnel::engine {

struct KeptHdr {
    HdrTransfer transfer = HdrTransfer::Pq;
    // The mastering display as x265 writes it, "G(x,y)B(x,y)R(x,y)WP(x,y)L(max,min)"; empty when
    // the source tells none.
    QString master_display;
    std::optional<int> max_content_light;
    std::optional<int> max_frame_average_light;
};

// What the source tells of its HDR, for a result that keeps it.
KeptHdr kept_hdr_of(HdrTransfer transfer, const ColourFacts& colour);

// FFmpeg's name of the transfer ("smpte2084", "arib-std-b67").
QString transfer_name(HdrTransfer transfer);

} // namespace quarnel::engine
