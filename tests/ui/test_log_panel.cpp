/*
 * Checks how the log panel bounds and cleans its text. Lines go in through append_log and are read
 * back from the panel's own count and from its plain text, so the two cannot drift apart
 * unnoticed. Two limits show: an append that reaches 450 lines drops the oldest 119, and a flood
 * is cut to LOG_HARD_LIMIT.
 */
#include "ui/widgets/log_panel.h"

#include "ui_test_main.h"

#include <QElapsedTimer>
#include <QTest>

using namespace Qt::StringLiterals;
using quarnel::ui::LOG_HARD_LIMIT;
using quarnel::ui::LogPanel;

namespace {

QString numbered_lines(int from, int count) {
    QStringList lines;
    for (int i = from; i < from + count; ++i) {
        lines << u"line %1"_s.arg(i);
    }
    return lines.join(u'\n');
}

// Drops one empty entry at the end, left by a closing line break or by an empty panel, whose text
// splits into a single empty string. Blank lines inside the log stay.
QStringList panel_lines(const LogPanel& panel) {
    QStringList lines = panel.toPlainText().split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

} // namespace

class TestLogPanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void single_line_appends_data() {
        QTest::addColumn<int>("appends");
        QTest::addColumn<int>("lines");
        QTest::newRow("449 stay") << 449 << 449;
        QTest::newRow("the 450th trims 119") << 450 << 331;
        QTest::newRow("the 451st") << 451 << 332;
    }
    void single_line_appends() {
        QFETCH(int, appends);
        QFETCH(int, lines);
        LogPanel panel;
        for (int i = 0; i < appends; ++i) {
            panel.append_log(u"line %1"_s.arg(i));
        }
        QCOMPARE(panel.line_count(), lines);
        QCOMPARE(panel_lines(panel).size(), lines);
        QCOMPARE(panel_lines(panel).last(), u"line %1"_s.arg(appends - 1));
    }

    void one_append_trims_at_most_once() {
        LogPanel panel;
        panel.append_log(numbered_lines(0, 400));
        QCOMPARE(panel.line_count(), 400);
        panel.append_log(numbered_lines(400, 300));
        // 400 + 300 = 700 lines pass the trim point and 700 - 119 = 581 remain. That is still
        // above 450, yet the same append does not trim again.
        QCOMPARE(panel.line_count(), 581);
        QCOMPARE(panel_lines(panel).first(), u"line 119"_s);
    }

    void texts_are_trimmed_at_their_end_only() {
        LogPanel panel;
        panel.append_log(u"  indented  \n\n"_s);
        panel.append_log(u"a\n\nb"_s); // a pump run joining "a", "" and "b"
        panel.append_log(u"   \t\n"_s);
        panel.append_log(QString());
        // The last two texts are blank and add no line, while the blank line inside the second
        // text is kept.
        QCOMPARE(panel_lines(panel), (QStringList{u"  indented"_s, u"a"_s, QString(), u"b"_s}));
        QVERIFY(panel.isReadOnly());
    }

    void a_flood_stays_within_the_hard_bound() {
        LogPanel panel;
        panel.resize(500, 140);
        QElapsedTimer clock;
        clock.start();
        for (int round = 0; round < 3; ++round) {
            panel.append_log(numbered_lines(round * 100000, 100000));
            QVERIFY(panel.line_count() <= LOG_HARD_LIMIT);
        }
        QCOMPARE(panel.line_count(), LOG_HARD_LIMIT);
        QCOMPARE(panel_lines(panel).last(), u"line 299999"_s);
        QCOMPARE(panel_lines(panel).first(), u"line %1"_s.arg(300000 - LOG_HARD_LIMIT));
        // The time is reported, not checked, so a slow machine cannot fail the test here.
        qInfo("three appends of 100,000 lines: %lld ms", clock.elapsed());
    }

    void clear_empties_the_panel() {
        LogPanel panel;
        panel.append_log(u"x"_s);
        panel.clear_log();
        QCOMPARE(panel.line_count(), 0);
        QVERIFY(panel.toPlainText().isEmpty());
    }
};

QUARNEL_UI_TEST_MAIN(TestLogPanel, 1920, 1080)

#include "test_log_panel.moc"
