// Sizes as people read them, and the change a conversion made, as the window's result and the
// command line's summary show them; a size beside a limit, as they and the fit's log show it.

#include "engine/media/size_limit.h"
#include "engine/text/size_text.h"

#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace quarnel::engine;

namespace {

// The bytes a shown size stands for: "1.06 MB" is 1,060,000.
double bytes_read(const QString& text) {
    const QString unit = text.section(u' ', 1);
    const QStringList units{u"B"_s, u"KB"_s, u"MB"_s, u"GB"_s, u"TB"_s};
    return text.section(u' ', 0, 0).toDouble() * std::pow(1000.0, units.indexOf(unit));
}

int side_of(double a, double b) {
    // The two comparisons count as 0 or 1, so the result is 1 for a above b, -1 for a below b and
    // 0 for equal.
    return (a > b) - (a < b);
}

} // namespace

// The rows fix exact texts; the_side_always_shows instead reads the texts back as numbers and
// checks a rule over many sizes.
class TestSizeText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sizes_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("bytes") << qint64(512) << u"512 B"_s;
        QTest::newRow("999 B") << qint64(999) << u"999 B"_s;
        QTest::newRow("1 KB") << qint64(1000) << u"1.0 KB"_s;
        QTest::newRow("9.5 KB") << qint64(9500) << u"9.5 KB"_s;
        // From ten of a unit upwards there are no decimals, below ten there is one: compare 9.5 KB
        // above.
        QTest::newRow("280 KB") << qint64(280400) << u"280 KB"_s;
        // 999.6 KB would round to "1000 KB", so the next unit is taken.
        QTest::newRow("rounds up to MB") << qint64(999600) << u"1.0 MB"_s;
        QTest::newRow("1.6 MB") << qint64(1600000) << u"1.6 MB"_s;
        QTest::newRow("12 MB") << qint64(12345678) << u"12 MB"_s;
        QTest::newRow("1.2 GB") << qint64(1234567890) << u"1.2 GB"_s;
        QTest::newRow("3.5 TB") << qint64(3500000000000) << u"3.5 TB"_s;
    }
    void sizes() {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(size_text(bytes), text);
    }

    void changes_data() {
        QTest::addColumn<qint64>("before");
        QTest::addColumn<qint64>("after");
        QTest::addColumn<QString>("text");
        // The change is counted from the size before: (290,000 - 1,600,000) / 1,600,000 is -81.9
        // %, shown as 82 with a true minus sign, not a hyphen.
        QTest::newRow("smaller") << qint64(1600000) << qint64(290000)
                                 << u"1.6 MB \u2192 290 KB (\u221282 %)"_s;
        QTest::newRow("larger") << qint64(1200000) << qint64(2000000)
                                << u"1.2 MB \u2192 2.0 MB (+67 %)"_s;
        // No change carries no sign.
        QTest::newRow("same") << qint64(5000) << qint64(5000) << u"5.0 KB \u2192 5.0 KB (0 %)"_s;
        // With one decimal both would read "1.6 MB", so both get a second one. The growth is
        // 62,000 of 1,560,000, or 3.97 %.
        QTest::newRow("rounding hides a growth")
            << qint64(1560000) << qint64(1622000) << u"1.56 MB \u2192 1.62 MB (+4 %)"_s;
        // Both would read "12 MB" by the rule for whole numbers; one decimal is enough to part
        // them.
        QTest::newRow("whole numbers that look equal")
            << qint64(12000000) << qint64(12400000) << u"12.0 MB \u2192 12.4 MB (+3 %)"_s;
        // Decimals are added until the texts differ, here three. The percentage, 0.02, still
        // rounds to 0 and then has no sign.
        QTest::newRow("a single byte")
            << qint64(5000) << qint64(5001) << u"5.000 KB \u2192 5.001 KB (0 %)"_s;
        // Both sizes are shown in MB. With three decimals each would still read 1.000, hence four.
        QTest::newRow("across a unit")
            << qint64(999600) << qint64(1000400) << u"0.9996 MB \u2192 1.0004 MB (0 %)"_s;
    }
    void changes() {
        QFETCH(qint64, before);
        QFETCH(qint64, after);
        QFETCH(QString, text);
        QCOMPARE(size_change_text(before, after), text);
    }

    void sizes_beside_a_limit_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("shown_size");
        QTest::addColumn<QString>("shown_limit");
        // One decimal would give 1.1 MB, which reads as over a limit of 1.07 MB although the size
        // is under it.
        QTest::newRow("under, which one decimal hid")
            << qint64(1'056'862) << qint64(1'070'000) << u"1.06 MB"_s << u"1.07 MB"_s;
        // As a whole number the size would read 430 KB, the same as the limit it exceeds.
        QTest::newRow("over, which whole numbers hid")
            << qint64(430'200) << qint64(430'000) << u"430.2 KB"_s << u"430 KB"_s;
        QTest::newRow("well under")
            << qint64(9'400'000) << qint64(10'000'000) << u"9.4 MB"_s << u"10 MB"_s;
        QTest::newRow("equal") << qint64(430'000) << qint64(430'000) << u"430 KB"_s << u"430 KB"_s;
        // One decimal would make this 1.1 MB, over a limit it exactly meets.
        QTest::newRow("equal, with decimals")
            << qint64(1'070'000) << qint64(1'070'000) << u"1.07 MB"_s << u"1.07 MB"_s;
        // A byte is the sixth decimal of a MB; with five the size would read as the limit.
        QTest::newRow("one byte over")
            << qint64(1'000'001) << qint64(1'000'000) << u"1.000001 MB"_s << u"1 MB"_s;
        QTest::newRow("one byte under")
            << qint64(999'999) << qint64(1'000'000) << u"0.999999 MB"_s << u"1 MB"_s;
        QTest::newRow("one byte under, KB")
            << qint64(429'999) << qint64(430'000) << u"429.999 KB"_s << u"430 KB"_s;
        QTest::newRow("one byte over, KB")
            << qint64(430'001) << qint64(430'000) << u"430.001 KB"_s << u"430 KB"_s;
        // One decimal would give 8.0 MB, equal to the limit; two put it above.
        QTest::newRow("an estimate that rounds to the limit")
            << qint64(8'049'000) << qint64(8'000'000) << u"8.05 MB"_s << u"8 MB"_s;
        // A smaller or larger unit than the limit's tells the side by itself.
        QTest::newRow("KB under an MB limit")
            << qint64(280'400) << qint64(1'000'000) << u"280 KB"_s << u"1 MB"_s;
        QTest::newRow("GB over an MB limit")
            << qint64(1'234'567'890) << qint64(800'000'000) << u"1.2 GB"_s << u"800 MB"_s;
        QTest::newRow("nothing") << qint64(0) << qint64(100'000) << u"0 B"_s << u"100 KB"_s;
        // Across a unit's boundary, the unit that would tell the wrong side is not taken.
        QTest::newRow("under 1 MB, rounding up to it")
            << qint64(999'600) << qint64(1'000'000) << u"0.9996 MB"_s << u"1 MB"_s;
        // Rounding up to 1.0 MB does no harm here, as it still reads as under 5 MB, so the short
        // text stays.
        QTest::newRow("under 1 MB, far under the limit")
            << qint64(999'600) << qint64(5'000'000) << u"1.0 MB"_s << u"5 MB"_s;
        // The plain text would be 1.0 GB, which reads as more than 999.9 MB, so the size stays in
        // MB.
        QTest::newRow("under the limit, rounding up to a GB")
            << qint64(999'600'000) << qint64(999'900'000) << u"999.6 MB"_s << u"999.9 MB"_s;
        QTest::newRow("under 2 GB")
            << qint64(1'950'000'000) << qint64(2'000'000'000) << u"1.95 GB"_s << u"2 GB"_s;
        // In GB a single byte is the ninth decimal, so all nine are needed.
        QTest::newRow("one byte over 2 GB")
            << qint64(2'000'000'001) << qint64(2'000'000'000) << u"2.000000001 GB"_s << u"2 GB"_s;
        // The limit keeps every digit it has, so that a size under it never reads as equal.
        QTest::newRow("a limit with more digits")
            << qint64(1'070'000) << qint64(1'070'001) << u"1.07 MB"_s << u"1.070001 MB"_s;
    }
    void sizes_beside_a_limit() {
        QFETCH(qint64, size);
        QFETCH(qint64, limit);
        QFETCH(QString, shown_size);
        QFETCH(QString, shown_limit);
        const SizeBesideLimit shown = size_beside_limit(size, limit);
        QCOMPARE(shown.size, shown_size);
        QCOMPARE(shown.limit, shown_limit);
    }

    // Around every limit, whatever the size, the two texts read on the sides the bytes are on,
    // and the limit reads as the limit's own text does.
    void the_side_always_shows_data() {
        QTest::addColumn<qint64>("limit");
        QTest::newRow("100 KB") << qint64(100'000);
        QTest::newRow("430 KB") << qint64(430'000);
        QTest::newRow("1 MB") << qint64(1'000'000);
        QTest::newRow("1.07 MB") << qint64(1'070'000);
        QTest::newRow("25 MB") << qint64(25'000'000);
        QTest::newRow("2.5 GB") << qint64(2'500'000'000);
    }
    void the_side_always_shows() {
        QFETCH(qint64, limit);
        // The values sit on and beside half a step of rounding: 50 bytes is half of 0.1 KB, 500
        // half a KB, 5,000 half of 0.01 MB, 50,000 half of 0.1 MB and 500,000 half a MB. Offset 0
        // tests a size equal to the limit.
        const qint64 offsets[] = {0,      1,      2,      49,      50,     51,    499,
                                  500,    501,    999,    1'000,   4'999,  5'000, 5'001,
                                  49'999, 50'000, 50'001, 499'999, 500'000};
        for (const qint64 offset : offsets) {
            for (const qint64 size : {limit - offset, limit + offset, limit / 2, limit * 2}) {
                const SizeBesideLimit shown = size_beside_limit(size, limit);
                // The size beside it must not change how the limit is written.
                QCOMPARE(shown.limit, size_limit_text(limit));
                // Compares signs, not values: the texts may round as they like so long as under,
                // equal and over come out as they do for the bytes. The byte counts are small
                // enough for a double to hold them exactly.
                QVERIFY2(side_of(bytes_read(shown.size), bytes_read(shown.limit)) ==
                             side_of(static_cast<double>(size), static_cast<double>(limit)),
                         qPrintable(QStringLiteral("%1 beside %2: %3 (limit %4)")
                                        .arg(size)
                                        .arg(limit)
                                        .arg(shown.size, shown.limit)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestSizeText)

#include "test_size_text.moc"
