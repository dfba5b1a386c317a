#pragma once

#include <QLatin1StringView>
#include <QString>

// The goal that is a kind of work of its own rather than a row of the quality tables: fitting
// the result under a size. Where the options are read it picks the job that fits; the output
// name carries the limit instead of the picture's size.

namespace quarnel::engine {

inline constexpr QLatin1StringView FIT_GOAL_ID{"fit"};

inline bool fits_under_a_size(const QString& goal_id) {
    return goal_id == FIT_GOAL_ID;
}

} // namespace quarnel::engine
