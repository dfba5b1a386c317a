// Sizes as people read them, and the change a conversion made, as the window's result and the
// command line's summary show them.

#include "engine/text/size_text.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quarnel::engine;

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
        QTest::newRow("280 KB") << qint64(280400) << u"280 KB"_s;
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
        QTest::newRow("smaller") << qint64(1600000) << qint64(290000)
                                 << u"1.6 MB \u2192 290 KB (\u221282 %)"_s;
        QTest::newRow("larger") << qint64(1200000) << qint64(2000000)
                                << u"1.2 MB \u2192 2.0 MB (+67 %)"_s;
        QTest::newRow("same") << qint64(5000) << qint64(5000) << u"5.0 KB \u2192 5.0 KB (0 %)"_s;
        QTest::newRow("rounding hides a growth")
            << qint64(1560000) << qint64(1622000) << u"1.56 MB \u2192 1.62 MB (+4 %)"_s;
        QTest::newRow("whole numbers that look equal")
            << qint64(12000000) << qint64(12400000) << u"12.0 MB \u2192 12.4 MB (+3 %)"_s;
        QTest::newRow("a single byte")
            << qint64(5000) << qint64(5001) << u"5.000 KB \u2192 5.001 KB (0 %)"_s;
        QTest::newRow("across a unit")
            << qint64(999600) << qint64(1000400) << u"0.9996 MB \u2192 1.0004 MB (0 %)"_s;
    }
    void changes() {
        QFETCH(qint64, before);
        QFETCH(qint64, after);
        QFETCH(QString, text);
        QCOMPARE(size_change_text(before, after), text);
    }
};

QTEST_GUILESS_MAIN(TestSizeText)

#include "test_size_text.moc"
