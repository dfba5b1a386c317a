// Draws the application icon artwork: a blue rounded square with a play triangle and four
// arrows pointing inward, on a square of flat neutral grey (the matte that the program removes
// when it shows the icon).
//
//   quarnel_make_icon <png 512x512> <ico 256x256>
//
// Each size is drawn on its own rather than scaled from the other, so that the edge between
// the grey and the blue is clean at both: an antialiased edge pixel that is nearly all grey
// would still pass for matte, so edge coverage below EDGE_CUTOFF is dropped. What remains of
// an edge is then either the flat grey or clearly blue, and the flood that removes the matte
// stops exactly at the icon's outline.

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

namespace {

// The drawing is laid out on a 512-unit square and scaled to the requested side.
constexpr qreal DESIGN_SIDE = 512.0;
constexpr QRgb MATTE = qRgb(96, 96, 98);
// Smallest edge coverage (of 255) that is drawn; at 24 the faintest blue-on-grey mix already
// has a channel spread of about 19, well clear of what counts as matte.
constexpr int EDGE_CUTOFF = 24;

QPainterPath body_shape() {
    QPainterPath path;
    path.addRoundedRect(QRectF(32, 32, 448, 448), 104, 104);
    return path;
}

void draw_body(QPainter& p) {
    const QPainterPath body = body_shape();
    QLinearGradient fill(QPointF(96, 32), QPointF(416, 480));
    fill.setColorAt(0.0, QColor(0x4F, 0x8F, 0xF7));
    fill.setColorAt(0.55, QColor(0x3B, 0x82, 0xF6));
    fill.setColorAt(1.0, QColor(0x25, 0x63, 0xEB));
    p.fillPath(body, fill);

    // A soft light from the top left gives the flat square some depth.
    p.save();
    p.setClipPath(body);
    QRadialGradient glow(QPointF(150, 90), 360);
    glow.setColorAt(0.0, QColor(255, 255, 255, 60));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillPath(body, glow);
    // Darker rim, drawn inside the shape only, so the outline reads on light and dark alike.
    p.setPen(QPen(QColor(0x1D, 0x4E, 0xD8), 10));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);
    p.restore();
}

void draw_play(QPainter& p) {
    QPainterPath triangle;
    triangle.moveTo(220, 184);
    triangle.lineTo(220, 328);
    triangle.lineTo(340, 256);
    triangle.closeSubpath();
    // The wide round-joined pen rounds the triangle's corners.
    p.setPen(QPen(Qt::white, 28, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(triangle);
}

// One arrow in the top-left corner pointing at the centre; the others are its rotations.
void draw_inward_arrows(QPainter& p) {
    QPainterPath arrow;
    arrow.moveTo(112, 112);
    arrow.lineTo(164, 164);
    arrow.moveTo(122, 164);
    arrow.lineTo(164, 164);
    arrow.lineTo(164, 122);
    p.setPen(QPen(QColor(0xDB, 0xEA, 0xFE), 22, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    for (int quarter = 0; quarter < 4; ++quarter) {
        p.save();
        p.translate(256, 256);
        p.rotate(90.0 * quarter);
        p.translate(-256, -256);
        p.drawPath(arrow);
        p.restore();
    }
}

// The icon alone on transparent, with its faintest edge coverage dropped.
QImage icon_layer(int side) {
    QImage layer(side, side, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(side / DESIGN_SIDE, side / DESIGN_SIDE);
        draw_body(p);
        draw_play(p);
        draw_inward_arrows(p);
    }
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < side; ++x) {
            if (qAlpha(row[x]) < EDGE_CUTOFF) {
                row[x] = 0;
            }
        }
    }
    return layer;
}

QImage artwork(int side) {
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(MATTE);
    QPainter p(&picture);
    p.drawImage(0, 0, icon_layer(side));
    p.end();
    return picture;
}

bool write_image(const QImage& image, const QString& path, const char* format) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, format)) {
        return false;
    }
    return file.commit();
}

} // namespace

int main(int argc, char** argv) {
    // The application object lets the ICO writer plugin be found.
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        err << "usage: quarnel_make_icon <app_icon.png> <app_icon.ico>\n";
        return 2;
    }
    if (!write_image(artwork(512), args.at(1), "png")) {
        err << "cannot write " << args.at(1) << '\n';
        return 1;
    }
    if (!write_image(artwork(256), args.at(2), "ico")) {
        err << "cannot write " << args.at(2) << '\n';
        return 1;
    }
    return 0;
}
