#pragma once

#include <QImage>

// Turning the icon artwork into a picture the window can show.
//
// The artwork is a rounded icon drawn on a square of neutral grey, the matte. Removing the
// matte floods inward from the picture's edge through grey pixels only, so a grey that sits
// inside the icon's outline stays opaque even when it has the very same colour.

namespace quarnel::ui {

// A copy of the picture as 8-bit RGBA in which every matte pixel joined to a matte pixel on
// the picture's edge, through horizontally or vertically adjacent matte pixels, has alpha 0
// (its red, green and blue are kept); every other pixel is unchanged. A pixel is matte when
// max(r, g, b) - min(r, g, b) <= chroma_max and lum_min <= (r + g + b) / 3 <= lum_max, the
// average taken exactly; its alpha plays no part. A picture without alpha counts as opaque.
QImage strip_outer_matte(const QImage& picture, int chroma_max = 12, int lum_min = 38,
                         int lum_max = 115);

// The picture made square and freed of its outer matte, as 8-bit RGBA. A picture that is not
// square is centred (offsets rounded down) on a transparent black square as wide as its longer
// side; each channel there becomes value * alpha / 255, so a partly transparent pixel is
// scaled, alpha included. The added transparent black is not matte, so the flood starts only
// where the picture itself reaches the square's edge.
QImage prepare_icon_master(const QImage& picture);

} // namespace quarnel::ui
