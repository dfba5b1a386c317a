#pragma once

#include "engine/options/choice_ids.h"

#include <array>

// What a conversion aims at: a row of the quality tables. Each page offers the goals its kind of
// work has rows for (a video has no "smallest"); a kind given one it lacks takes "optimal"'s row.

namespace quarnel::engine {

enum class Goal {
    Optimal,  // fast and small
    Quality,  // slower, sharper
    Smallest, // a GIF for sharing, packed by an optimiser
};

template <> struct ChoiceIds<Goal> {
    static constexpr std::array<ChoiceId<Goal>, 3> rows{{
        {Goal::Optimal, QLatin1StringView("optimal")},
        {Goal::Quality, QLatin1StringView("quality")},
        {Goal::Smallest, QLatin1StringView("smallest")},
    }};
};

// The letter an output name tags the goal with ("_QNo720p"): "o" for optimal, "s" for smallest,
// "q" for quality.
constexpr char goal_tag(Goal goal) {
    switch (goal) {
    case Goal::Optimal:
        return 'o';
    case Goal::Smallest:
        return 's';
    case Goal::Quality:
        break;
    }
    return 'q';
}

// The goal lists offer fitting under a size beside the goals: chosen there, it sets a size limit
// and keeps the goal "optimal".
inline constexpr QLatin1StringView FIT_CHOICE_ID{"fit"};

} // namespace quarnel::engine
