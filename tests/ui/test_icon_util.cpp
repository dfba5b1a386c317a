/*
 * Checks the two functions that turn artwork on a grey background into an icon. One floods inwards
 * from the picture's border through pixels that count as matte and sets their alpha to 0 while
 * keeping their colour; the other first centres the picture on a transparent square and then
 * clears the matte in the same way. Small pictures are written as rows of letters, turned into
 * pixels through a legend and compared pixel by pixel; larger ones are filled and their expected
 * result is computed. The last test puts the committed artwork through the same steps and also
 * checks that its colours suit the matte limits.
 */
#include "ui/desktop/resource_location.h"
#include "ui/look/icon_util.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <utility>

using namespace quarnel::ui;

namespace {

// The format both functions return. It is not premultiplied, so a pixel keeps its colour when its
// alpha becomes 0, and the tests can compare that colour.
constexpr QImage::Format RGBA = QImage::Format_RGBA8888;

// Fixture pixels, one letter each.
const QHash<QChar, QColor>& legend() {
    // The letters sit on both sides of each limit: a spread between the highest and lowest channel
    // of at most 12, and an average from 38 to 115. 'a' also guards against integer division, as
    // 346 / 3 would be cut to 115 and pass. 'c' and 'd' average about 54, well inside the range,
    // so only their spread decides.
    static const QHash<QChar, QColor> colours{
        {QLatin1Char('g'), QColor(60, 60, 60)},        // plain matte grey
        {QLatin1Char('W'), QColor(255, 255, 255)},     // white, never matte
        {QLatin1Char('B'), QColor(37, 99, 235)},       // blue, never matte
        {QLatin1Char('a'), QColor(115, 115, 116)},     // average 115.33: just too light
        {QLatin1Char('m'), QColor(115, 115, 115)},     // average exactly 115: matte
        {QLatin1Char('b'), QColor(38, 38, 38)},        // average exactly 38: matte
        {QLatin1Char('n'), QColor(38, 38, 37)},        // average 37.67: just too dark
        {QLatin1Char('c'), QColor(50, 50, 62)},        // spread 12: matte
        {QLatin1Char('d'), QColor(50, 50, 63)},        // spread 13: not matte
        {QLatin1Char('t'), QColor(60, 60, 60, 0)},     // transparent grey: matte
        {QLatin1Char('k'), QColor(0, 0, 0, 0)},        // transparent black: not matte
        {QLatin1Char('h'), QColor(60, 60, 60, 128)},   // half-transparent grey: matte
        {QLatin1Char('p'), QColor(200, 100, 50, 128)}, // half-transparent orange
    };
    return colours;
}

// The first row sets the width, so the list must not be empty and the rows must be equally long. A
// new QImage has undefined contents; the loops paint each pixel.
QImage picture_from(const QStringList& rows) {
    QImage image(int(rows.first().size()), int(rows.size()), RGBA);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // A letter missing from the legend gives an invalid colour, which setPixelColor does
            // not paint, so a new letter has to be added there first.
            image.setPixelColor(x, y, legend().value(rows.at(y).at(x)));
        }
    }
    return image;
}

QImage filled(int width, int height, const QColor& colour, QImage::Format format = RGBA) {
    QImage image(width, height, format);
    image.fill(colour);
    return image;
}

QColor at(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

// The matte test itself, asked of the function on a one-pixel picture.
bool passes_matte_test(QRgb colour) {
    // The only pixel lies on the border, so the flood starts there exactly when the colour is
    // matte. Alpha is forced to 255 first; a 0 afterwards can then have come only from the
    // function.
    QImage one(1, 1, RGBA);
    one.setPixel(0, 0, colour | 0xff000000u);
    return qAlpha(strip_outer_matte(one).pixel(0, 0)) == 0;
}

// The committed artwork, or an empty picture when this build does not find it.
QImage load_committed_artwork(const QString& name) {
    const AppLayout layout = running_app_layout();
    return QImage(base_folder_for(layout) + QStringLiteral("/assets/") + name);
}

} // namespace

// Keeps no state: each test builds its own pictures, and a slot ending in _data supplies the rows
// for the slot of the same name without it.
class TestIconUtil : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // '.' in the expectation: the pixel's alpha becomes 0 and its colour stays; any other
    // character: the pixel keeps all four channels.
    void matte_cases_data() {
        QTest::addColumn<QStringList>("picture");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("all grey becomes transparent, middle too")
            << QStringList{"ggggg", "ggggg", "ggggg", "ggggg", "ggggg"}
            << QStringList{".....", ".....", ".....", ".....", "....."};
        // The white frame is closed, so the flood clears the outer ring and never reaches the grey
        // inside, although that grey is matte by colour.
        QTest::newRow("grey enclosed by a white frame stays")
            << QStringList{"ggggggg", "gWWWWWg", "gWgggWg", "gWgggWg", "gWWWWWg", "ggggggg"}
            << QStringList{".......", ".#####.", ".#####.", ".#####.", ".#####.", "......."};
        // The middle grey touches the cleared corner only diagonally. The flood moves up, down,
        // left and right, so a thin slanted outline is enough to hold it back.
        QTest::newRow("diagonal contact does not carry the flood")
            << QStringList{"gWW", "WgW", "WWW"} << QStringList{".##", "###", "###"};
        // The only way in is the bottom edge at column 3. From there the flood climbs to row 1,
        // runs left to column 1 and goes down one pixel, clearing seven in all.
        QTest::newRow("flood runs around corners")
            << QStringList{"WWWWW", "WgggW", "WgWgW", "WWWgW", "WWWgW"}
            << QStringList{"#####", "#...#", "#.#.#", "###.#", "###.#"};
        // In a picture one pixel high or wide, each pixel is on the border. Grey on both sides of
        // a white or blue pixel is therefore cleared without any path around it.
        QTest::newRow("one pixel high") << QStringList{"gWgBg"} << QStringList{".#.#."};
        QTest::newRow("one pixel wide")
            << QStringList{"g", "g", "W", "g"} << QStringList{".", ".", "#", "."};
        QTest::newRow("blue icon on grey") << QStringList{"gggg", "gBBg", "gBBg", "gggg"}
                                           << QStringList{"....", ".##.", ".##.", "...."};

        // A ring of one colour around a grey centre: the ring and the centre are cleared
        // exactly when the ring's colour is matte.
        const auto ring = [](char c) {
            // The centre is matte in each ring but does not touch the border, so it can be cleared
            // only through the ring: 'm' gives "mmm", "mgm", "mmm" and loses all nine pixels, 'a'
            // keeps all nine.
            const QString edge(3, QLatin1Char(c));
            return QStringList{edge, QString(QLatin1Char(c)) + QLatin1Char('g') + QLatin1Char(c),
                               edge};
        };
        const QStringList cleared{"...", "...", "..."};
        const QStringList kept{"###", "###", "###"};
        QTest::newRow("(115,115,116) is not matte") << ring('a') << kept;
        QTest::newRow("(115,115,115) is matte") << ring('m') << cleared;
        QTest::newRow("(38,38,38) is matte") << ring('b') << cleared;
        QTest::newRow("(38,38,37) is not matte") << ring('n') << kept;
        QTest::newRow("(50,50,62) is matte") << ring('c') << cleared;
        QTest::newRow("(50,50,63) is not matte") << ring('d') << kept;
        QTest::newRow("transparent grey carries the flood") << ring('t') << cleared;
        QTest::newRow("half-transparent grey carries the flood") << ring('h') << cleared;
        // Alpha plays no part in the matte test. Black stops the flood because its average of 0 is
        // below 38, while grey with the same alpha of 0 lets it pass. "Kept" here means that the
        // ring's alpha stays at the 0 it had.
        QTest::newRow("transparent black stops the flood") << ring('k') << kept;
    }
    void matte_cases() {
        QFETCH(QStringList, picture);
        QFETCH(QStringList, expected);
        const QImage input = picture_from(picture);
        const QImage result = strip_outer_matte(input);
        QCOMPARE(result.format(), RGBA);
        QCOMPARE(result.size(), input.size());
        for (int y = 0; y < input.height(); ++y) {
            for (int x = 0; x < input.width(); ++x) {
                const QColor before = at(input, x, y);
                const QColor after = at(result, x, y);
                const QByteArray where = QByteArray::number(x) + ',' + QByteArray::number(y);
                // QColor::rgb() leaves alpha out, so this line compares the three colour channels
                // alone, for cleared pixels too; alpha has its own check below.
                QVERIFY2(after.rgb() == before.rgb(), where);
                const bool cleared = expected.at(y).at(x) == QLatin1Char('.');
                // A kept pixel is held to the alpha it came with, not to 255, since the legend has
                // transparent and half-transparent colours.
                QVERIFY2(after.alpha() == (cleared ? 0 : before.alpha()), where);
            }
        }
    }

    // After the picture come the largest spread, the lowest average and the highest average. Each
    // is moved just far enough to turn a result round: spread 13 admits (50,50,63), a top of 255
    // admits white, and a bottom of 61 shuts out the grey of 60.
    void thresholds_are_parameters() {
        const QImage spread13 = filled(2, 2, QColor(50, 50, 63));
        QCOMPARE(strip_outer_matte(spread13).pixelColor(0, 0).alpha(), 255);
        QCOMPARE(strip_outer_matte(spread13, 13).pixelColor(0, 0).alpha(), 0);
        const QImage white = filled(2, 2, Qt::white);
        QCOMPARE(strip_outer_matte(white, 12, 38, 255).pixelColor(1, 1).alpha(), 0);
        const QImage grey = filled(2, 2, QColor(60, 60, 60));
        QCOMPARE(strip_outer_matte(grey, 12, 61, 115).pixelColor(1, 1).alpha(), 255);
    }

    // RGB32 has no alpha channel to clear, so the result has to come back in another format. The
    // grey at (2,1) lies inside the border and shows that the flood ran on from there.
    void picture_without_alpha_counts_as_opaque() {
        QImage picture = filled(4, 4, QColor(60, 60, 60), QImage::Format_RGB32);
        picture.setPixelColor(1, 1, Qt::white);
        picture.setPixelColor(2, 2, Qt::white);
        const QImage result = strip_outer_matte(picture);
        QCOMPARE(result.format(), RGBA);
        QCOMPARE(at(result, 1, 1), QColor(Qt::white));
        QCOMPARE(at(result, 0, 0), QColor(60, 60, 60, 0));
        QCOMPARE(at(result, 2, 1), QColor(60, 60, 60, 0));
    }

    // The RGBA row matters as much as the others: it needs no conversion, so a function that wrote
    // without detaching would be working on the caller's own pixels.
    void arguments_are_not_modified_data() {
        QTest::addColumn<QImage::Format>("format");
        QTest::newRow("already RGBA") << RGBA;
        QTest::newRow("ARGB32") << QImage::Format_ARGB32;
        QTest::newRow("RGB32") << QImage::Format_RGB32;
    }
    void arguments_are_not_modified() {
        QFETCH(QImage::Format, format);
        const QImage square =
            picture_from({"gggg", "gWgg", "gggg", "gggg"}).convertToFormat(format);
        const QImage wide = picture_from({"gggg", "gWgg"}).convertToFormat(format);
        // copy() makes a separate buffer. A plain assignment would share the pixels with the
        // original and could not serve as a record of them.
        const QImage square_before = square.copy();
        const QImage wide_before = wide.copy();
        const QImage stripped = strip_outer_matte(square);
        const QImage prepared_square = prepare_icon_master(square);
        const QImage prepared_wide = prepare_icon_master(wide);
        QCOMPARE(square, square_before);
        QCOMPARE(wide, wide_before);
        QCOMPARE(qAlpha(stripped.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(prepared_square.pixel(0, 0)), 0);
        // The 4x2 picture is padded to 4x4 with (4 - 2) / 2 = 1 row above it, so row 1 is its own
        // first row. Row 0 is padding and transparent in any case, and would prove nothing.
        QCOMPARE(qAlpha(prepared_wide.pixel(0, 1)), 0);
    }

    // A null picture, such as a failed load gives, is allowed as an argument and comes back null.
    void empty_picture_gives_empty_result() {
        QVERIFY(strip_outer_matte(QImage()).isNull());
        QVERIFY(prepare_icon_master(QImage()).isNull());
    }

    // One flood through four million pixels: each position is queued at most once.
    void large_picture() {
        // Average 96.67 and spread 2, so all of it is matte and the flood has to cross the whole
        // picture.
        const QImage grey = filled(2000, 2000, QColor(96, 96, 98));
        const QImage result = strip_outer_matte(grey);
        // Steps of 97 and 89 make 21 rows of 23 samples, 483 checks instead of four million. The
        // last pixel falls between the steps and is checked separately below, as is the middle.
        for (int y = 0; y < result.height(); y += 97) {
            for (int x = 0; x < result.width(); x += 89) {
                QCOMPARE(qAlpha(result.pixel(x, y)), 0);
            }
        }
        QCOMPARE(qAlpha(result.pixel(1000, 1000)), 0);
        QCOMPARE(qAlpha(result.pixel(1999, 1999)), 0);
    }

    // A picture that is not square is centred on transparent black; its grey, where it meets
    // the square's edge, is cleared, and its framed grey stays.
    void prepare_pads_to_a_square_data() {
        // The offset is half the difference, rounded down: 201 - 100 = 101 gives 50 above, and the
        // odd row ends up below.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::newRow("200x100 at offset 50") << 200 << 100 << 0 << 50;
        QTest::newRow("201x100: 50 rows above, 51 below") << 201 << 100 << 0 << 50;
        QTest::newRow("100x201: 50 columns left, 51 right") << 100 << 201 << 50 << 0;
        QTest::newRow("square stays as it is") << 60 << 60 << 0 << 0;
    }
    void prepare_pads_to_a_square() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, left);
        QFETCH(int, top);
        const QColor grey(60, 60, 60);
        QImage picture = filled(width, height, grey);
        // A white frame 10 pixels in, around more grey.
        for (int x = 10; x < width - 10; ++x) {
            picture.setPixelColor(x, 10, Qt::white);
            // The mirror image of row 10: in a picture 100 high this is row 89, with ten rows of
            // grey outside it on either side.
            picture.setPixelColor(x, height - 11, Qt::white);
        }
        for (int y = 10; y < height - 10; ++y) {
            picture.setPixelColor(10, y, Qt::white);
            picture.setPixelColor(width - 11, y, Qt::white);
        }

        const QImage result = prepare_icon_master(picture);
        const int side = std::max(width, height);
        QCOMPARE(result.format(), RGBA);
        QCOMPARE(result.size(), QSize(side, side));
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // Goes back from the square to the picture's own coordinates; values outside the
                // picture belong to the padding and must be transparent black.
                const int px = x - left;
                const int py = y - top;
                QColor expected(0, 0, 0, 0);
                if (px >= 0 && px < width && py >= 0 && py < height) {
                    const bool framed = px >= 10 && px < width - 10 && py >= 10 && py < height - 10;
                    expected = picture.pixelColor(px, py);
                    // The outer grey loses only its alpha, so (60,60,60,0) is expected here and
                    // not the black of the padding. The frame itself counts as framed and stays
                    // opaque.
                    if (!framed) {
                        expected.setAlpha(0);
                    }
                }
                QVERIFY2(at(result, x, y) == expected,
                         QByteArray::number(x) + ',' + QByteArray::number(y));
            }
        }
    }

    // The added transparent black is not matte: grey that meets it does not start a flood.
    void padding_does_not_seed_the_flood() {
        // The picture lands on rows 1 to 3 of a 6x6 square, where its grey meets only padding and
        // the white ends. Clearing before padding would have removed that grey, since it lies on
        // the picture's own top and bottom edge; this test holds the order of the two steps.
        const QImage picture = picture_from({"WggggW", "WggggW", "WggggW"});
        const QImage result = prepare_icon_master(picture);
        QCOMPARE(result.size(), QSize(6, 6));
        QCOMPARE(at(result, 0, 0), QColor(0, 0, 0, 0));
        for (int y = 1; y <= 3; ++y) {
            for (int x = 0; x < 6; ++x) {
                QCOMPARE(at(result, x, y), at(picture, x, y - 1));
            }
        }
        QCOMPARE(at(result, 5, 5), QColor(0, 0, 0, 0));
    }

    // Pasting scales every channel of a partly transparent pixel, alpha included, by alpha/255
    // (rounded to nearest).
    void prepare_pastes_partly_transparent_pixels_scaled() {
        const QImage picture = picture_from({"pp", "WW", "pp", "WW"});
        const QImage result = prepare_icon_master(picture);
        QCOMPARE(result.size(), QSize(4, 4));
        // 128 / 255 is about 0.502, so 200, 100, 50 and 128 become 100.4, 50.2, 25.1 and 64.3 and
        // round to these values. The picture is two wide in a square of four, so its first column
        // is at x = 1. Opaque white is scaled by 1 and stays as it is.
        QCOMPARE(at(result, 1, 0), QColor(100, 50, 25, 64));
        QCOMPARE(at(result, 2, 2), QColor(100, 50, 25, 64));
        QCOMPARE(at(result, 1, 1), QColor(Qt::white));
        QCOMPARE(at(result, 0, 0), QColor(0, 0, 0, 0));
    }

    void committed_artwork_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("side");
        QTest::newRow("png") << QStringLiteral("app_icon.png") << 512;
        QTest::newRow("ico") << QStringLiteral("app_icon.ico") << 256;
    }
    void committed_artwork() {
        QFETCH(QString, name);
        QFETCH(int, side);
        if (running_app_layout().packaged) {
            QSKIP("an installer build looks for its files beside the executable");
        }
        const QImage artwork = load_committed_artwork(name);
        QVERIFY2(!artwork.isNull(), qPrintable(name));
        QCOMPARE(artwork.size(), QSize(side, side));

        // The matte is one flat grey, and nothing else of the artwork passes for matte: not
        // the outline, and not the antialiased pixels between the grey and the outline.
        const QRgb matte = artwork.pixel(0, 0);
        QVERIFY(passes_matte_test(matte));
        // Gathers the distinct colours first, so that the one-pixel test runs once for each colour
        // and not for each of up to 512 x 512 pixels. Alpha is set to 255 so that it does not
        // split one colour into several.
        QSet<QRgb> colours;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                colours.insert(artwork.pixel(x, y) | 0xff000000u);
            }
        }
        for (const QRgb colour : std::as_const(colours)) {
            if (colour != (matte | 0xff000000u)) {
                QVERIFY2(!passes_matte_test(colour),
                         qPrintable(QColor(colour).name() + QStringLiteral(" passes")));
            }
        }

        const QImage icon = prepare_icon_master(artwork);
        QCOMPARE(icon.size(), QSize(side, side));
        const int last = side - 1;
        // The four corners and the middles of the top and left edges: the icon must touch none of
        // these points.
        for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last),
                                    QPoint(last, last), QPoint(side / 2, 0), QPoint(0, side / 2)}) {
            QCOMPARE(qAlpha(icon.pixel(corner)), 0);
        }
        QCOMPARE(qAlpha(icon.pixel(side / 2, side / 2)), 255);
        // Every pixel ends either fully transparent (the matte) or fully opaque (the icon).
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const QRgb px = icon.pixel(x, y);
                // Works after clearing because a cleared pixel keeps its colour. It also means
                // that no matte colour may be enclosed by the icon: the flood would not reach it,
                // it would stay opaque, and the check would fail.
                const bool is_matte = (px | 0xff000000u) == (matte | 0xff000000u);
                QVERIFY(qAlpha(px) == (is_matte ? 0 : 255));
            }
        }
    }
};

// No GUI application is needed, as the tests use QImage and QColor but no widgets or pixmaps.
QTEST_GUILESS_MAIN(TestIconUtil)
#include "test_icon_util.moc"
