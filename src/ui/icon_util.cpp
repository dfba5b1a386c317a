#include "ui/icon_util.h"

#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace quarnel::ui {

namespace {

constexpr QImage::Format WORK_FORMAT = QImage::Format_RGBA8888;
// Byte offsets inside one RGBA8888 pixel; the format is byte-ordered on every platform.
constexpr int RED = 0;
constexpr int GREEN = 1;
constexpr int BLUE = 2;
constexpr int ALPHA = 3;
constexpr int PIXEL_BYTES = 4;

class MatteTest {
public:
    // Comparing sums against three times the bounds decides "the exact average lies within
    // the bounds" without any rounding.
    MatteTest(int chroma_max, int lum_min, int lum_max)
        : chroma_max_(chroma_max), sum_min_(3 * qint64(lum_min)), sum_max_(3 * qint64(lum_max)) {}

    bool operator()(const uchar* px) const {
        const int r = px[RED];
        const int g = px[GREEN];
        const int b = px[BLUE];
        const int spread = std::max({r, g, b}) - std::min({r, g, b});
        const qint64 sum = r + g + b;
        return spread <= chroma_max_ && sum >= sum_min_ && sum <= sum_max_;
    }

private:
    int chroma_max_;
    qint64 sum_min_;
    qint64 sum_max_;
};

// Mixes the picture into the canvas at the offset, weighted by the picture's own alpha, in all
// four channels. QPainter's source-over would keep a partly transparent pixel's alpha as it is;
// this mix scales the alpha as well, which is what the matte removal expects of its input.
void paste_masked(QImage& canvas, const QImage& picture, int left, int top) {
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* src = picture.constScanLine(y);
        uchar* dst = canvas.scanLine(top + y) + qsizetype(left) * PIXEL_BYTES;
        for (int x = 0; x < picture.width(); ++x) {
            const int alpha = src[ALPHA];
            for (int channel = 0; channel < PIXEL_BYTES; ++channel) {
                const int base = dst[channel];
                dst[channel] = uchar(base + qRound((src[channel] - base) * alpha / 255.0));
            }
            src += PIXEL_BYTES;
            dst += PIXEL_BYTES;
        }
    }
}

} // namespace

QImage strip_outer_matte(const QImage& picture, int chroma_max, int lum_min, int lum_max) {
    QImage out = picture.convertToFormat(WORK_FORMAT);
    const int w = out.width();
    const int h = out.height();
    if (w <= 0 || h <= 0) {
        return out;
    }
    const MatteTest is_matte(chroma_max, lum_min, lum_max);
    uchar* const bits = out.bits(); // detaches: the caller's picture is never touched
    const qsizetype stride = out.bytesPerLine();
    const auto pixel = [&](qsizetype x, qsizetype y) {
        return bits + y * stride + x * PIXEL_BYTES;
    };

    // A position is marked when it enters the queue, so each one enters at most once and the
    // queue never outgrows the picture. Which positions end up cleared does not depend on the
    // order of visits, only on which matte pixels are joined to the edge.
    // QImage caps a picture at 2 GiB, so a pixel index always fits 32 bits.
    std::vector<bool> queued(size_t(w) * size_t(h), false);
    std::vector<quint32> queue;
    const auto enqueue = [&](qsizetype x, qsizetype y) {
        const auto index = quint32(y * w + x);
        if (!queued[index]) {
            queued[index] = true;
            queue.push_back(index);
        }
    };
    const auto seed = [&](qsizetype x, qsizetype y) {
        if (is_matte(pixel(x, y))) {
            enqueue(x, y);
        }
    };

    for (int x = 0; x < w; ++x) {
        seed(x, 0);
        seed(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        seed(0, y);
        seed(w - 1, y);
    }

    for (size_t head = 0; head < queue.size(); ++head) {
        const qsizetype x = qsizetype(queue[head] % quint32(w));
        const qsizetype y = qsizetype(queue[head] / quint32(w));
        uchar* const px = pixel(x, y);
        if (!is_matte(px)) {
            continue;
        }
        px[ALPHA] = 0;
        if (x + 1 < w) {
            enqueue(x + 1, y);
        }
        if (x > 0) {
            enqueue(x - 1, y);
        }
        if (y + 1 < h) {
            enqueue(x, y + 1);
        }
        if (y > 0) {
            enqueue(x, y - 1);
        }
    }
    return out;
}

QImage prepare_icon_master(const QImage& picture) {
    const QImage rgba = picture.convertToFormat(WORK_FORMAT);
    const int w = rgba.width();
    const int h = rgba.height();
    if (w == h) {
        return strip_outer_matte(rgba);
    }
    const int side = std::max(w, h);
    QImage canvas(side, side, WORK_FORMAT);
    if (canvas.isNull()) {
        return canvas;
    }
    canvas.fill(Qt::transparent);
    paste_masked(canvas, rgba, (side - w) / 2, (side - h) / 2);
    return strip_outer_matte(canvas);
}

} // namespace quarnel::ui
