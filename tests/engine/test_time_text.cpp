/*
 * Feeds typed times to read_time_text and compares the seconds it returns, or the empty result for
 * text it refuses. Every row is read under three locales, with Qt's default and the C library's
 * both switched, since either could change how a decimal mark is read. Afterwards both are set to
 * C, so that later rows start from there.
 */
#include "engine/text/time_text.h"

#include <QLocale>
#include <QTest>

#include <clocale>

using namespace quarnel::engine;
using namespace Qt::StringLiterals;

// Lets QTest keep this type in a data column and QFETCH take it out again.
Q_DECLARE_METATYPE(std::optional<double>)

// Start and length as the user types them, read the same under every locale.
class TestTimeText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void forms_people_type_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("seconds");
        // A row's value must have exactly the column's type; a bare 90 would be an int, which
        // QTest rejects.
        const auto is = [](double value) { return std::optional<double>(value); };
        const std::optional<double> refused;
        QTest::newRow("seconds") << u"90"_s << is(90);
        QTest::newRow("fraction") << u"2.5"_s << is(2.5);
        QTest::newRow("comma") << u"2,5"_s << is(2.5);
        QTest::newRow("spaces") << u"  2.25 "_s << is(2.25);
        QTest::newRow("leading point") << u".5"_s << is(0.5);
        QTest::newRow("trailing point") << u"5."_s << is(5.0);
        QTest::newRow("with unit") << u"10s"_s << is(10);
        QTest::newRow("with unit and space") << u"2.5 s"_s << is(2.5);
        QTest::newRow("Korean unit") << u"10초"_s << is(10);
        QTest::newRow("m:ss") << u"1:30"_s << is(90);
        QTest::newRow("m:ss with fraction") << u"1:30.5"_s << is(90.5);
        QTest::newRow("m:ss with comma") << u"0:07,25"_s << is(7.25);
        // The leading field may pass 59: 75 times 60 is 4500. Later fields may not, as the refused
        // rows show.
        QTest::newRow("minutes past an hour") << u"75:00"_s << is(4500);
        QTest::newRow("h:mm:ss") << u"00:01:30"_s << is(90);
        // 3600 + 2 * 60 + 3.25 = 3723.25.
        QTest::newRow("h:mm:ss long") << u"1:02:03.25"_s << is(3723.25);
        QTest::newRow("zero") << u"0"_s << is(0);
        QTest::newRow("empty") << QString() << refused;
        QTest::newRow("letters") << u"abc"_s << refused;
        QTest::newRow("negative") << u"-1"_s << refused;
        QTest::newRow("plus") << u"+2"_s << refused;
        QTest::newRow("exponent") << u"1e9"_s << refused;
        QTest::newRow("seconds past 59") << u"1:60"_s << refused;
        QTest::newRow("minutes past 59 with hours") << u"1:60:00"_s << refused;
        QTest::newRow("four fields") << u"1:2:3:4"_s << refused;
        QTest::newRow("empty field") << u"1::30"_s << refused;
        QTest::newRow("unit after m:ss") << u"1:30s"_s << refused;
        // A comma counts as a decimal mark, not as a separator of thousands, so this text has two
        // marks.
        QTest::newRow("two points") << u"1,000.5"_s << refused;
        QTest::newRow("lone point") << u"."_s << refused;
        QTest::newRow("infinity") << u"inf"_s << refused;
        QTest::newRow("hex") << u"0x10"_s << refused;
        QTest::newRow("thousands") << u"1 000"_s << refused;
        // Four hundred nines are beyond the largest double, about 1.8e308.
        QTest::newRow("too large to be a number") << QString(400, u'9') << refused;
    }
    void forms_people_type() {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, seconds);
        for (const char* name : {"C", "de_DE", "ko_KR"}) {
            QLocale::setDefault(QLocale(QLatin1String(name)));
            std::setlocale(LC_ALL, (QByteArray(name) + ".UTF-8").constData());
            // Exact comparison works because the fractions used, .25 and .5, have exact binary
            // forms.
            QCOMPARE(read_time_text(text), seconds);
        }
        QLocale::setDefault(QLocale::c());
        std::setlocale(LC_ALL, "C");
    }
};

QTEST_GUILESS_MAIN(TestTimeText)

#include "test_time_text.moc"
