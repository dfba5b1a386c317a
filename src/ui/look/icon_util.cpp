#include "ui/look/icon_util.h"

#include <QtGlobal>

#include <algorithm>
#include <utility>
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

    // The matte test once per pixel; the fill below marks the pixels it clears in the same
    // map, so every pixel is cleared at most once and the work stays bounded by the picture.
    enum : uchar { OTHER = 0, MATTE = 1, CLEARED = 2 };
    std::vector<uchar> map(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const uchar* row = pixel(0, y);
        uchar* cells = map.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            cells[x] = is_matte(row + qsizetype(x) * PIXEL_BYTES) ? MATTE : OTHER;
        }
    }
    const auto cell = [&](int x, int y) -> uchar& {
        return map[size_t(y) * size_t(w) + size_t(x)];
    };

    // Every matte pixel on the edge starts the fill; a span fill clears exactly the matte
    // pixels joined to them through matte neighbours (left, right, above, below), the same set
    // a pixel-by-pixel flood reaches in any order.
    std::vector<std::pair<int, int>> seeds;
    for (int x = 0; x < w; ++x) {
        seeds.emplace_back(x, 0);
        seeds.emplace_back(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        seeds.emplace_back(0, y);
        seeds.emplace_back(w - 1, y);
    }
    // Queues the start of every run of uncleared matte pixels in row y between left and right.
    const auto seed_runs = [&](int left, int right, int y) {
        bool in_run = false;
        for (int x = left; x <= right; ++x) {
            const bool open = cell(x, y) == MATTE;
            if (open && !in_run) {
                seeds.emplace_back(x, y);
            }
            in_run = open;
        }
    };
    while (!seeds.empty()) {
        const auto [x, y] = seeds.back();
        seeds.pop_back();
        if (cell(x, y) != MATTE) {
            continue;
        }
        int left = x;
        while (left > 0 && cell(left - 1, y) == MATTE) {
            --left;
        }
        int right = x;
        while (right + 1 < w && cell(right + 1, y) == MATTE) {
            ++right;
        }
        for (int i = left; i <= right; ++i) {
            cell(i, y) = CLEARED;
            pixel(i, y)[ALPHA] = 0;
        }
        if (y > 0) {
            seed_runs(left, right, y - 1);
        }
        if (y + 1 < h) {
            seed_runs(left, right, y + 1);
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
