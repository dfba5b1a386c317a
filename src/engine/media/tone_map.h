#pragma once

#include <QString>

#include <optional>

// A picture of high dynamic range brought down to standard range (BT.709), for a result that has
// no place for HDR (H.264, a GIF) or whose maker did not ask to keep it: linear light at a
// nominal 100 nits, into BT.709's primaries, Hable's curve without desaturation, back to
// BT.709's transfer and matrix in TV range, dithered down to 8 bits. zscale does the resize in
// its first step, at the output's size, so the floating-point work costs little more than the
// resize alone.

namespace quarnel::engine {

struct ToneMap {
    // The brightest the source gets, in nits, when it tells (its MaxCLL or its mastering
    // display): the curve's top. Without it the filter takes the frames' own metadata.
    std::optional<double> peak_nits;
};

// The chain, the picture sized in its first step by the expressions `width` and `height`
// ("1280", "-2", "'min(480,iw)'") and the scaler of swscale's flags name `scale_flags`; the
// input's own size when `width` is empty.
QString tone_mapped_filter(const ToneMap& tone_map, const QString& width, const QString& height,
                           const QString& scale_flags);

// zscale's filter for a swscale flags name: "lanczos" stays, "gauss" is the soft "bicubic",
// everything else "bilinear".
QString zscale_filter_for(const QString& scale_flags);

} // namespace quarnel::engine
