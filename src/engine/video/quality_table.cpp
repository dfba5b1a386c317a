/*
 * Picks one cell of an encoder's quality table, the row by goal and the column by resolution.
 */
#include "engine/video/quality_table.h"

namespace quarnel::engine {

namespace {

// The numbers must follow the cell order of QualityCells. The fallback, 4, is the last cell, so
// the index stays inside the row.
std::size_t column_of(Resolution resolution) {
    switch (resolution) {
    case Resolution::P360:
        return 0;
    case Resolution::P480:
        return 1;
    case Resolution::P720:
        return 2;
    case Resolution::P1080:
        return 3;
    case Resolution::Original:
        break;
    }
    return 4;
}

} // namespace

QualityCell cell_of(const QualityTable& table, Resolution resolution, Goal goal) {
    const QualityCells& row = goal == Goal::Quality ? table.quality : table.optimal;
    return row[column_of(resolution)];
}

} // namespace quarnel::engine
