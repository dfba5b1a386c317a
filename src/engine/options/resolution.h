#pragma once

#include "engine/options/choice_ids.h"

#include <QString>

#include <array>
#include <optional>

// The picture size a video is made at: a width, or the clip's own.

namespace quarnel::engine {

enum class Resolution { P360, P480, P720, P1080, Original };

template <> struct ChoiceIds<Resolution> {
    static constexpr std::array<ChoiceId<Resolution>, 5> rows{{
        {Resolution::P360, QLatin1StringView("360")},
        {Resolution::P480, QLatin1StringView("480")},
        {Resolution::P720, QLatin1StringView("720")},
        {Resolution::P1080, QLatin1StringView("1080")},
        {Resolution::Original, QLatin1StringView("original")},
    }};
};

// The width the resolution scales to; nothing for the original, which keeps the frame.
std::optional<int> target_width(Resolution resolution);
// "720p", as output names and the command line show it; empty for the original.
QString resolution_tag(Resolution resolution);

} // namespace quarnel::engine
