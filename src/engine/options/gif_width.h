/*
 * Ties each GIF width choice to its text id and its pixel count. A new width needs both a row in
 * the table and a case in width_px, which otherwise gives 480.
 */
#pragma once

#include "engine/options/choice_ids.h"

#include <array>

// The widths a GIF is offered at.

namespace quarnel::engine {

enum class GifWidth { W480, W720, W1080 };

template <> struct ChoiceIds<GifWidth> {
    static constexpr std::array<ChoiceId<GifWidth>, 3> rows{{
        {GifWidth::W480, QLatin1StringView("w480")},
        {GifWidth::W720, QLatin1StringView("w720")},
        {GifWidth::W1080, QLatin1StringView("w1080")},
    }};
};

constexpr int width_px(GifWidth width) {
    switch (width) {
    case GifWidth::W720:
        return 720;
    case GifWidth::W1080:
        return 1080;
    case GifWidth::W480:
        break;
    }
    return 480;
}

} // namespace quarnel::engine
