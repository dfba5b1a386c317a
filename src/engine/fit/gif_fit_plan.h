#pragma once

#include <QtGlobal>

#include <cmath>
#include <span>

// The settings a GIF fitted under a size is made at, and how they give way when the GIF is too
// large: the width first, then the frame rate, then the colours, never above what the user chose.

namespace quarnel::engine {

struct GifFitSettings {
    int width = 480;
    int fps = 15;
    int colors = 256;
    bool operator==(const GifFitSettings&) const = default;
};

// The lowest each setting may go: a third of the width chosen (never below 160 px), 8 frames a
// second and 32 colours, or what the user chose when that is lower.
GifFitSettings gif_fit_floor(const GifFitSettings& chosen);

// How the size of a GIF follows its width and frame rate: size ~ width^width_power *
// fps^fps_power. GIFs of detail grow with the area; flat ones much less.
struct GifSizeModel {
    double width_power = 1.6;
    double fps_power = 0.8;
};

// The settings for a GIF of `target` bytes, from one at `current` measured or estimated at
// `bytes`: the width scaled first, within [floor, chosen]; when the width is at its floor, the
// frame rate; then the colours halved. Scaling up (a result well under the target) moves the
// width only. Returns current when nothing can move.
GifFitSettings next_gif_settings(const GifFitSettings& current, double bytes, double target,
                                 const GifFitSettings& chosen, const GifSizeModel& model);

// A size measured or estimated at one value of a setting, the others alike.
struct SizeAt {
    double value = 0.0;
    double bytes = 0.0;
};

// The model's power for a setting from every size seen at its values, by least squares of their
// logarithms: two sizes close together say little, as the samples' own noise swamps the step
// between them, while all of them together span the setting. The fallback when fewer than two
// values are far enough apart.
double fitted_power(std::span<const SizeAt> sizes, double fallback);

} // namespace quarnel::engine
