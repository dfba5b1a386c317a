/*
 * Checks how progress text becomes reports, along with the duration parser, the line splitter and
 * the bounded tail of diagnostic lines. Text reaches ProgressTracker either straight through apply
 * or from a file through read_progress_updates, and its callback gets a percentage when a length
 * is known, or otherwise only the seconds done. The tracker, splitter and tail keep state between
 * calls, so the order of the steps in a row is part of what is tested.
 */
#include "engine/jobs/progress_tracker.h"
#include "engine/tools/diagnostic_tail.h"
#include "engine/tools/line_splitter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace quarnel::engine;

// Lets QVariant carry the optional, which the addColumn and QFETCH calls below need.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// Feeds one text per step and collects what the tracker reports: each percentage, or, where it
// tells none, the seconds done as a negative number, so that the two are told apart.
QList<double> reports_for(const QStringList& steps, std::optional<double> dur) {
    // Declared before the tracker, whose callback refers to it, so the list outlives the tracker.
    // The path is empty because text goes in through apply and no file is read.
    QList<double> reports;
    ProgressTracker tracker(QString(), [&reports](std::optional<double> pct, double done) {
        reports << (pct ? *pct : -done);
    });
    for (const QString& text : steps) {
        tracker.apply(text, dur);
    }
    return reports;
}

// Builds one complete progress line from microseconds: out_us(1'000'000) is one second, or 10
// percent of the 10.0 second length used below.
QString out_us(qint64 us) {
    return QStringLiteral("out_time_us=%1\n").arg(us);
}

} // namespace

class TestProgressTracker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void chunk_parsing_data() {
        QTest::addColumn<QString>("chunk");
        QTest::addColumn<qlonglong>("out_us");
        QTest::addColumn<bool>("end");
        // An out_us of -1 means that the text held no usable time, which keeps it distinct from a
        // real time of 0.
        QTest::newRow("N/A only") << "out_time_us=N/A\n" << -1LL << false;
        QTest::newRow("unset and empty") << "out_time_us=unset\nout_time_us=\n" << -1LL << false;
        QTest::newRow("largest wins, end") << "out_time_us=15\nout_time_us=30\nprogress=end\n"
                                           << 30LL << true;
        // The largest time counts, not the last one: 30 followed by 15 still gives 30.
        QTest::newRow("not sorted") << "out_time_us=30\nout_time_us=15\n" << 30LL << false;
        QTest::newRow("negative ignored") << "out_time_us=-5\n" << -1LL << false;
        QTest::newRow("spaces and CRLF") << "  out_time_us= 42 \r\nprogress=end\r\n"
                                         << 42LL << true;
        QTest::newRow("garbage skipped") << "out_time_us=12abc\nout_time_us=7\n" << 7LL << false;
        QTest::newRow("plus sign") << "out_time_us=+9\n" << 9LL << false;
        QTest::newRow("continue") << "progress=continue\n" << -1LL << false;
        // A text may stop in the middle of a word, so "en" must not be taken for "end".
        QTest::newRow("cut end marker") << "progress=en" << -1LL << false;
        QTest::newRow("other keys") << "out_time_ms=99\nframe=3\n" << -1LL << false;
    }
    void chunk_parsing() {
        QFETCH(QString, chunk);
        QFETCH(qlonglong, out_us);
        QFETCH(bool, end);
        const detail::ProgressChunk parsed = detail::parse_progress_chunk(chunk);
        QCOMPARE(parsed.out_us, out_us);
        QCOMPARE(parsed.end, end);
    }

    void tracker_reports_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<std::optional<double>>("dur");
        QTest::addColumn<QList<double>>("expected");
        // The times are 10, 10.1 and 11 percent of ten seconds. The gain of 0.1 is not reported,
        // while the gain of 1 since the last report is.
        QTest::newRow("small steps are held back")
            << QStringList{out_us(1'000'000), out_us(1'010'000), out_us(1'100'000)}
            << std::optional<double>(10.0) << QList<double>{10.0, 11.0};
        QTest::newRow("first step reports zero")
            << QStringList{out_us(0)} << std::optional<double>(10.0) << QList<double>{0.0};
        // 10.5 of 10 seconds would be 105 percent, so the report is capped at 99.95. Once past the
        // end, even a text without a time repeats that value.
        QTest::newRow("past the end caps and repeats")
            << QStringList{out_us(10'500'000), QStringLiteral("frame=1\n")}
            << std::optional<double>(10.0) << QList<double>{99.95, 99.95};
        // The time alone gives 50 percent, but the end marker in the same text lifts it to 99, in
        // a single report. The tracker does not say 100 by itself.
        QTest::newRow("end marker holds a lower percentage back")
            << QStringList{out_us(5'000'000) + QStringLiteral("progress=end\n")}
            << std::optional<double>(10.0) << QList<double>{99.0};
        // 9.95 seconds already give 99.5, so the marker repeats that value instead of falling back
        // to 99.
        QTest::newRow("end marker after 99.5 adds nothing")
            << QStringList{out_us(9'950'000), QStringLiteral("progress=end\n")}
            << std::optional<double>(10.0) << QList<double>{99.5, 99.5};
        // The maximum stays at 5 seconds when 2 arrives, so the second text brings no report.
        QTest::newRow("values below the maximum never lower it")
            << QStringList{out_us(5'000'000), out_us(2'000'000)} << std::optional<double>(10.0)
            << QList<double>{50.0};
        // Without a length no percentage is made up: each step that moves on tells the seconds
        // done (negative here).
        QTest::newRow("no length: the first text tells that it has begun")
            << QStringList{QStringLiteral("out_time_us=N/A\n")} << std::optional<double>()
            << QList<double>{-0.0};
        // Four texts give three reports, because the repeated 2 seconds do not move on.
        QTest::newRow("no length: every step that moves on")
            << QStringList{out_us(1'000'000), out_us(2'000'000), out_us(2'000'000),
                           out_us(3'500'000)}
            << std::optional<double>() << QList<double>{-1.0, -2.0, -3.5};
        // Dividing by a zero length would give no meaningful percentage, so it is treated like an
        // absent one.
        QTest::newRow("a zero duration is no length")
            << QStringList{out_us(1'000'000)} << std::optional<double>(0.0) << QList<double>{-1.0};
        // The marker adds no report of its own and does not stop later times from being told.
        QTest::newRow("no length: the end marker makes up nothing")
            << QStringList{out_us(1'000'000) + QStringLiteral("progress=end\n"), out_us(2'000'000)}
            << std::optional<double>() << QList<double>{-1.0, -2.0};
    }
    void tracker_reports() {
        QFETCH(QStringList, steps);
        QFETCH(std::optional<double>, dur);
        QFETCH(QList<double>, expected);
        const QList<double> reports = reports_for(steps, dur);
        // The sizes must match first, since the loop uses the same index for both lists.
        QCOMPARE(reports.size(), expected.size());
        for (qsizetype i = 0; i < reports.size(); ++i) {
            QVERIFY2(
                qAbs(reports[i] - expected[i]) < 1e-9,
                qPrintable(
                    QStringLiteral("report %1: %2 != %3").arg(i).arg(reports[i]).arg(expected[i])));
        }
    }

    // Each of the 400 rounds adds a tenth of a second and then an end marker. Only the times
    // report, so 800 texts give 400 reports, the last at 400 * 0.1 = 40 seconds. The count starts
    // at 1 so that every report is strictly below zero.
    void without_a_length_no_percentage_is_ever_told() {
        QStringList steps;
        for (int i = 1; i <= 400; ++i) {
            steps << out_us(i * 100'000) << QStringLiteral("progress=end\n");
        }
        const QList<double> reports = reports_for(steps, std::nullopt);
        QCOMPARE(reports.size(), 400);
        for (const double report : reports) {
            QVERIFY2(report < 0.0, qPrintable(QString::number(report)));
        }
        QCOMPARE(reports.last(), -40.0);
    }

    // Walks one tracker through a growing file: absent, first text, unchanged, then more text. The
    // read offset carries over between calls, so the order of the steps matters.
    void reads_only_what_is_new() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("progress.txt"));
        QList<double> reports;
        ProgressTracker tracker(
            path, [&reports](std::optional<double> pct, double) { reports << pct.value_or(-1.0); });
        tracker.read_progress_updates(10.0); // no file yet: nothing happens
        QCOMPARE(tracker.read_offset(), 0);

        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("out_time_us=2000000\nprogress=continue\n");
        // QFile buffers writes, and the tracker opens the path on its own, so the bytes must be
        // flushed before it can see them.
        file.flush();
        tracker.read_progress_updates(10.0);
        QCOMPARE(reports, QList<double>{20.0});
        const qint64 offset = tracker.read_offset();
        // The offset reaches the end of the file, so the next call finds nothing left to read.
        QCOMPARE(offset, file.size());

        tracker.read_progress_updates(10.0); // nothing new: no report
        QCOMPARE(reports.size(), 1);

        file.write("out_time_us=5000000\n");
        file.flush();
        tracker.read_progress_updates(10.0);
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        QCOMPARE(reports, (QList<double>{20.0, 50.0}));
        QCOMPARE(tracker.max_out_us(), 5'000'000);
    }

    // Hours, minutes and seconds are summed: 00:01:02.50 is 60 + 2.5 = 62.5. The fraction is
    // required, while minutes may pass 59, so 75 of them give 4500. A zero duration is still a
    // parsed value, unlike N/A, which gives none.
    void duration_lines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<std::optional<double>>("seconds");
        QTest::newRow("ffmpeg's line")
            << "  Duration: 00:01:02.50, start: 0.000000, bitrate: 104 kb/s"
            << std::optional<double>(62.5);
        QTest::newRow("hours") << "Duration: 1:00:00.04" << std::optional<double>(3600.04);
        QTest::newRow("capitals") << "DURATION: 00:00:12.00" << std::optional<double>(12.0);
        QTest::newRow("no space") << "Duration:00:00:01.5" << std::optional<double>(1.5);
        QTest::newRow("N/A") << "  Duration: N/A, bitrate: N/A" << std::optional<double>();
        QTest::newRow("no fraction") << "Duration: 00:00:12" << std::optional<double>();
        QTest::newRow("zero") << "Duration: 00:00:00.00" << std::optional<double>(0.0);
        QTest::newRow("minutes unbounded")
            << "Duration: 00:75:00.0" << std::optional<double>(4500.0);
    }
    void duration_lines() {
        QFETCH(QString, line);
        QFETCH(std::optional<double>, seconds);
        const std::optional<double> parsed = detail::parse_duration_hms(line);
        // Comparing presence first makes both dereferences below valid, because they run only when
        // a value is expected.
        QCOMPARE(parsed.has_value(), seconds.has_value());
        if (seconds) {
            QCOMPARE(*parsed, *seconds);
        }
    }

    void line_splitting_data() {
        QTest::addColumn<QList<QByteArray>>("reads");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("LF") << QList<QByteArray>{"a\nb\n"} << QStringList{"a\n", "b\n"};
        QTest::newRow("CRLF") << QList<QByteArray>{"a\r\nb\r\n"} << QStringList{"a\n", "b\n"};
        QTest::newRow("lone CR") << QList<QByteArray>{"frame=1\rframe=2\rend"}
                                 << QStringList{"frame=1\n", "frame=2\n", "end"};
        // The LF that opens the second read belongs to the CR that closed the first. Counting both
        // would add an empty line between "a" and "b".
        QTest::newRow("CRLF split across reads")
            << QList<QByteArray>{"a\r", "\nb\n"} << QStringList{"a\n", "b\n"};
        QTest::newRow("CR then CR is an empty line")
            << QList<QByteArray>{"a\r\rb"} << QStringList{"a\n", "\n", "b"};
        QTest::newRow("line across reads")
            << QList<QByteArray>{"Dura", "tion: x\n"} << QStringList{"Duration: x\n"};
        // The three bytes form one character, so the incomplete start must be kept until the next
        // read; decoding each read alone would damage it.
        QTest::newRow("UTF-8 split across reads")
            << QList<QByteArray>{"\xed\x95", "\x9c\n"} << QStringList{QStringLiteral("한\n")};
        QTest::newRow("invalid bytes replaced")
            << QList<QByteArray>{"a\xff\n"} << QStringList{QStringLiteral("a\uFFFD\n")};
    }
    void line_splitting() {
        QFETCH(QList<QByteArray>, reads);
        QFETCH(QStringList, lines);
        LineSplitter splitter;
        QStringList got;
        for (const QByteArray& bytes : reads) {
            got << splitter.feed(bytes);
        }
        // Hands out the last line when no line break closed it, as with "end" in the lone CR row,
        // and adds no newline to it.
        got << splitter.finish();
        QCOMPARE(got, lines);
    }

    // With 1000 lines added and 200 kept, the oldest left is 1000 - 200 + 1 = 801. The text drops
    // the newline after the last line but keeps those between lines.
    void tail_keeps_the_last_200_lines() {
        DiagnosticTail tail;
        for (int i = 1; i <= 1000; ++i) {
            tail.append(QStringLiteral("line %1\n").arg(i));
        }
        QCOMPARE(tail.size(), DiagnosticTail::MAX_LINES);
        const QString text = tail.text();
        QVERIFY(text.startsWith(QStringLiteral("line 801\n")));
        QVERIFY(text.endsWith(QStringLiteral("line 1000")));
    }
};

QTEST_GUILESS_MAIN(TestProgressTracker)
#include "test_progress_tracker.moc"
