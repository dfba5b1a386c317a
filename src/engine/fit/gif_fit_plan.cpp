#include "engine/fit/gif_fit_plan.h"

#include <algorithm>

namespace quarnel::engine {

namespace {

constexpr int LEAST_WIDTH = 160;
constexpr int LEAST_FPS = 8;
constexpr int LEAST_COLORS = 32;
constexpr double POWER_MIN = 0.5;
constexpr double POWER_MAX = 2.5;

int even(double value) {
    return std::max(2, static_cast<int>(std::lround(value / 2.0)) * 2);
}

} // namespace

GifFitSettings gif_fit_floor(const GifFitSettings& chosen) {
    return {std::min(chosen.width, std::max(LEAST_WIDTH, even(chosen.width / 3.0))),
            std::min(chosen.fps, LEAST_FPS), std::min(chosen.colors, LEAST_COLORS)};
}

GifFitSettings next_gif_settings(const GifFitSettings& current, double bytes, double target,
                                 const GifFitSettings& chosen, const GifSizeModel& model) {
    const GifFitSettings floor = gif_fit_floor(chosen);
    const double ratio = target / std::max(1.0, bytes);
    GifFitSettings next = current;
    if (ratio >= 1.0) {
        next.width =
            std::min(chosen.width, even(current.width * std::pow(ratio, 1.0 / model.width_power)));
        return next;
    }
    if (current.width > floor.width) {
        next.width =
            std::max(floor.width, even(current.width * std::pow(ratio, 1.0 / model.width_power)));
        return next;
    }
    if (current.fps > floor.fps) {
        next.fps = std::max(floor.fps, static_cast<int>(std::floor(
                                           current.fps * std::pow(ratio, 1.0 / model.fps_power))));
        return next;
    }
    if (current.colors > floor.colors) {
        next.colors = std::max(floor.colors, current.colors / 2);
    }
    return next;
}

double learned_power(double value_a, double bytes_a, double value_b, double bytes_b,
                     double fallback) {
    if (value_a <= 0.0 || value_b <= 0.0 || bytes_a <= 0.0 || bytes_b <= 0.0 ||
        std::abs(std::log(value_a / value_b)) < 0.01) {
        return fallback;
    }
    const double power = std::log(bytes_a / bytes_b) / std::log(value_a / value_b);
    return std::isfinite(power) ? std::clamp(power, POWER_MIN, POWER_MAX) : fallback;
}

} // namespace quarnel::engine
