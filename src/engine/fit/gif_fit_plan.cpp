/*
 * Works out the settings for a fit's next try from the size of the last one, and fits the
 * exponents that this step relies on. Each step moves a single setting, which lets the caller tie
 * the change in size to it.
 */
#include "engine/fit/gif_fit_plan.h"

#include <algorithm>

namespace quarnel::engine {

namespace {

constexpr int LEAST_WIDTH = 160;
constexpr int LEAST_FPS = 8;
constexpr int LEAST_COLORS = 32;
// These bounds keep a noisy fit from causing wild steps: at half the target ratio, the width is
// scaled by between 0.25 and about 0.76.
constexpr double POWER_MIN = 0.5;
constexpr double POWER_MAX = 2.5;

int even(double value) {
    return std::max(2, static_cast<int>(std::lround(value / 2.0)) * 2);
}

} // namespace

GifFitSettings gif_fit_floor(const GifFitSettings& chosen) {
    // A chosen width of 900 gives a floor of 300, one of 320 gives 160, and one of 120 stays at
    // 120.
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
        // At 480 px, twice the target and a power of 1.6, the factor is about 0.65, which gives
        // 312 px.
        next.width =
            std::max(floor.width, even(current.width * std::pow(ratio, 1.0 / model.width_power)));
        return next;
    }
    if (current.fps > floor.fps) {
        // Rounded down, so that the rate does not round back to where it was.
        next.fps = std::max(floor.fps, static_cast<int>(std::floor(
                                           current.fps * std::pow(ratio, 1.0 / model.fps_power))));
        return next;
    }
    if (current.colors > floor.colors) {
        next.colors = std::max(floor.colors, current.colors / 2);
    }
    return next;
}

// The power is the slope of log size against log value: if doubling the width makes the GIF four
// times larger, it is 2.
double fitted_power(std::span<const SizeAt> sizes, double fallback) {
    double sum_x = 0.0;
    double sum_y = 0.0;
    double count = 0.0;
    for (const SizeAt& size : sizes) {
        if (size.value > 0.0 && size.bytes > 0.0) {
            sum_x += std::log(size.value);
            sum_y += std::log(size.bytes);
            count += 1.0;
        }
    }
    if (count < 2.0) {
        return fallback;
    }
    const double mean_x = sum_x / count;
    const double mean_y = sum_y / count;
    double spread = 0.0;
    double together = 0.0;
    for (const SizeAt& size : sizes) {
        // The same test as in the first loop, since the means cover only those sizes.
        if (size.value > 0.0 && size.bytes > 0.0) {
            const double x = std::log(size.value) - mean_x;
            spread += x * x;
            together += x * (std::log(size.bytes) - mean_y);
        }
    }
    // Values within about a per cent of each other tell nothing.
    if (spread < 1e-4) {
        return fallback;
    }
    const double power = together / spread;
    return std::isfinite(power) ? std::clamp(power, POWER_MIN, POWER_MAX) : fallback;
}

} // namespace quarnel::engine
