/*
 * Turns a resolution into a scaling width and a name tag.
 */
#include "engine/options/resolution.h"

namespace quarnel::engine {

// The widths are for 16:9 frames: 480 * 16 / 9 is 853.3, taken as the even 854.
std::optional<int> target_width(Resolution resolution) {
    switch (resolution) {
    case Resolution::P360:
        return 640;
    case Resolution::P480:
        return 854;
    case Resolution::P720:
        return 1280;
    case Resolution::P1080:
        return 1920;
    case Resolution::Original:
        break;
    }
    return std::nullopt;
}

QString resolution_tag(Resolution resolution) {
    return resolution == Resolution::Original ? QString() : id_of(resolution) + QLatin1Char('p');
}

} // namespace quarnel::engine
