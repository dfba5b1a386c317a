/*
 * Builds the text of an FFmpeg filter chain that resizes and linearises a picture, compresses its
 * highlights and returns it to 8-bit BT.709. The order matters: the tonemap filter works on linear
 * floating-point light, so the transfer and pixel format are set before it and undone after it.
 */
#include "engine/media/tone_map.h"

namespace quarnel::engine {

namespace {

// The nominal peak of standard range, in nits: linear light 1.0.
constexpr double NOMINAL_PEAK_NITS = 100.0;

} // namespace

QString zscale_filter_for(const QString& scale_flags) {
    if (scale_flags == QLatin1String("lanczos")) {
        return QStringLiteral("lanczos");
    }
    if (scale_flags == QLatin1String("gauss")) {
        return QStringLiteral("bicubic");
    }
    return QStringLiteral("bilinear");
}

QString tone_mapped_filter(const ToneMap& tone_map, const QString& width, const QString& height,
                           const QString& scale_flags) {
    QString first = QStringLiteral("zscale=");
    if (!width.isEmpty()) {
        first += QStringLiteral("w=%1:h=%2:").arg(width, height);
    }
    first += QStringLiteral("f=%1:t=linear:npl=%2")
                 .arg(zscale_filter_for(scale_flags), QString::number(NOMINAL_PEAK_NITS));
    QString curve = QStringLiteral("tonemap=hable:desat=0");
    // The peak is given in multiples of nominal white: 1000 nits becomes peak=10. One at or below
    // 100 nits is left out.
    if (tone_map.peak_nits && *tone_map.peak_nits > NOMINAL_PEAK_NITS) {
        curve += QStringLiteral(":peak=%1").arg(*tone_map.peak_nits / NOMINAL_PEAK_NITS);
    }
    return first + QStringLiteral(",format=gbrpf32le,zscale=p=bt709,") + curve +
           QStringLiteral(",zscale=t=bt709:m=bt709:r=tv:d=error_diffusion,format=yuv420p");
}

} // namespace quarnel::engine
