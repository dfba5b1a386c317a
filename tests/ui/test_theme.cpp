/*
 * Checks the program's look: the fonts for each system, the appearance mode, the palettes and the
 * neon button style. Most checks read properties back. Where those cannot prove the result, the
 * tests draw: characters are painted into images and compared, and a styled button is grabbed with
 * its holder and sampled at single pixels.
 */
#include "ui/look/theme.h"
#include "ui/widgets/neon_widgets.h"

#include "ui_test_main.h"

#include <QFontInfo>
#include <QPainter>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quarnel;
namespace theme = quarnel::ui::theme;

namespace {

// A picture of one character in a font, to tell a real glyph from a missing-glyph box.
QImage glyph(const QFont& font, const QString& text) {
    // Size, background and pen are the same for each picture, so two of them differ only if the
    // drawn shapes do.
    QImage image(40, 40, QImage::Format_ARGB32);
    // A new QImage starts with undefined pixels; without the fill, equal glyphs could compare as
    // different.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

} // namespace

class TestTheme : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void families_per_system_data() {
        QTest::addColumn<Os>("os");
        QTest::addColumn<QString>("ui");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("mono");
        // Only macOS has a separate family for titles, and its log shares the text family. The
        // other two use one family for text and titles and another for the log.
        QTest::newRow("macOS") << Os::MacOS << u"SF Pro Text"_s << u"SF Pro Display"_s
                               << u"SF Pro Text"_s;
        QTest::newRow("Windows") << Os::Windows << u"Segoe UI"_s << u"Segoe UI"_s
                                 << u"Cascadia Mono"_s;
        QTest::newRow("Linux") << Os::Linux << u"Ubuntu"_s << u"Ubuntu"_s << u"Ubuntu Mono"_s;
    }
    void families_per_system() {
        QFETCH(Os, os);
        QFETCH(QString, ui);
        QFETCH(QString, display);
        QFETCH(QString, mono);
        // Only the first family is compared, which is the one asked for; it need not be installed
        // on the machine running the test.
        QCOMPARE(theme::font(13, u"normal"_s, false, os).families().first(), ui);
        // The third argument selects the display family: on macOS, SF Pro Display in place of SF
        // Pro Text.
        const QFont title = theme::font(26, u"bold"_s, true, os);
        QCOMPARE(title.families().first(), display);
        QVERIFY(title.bold());
        QCOMPARE(title.pixelSize(), 26);
        const QFont log = theme::log_font(os);
        QCOMPARE(log.families().first(), mono);
        QCOMPARE(log.pixelSize(), 11);
        const QFont tab = theme::tab_font(true, os);
        QCOMPARE(tab.families().first(), ui);
        QCOMPARE(tab.pixelSize(), 13);
        QVERIFY(tab.bold());
        QVERIFY(!theme::tab_font(false, os).bold());
    }

    void normal_weight_is_the_default() {
        QCOMPARE(theme::font(13), theme::font(13, u"normal"_s));
        QVERIFY(!theme::font(13).bold());
    }

    void hangul_shows_and_the_log_is_monospaced() {
        // Debian has no "Ubuntu" family: the fallbacks must still draw Hangul.
        const QFont ui_font = theme::font(13);
        // If the font had only a missing-glyph box to offer, both syllables would give the same
        // picture.
        QVERIFY(glyph(ui_font, u"한"_s) != glyph(ui_font, u"국"_s));
        // U+E000 is a private-use code point with no standard character, so it serves as the
        // sample of a missing glyph.
        QVERIFY(glyph(ui_font, u"한"_s) != glyph(ui_font, QString(QChar(0xE000))));
        const QFont log = theme::log_font();
        // QFontInfo describes the font really matched on this machine, while QFont only repeats
        // the request.
        QVERIFY(QFontInfo(log).fixedPitch());
        QVERIFY(glyph(log, u"종"_s) != glyph(log, u"료"_s));
    }

    void unknown_modes_mean_system_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("expected");
        // Modes are matched by letter case: "Dark" is unknown and becomes "system", while "dark"
        // is kept.
        QTest::newRow("Dark") << u"Dark"_s << u"system"_s;
        QTest::newRow("empty") << QString() << u"system"_s;
        QTest::newRow("auto") << u"auto"_s << u"system"_s;
        QTest::newRow("dark") << u"dark"_s << u"dark"_s;
        QTest::newRow("light") << u"light"_s << u"light"_s;
    }
    void unknown_modes_mean_system() {
        QFETCH(QString, mode);
        QFETCH(QString, expected);
        theme::init_appearance(mode);
        QCOMPARE(theme::appearance_mode(), expected);
        // The mode lasts beyond this test, so light is set again for those that follow.
        theme::init_appearance(u"light"_s);
    }

    void palettes_carry_the_blue_accent() {
        for (const theme::Scheme scheme : {theme::Scheme::Light, theme::Scheme::Dark}) {
            const QPalette p = theme::detail::blue_palette(scheme);
            QCOMPARE(p.color(QPalette::Highlight), QColor(u"#3B82F6"_s));
            QCOMPARE(theme::detail::palette_is_dark(p), scheme == theme::Scheme::Dark);
        }
    }

    void neon_style_replaces_the_accent_style() {
        QWidget holder;
        holder.setAttribute(Qt::WA_StyledBackground);
        // A white holder gives the corner pixel sampled below a known colour.
        holder.setStyleSheet(u"background-color: #FFFFFF;"_s);
        holder.resize(220, 70);
        QPushButton button(u"Export"_s, &holder);
        int clicks = 0;
        QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
        // The look before styling: the font must go from 15 to 16 and the height from 40 to 46,
        // while the text and the click connection survive.
        button.setProperty("role", u"accent"_s);
        button.setFont(theme::font(15, u"bold"_s));
        button.setFixedHeight(40);

        // The button itself comes back, not a replacement, so pointers and connections to it stay
        // valid.
        QCOMPARE(ui::style_neon_primary_button(&button), &button);

        const ui::NeonStyle* style = ui::neon_style(&button);
        QVERIFY(style != nullptr);
        QCOMPARE(style->corner_radius, 14);
        QCOMPARE(style->border_width, 1.5);
        QCOMPARE(QString::fromLatin1(style->fill.light), u"#3B82F6"_s);
        QCOMPARE(QString::fromLatin1(style->hover_fill.dark), u"#5B9BFA"_s);
        QCOMPARE(QString::fromLatin1(style->border.light), u"#60A5FA"_s);
        QCOMPARE(QString::fromLatin1(style->text.dark), u"#FFFFFF"_s);
        QCOMPARE(button.height(), 46);
        QCOMPARE(button.font(), theme::font(16, u"bold"_s));
        QCOMPARE(button.text(), u"Export"_s);
        button.click();
        QCOMPARE(clicks, 1);

        // Drawn: the fill in the middle, the holder showing at the rounded corners.
        button.setGeometry(10, 10, 200, 46);
        holder.show();
        const QImage picture = holder.grab().toImage();
        // The button covers x 10 to 209 and y 10 to 55 of the holder. Point (30, 18) is 20 across
        // and 8 down inside it, past the border and the rounded corner and left of the centred
        // label. Point (10, 10) is its outermost corner, which the radius of 14 leaves uncovered.
        QCOMPARE(picture.pixelColor(30, 18), QColor(u"#3B82F6"_s));
        QCOMPARE(picture.pixelColor(10, 10), QColor(u"#FFFFFF"_s));

        // Styling twice leaves one style, with the new height.
        ui::style_neon_primary_button(&button, 50);
        // The second argument sets the height, so the 46 seen earlier is what a call without it
        // gives.
        QCOMPARE(button.height(), 50);
        // The style is looked up again, so the check does not rely on the pointer taken before the
        // second styling.
        QCOMPARE(ui::neon_style(&button)->height, 50);
    }
};

QUARNEL_UI_TEST_MAIN(TestTheme, 1920, 1080)

#include "test_theme.moc"
