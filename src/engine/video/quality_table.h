#pragma once

#include "engine/options/goal.h"
#include "engine/options/resolution.h"

#include <QLatin1StringView>

#include <array>

// The fixed quality tables: one per encoder, a row per goal and a cell per resolution. Video is
// coded at constant quality: the cell's number is what the encoder reads as quality (CRF for
// libx264 and libx265, -q:v for VideoToolbox, CQ for NVENC).

namespace quarnel::engine {

struct QualityCell {
    int number = 0;
    QLatin1StringView preset; // empty for an encoder without presets
    // Adaptive quantisation, spatial and temporal, for encoders that offer the choice.
    bool adaptive = false;
    bool operator==(const QualityCell&) const = default;
};

// The cells for 360, 480, 720, 1080 and the original, in that order.
using QualityCells = std::array<QualityCell, 5>;

struct QualityTable {
    QualityCells optimal;
    QualityCells quality;
};

// The cell for the resolution and the goal; a goal the table has no row for takes "optimal"'s.
QualityCell cell_of(const QualityTable& table, Resolution resolution, Goal goal);

// A row of cells with one preset, the numbers given per resolution.
constexpr QualityCells cells(const std::array<int, 5>& numbers, QLatin1StringView preset = {},
                             bool adaptive = false) {
    QualityCells row{};
    for (std::size_t i = 0; i < row.size(); ++i) {
        row[i] = {numbers[i], preset, adaptive};
    }
    return row;
}

} // namespace quarnel::engine
