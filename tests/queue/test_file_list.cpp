#include "queue/file_list.h"
#include "queue/run_tally.h"
#include "queue/summary.h"

#include <QTest>

// The list's bookkeeping: which rows may be added, removed and started, how each ends, what
// the box at the end sums up, and the run's place and time left in all.

using namespace Qt::StringLiterals;
using namespace quarnel;
using queue::FileList;
using queue::RowState;

namespace {

engine::MediaFacts lasting(double seconds) {
    engine::MediaFacts facts;
    facts.seconds = seconds;
    return facts;
}

} // namespace

class TestFileList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void a_file_waits_in_the_list_once() {
        FileList queue;
        QCOMPARE(queue.add({u"/a/clip.mp4"_s, u"/b/clip.mp4"_s, u"/a/clip.mp4"_s}), 2);
        const quint64 first = queue.rows().at(0).id;
        queue.start(first, u"/a/clip_QNo720p.mp4"_s, 100);
        QCOMPARE(queue.add({u"/a/clip.mp4"_s}), 0); // running
        queue.finish(first, engine::JobOutcome::succeeded(), 40);
        // Once it has run it may run again (with other options, say): its own row waits again.
        QCOMPARE(queue.add({u"/a/clip.mp4"_s}), 1);
        QCOMPARE(queue.size(), 2);
        QCOMPARE(queue.row(first)->state, RowState::Waiting);
        QCOMPARE(queue.row(first)->output_bytes, 0);
        // The command line runs a file as often as it is given.
        QCOMPARE(queue.add({u"/b/clip.mp4"_s}, false), 1);
        QCOMPARE(queue.size(), 3);
    }

    void only_a_row_that_is_not_running_can_go() {
        FileList queue;
        queue.add({u"a"_s, u"b"_s, u"c"_s});
        const quint64 a = queue.rows().at(0).id;
        const quint64 b = queue.rows().at(1).id;
        queue.start(a, u"a2"_s, 1);
        QVERIFY(!queue.remove(a));
        QVERIFY(queue.remove(b));
        QVERIFY(!queue.remove(b));
        QCOMPARE(queue.size(), 2);
        queue.clear_idle();
        QCOMPARE(queue.size(), 1);
        QCOMPARE(queue.rows().at(0).id, a);
    }

    void how_a_file_ends_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<RowState>("state");
        QTest::newRow("success") << int(engine::JobOutcome::Kind::Succeeded) << QString()
                                 << RowState::Done;
        QTest::newRow("failure") << int(engine::JobOutcome::Kind::Failed) << u"broken\nmore"_s
                                 << RowState::Failed;
        // As for one file, a failure without a message counts as a success.
        QTest::newRow("failure without message")
            << int(engine::JobOutcome::Kind::Failed) << QString() << RowState::Done;
        QTest::newRow("stop") << int(engine::JobOutcome::Kind::Stopped) << QString()
                              << RowState::Stopped;
    }
    void how_a_file_ends() {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(RowState, state);
        engine::JobOutcome outcome;
        outcome.kind = static_cast<engine::JobOutcome::Kind>(kind);
        outcome.message = message;
        FileList queue;
        queue.add({u"a"_s, u"b"_s});
        const quint64 a = queue.rows().at(0).id;
        QCOMPARE(queue.next_waiting(), a);
        queue.start(a, u"a2"_s, 1000);
        QCOMPARE(queue.next_waiting(), queue.rows().at(1).id);
        queue.finish(a, outcome, 300);
        QCOMPARE(queue.row(a)->state, state);
        QCOMPARE(queue.row(a)->message, state == RowState::Failed ? message : QString());
        // A stopped file is not started again by itself: only waiting ones are.
        QCOMPARE(queue.next_waiting(), queue.rows().at(1).id);
    }

    void the_summary_sums_up_every_row() {
        FileList queue;
        queue.add({u"/x/a.mp4"_s, u"/x/b.mp4"_s, u"/y/c.mp4"_s, u"/x/d.mp4"_s, u"/x/e.mp4"_s});
        const QList<queue::FileRow> rows = queue.rows();
        queue.start(rows[0].id, u"/x/a_QNo.mp4"_s, 1000);
        queue.finish(rows[0].id, engine::JobOutcome::succeeded(), 200);
        queue.refuse(rows[1].id, queue::Refusal::SamePath,
                     u"Input and output paths cannot be the same."_s);
        queue.start(rows[2].id, u"/y/c_QNo.mp4"_s, 3000);
        queue.finish(rows[2].id, engine::JobOutcome::succeeded(), 500);
        queue.start(rows[3].id, u"/x/d_QNo.mp4"_s, 50);
        queue.finish(rows[3].id, engine::JobOutcome::stopped(), 0);
        const queue::QueueSummary sum = queue::summarize(queue);
        QCOMPARE(sum.done, 2);
        QCOMPARE(sum.failed, 1);
        QCOMPARE(sum.stopped, 1);
        QCOMPARE(sum.bytes_before, 4000);
        QCOMPARE(sum.bytes_after, 700);
        QCOMPARE(sum.failures.size(), 1);
        QCOMPARE(sum.failures[0].input, u"/x/b.mp4"_s);
        QCOMPARE(sum.outputs, (QStringList{u"/x/a_QNo.mp4"_s, u"/y/c_QNo.mp4"_s}));
        // Results in two folders: the first one's is shown.
        QCOMPARE(queue::results_folder(sum.outputs), u"/x"_s);
        QCOMPARE(queue::results_folder({}), QString());
    }

    void each_file_is_probed_once() {
        FileList queue;
        queue.add({u"a"_s, u"b"_s});
        const std::optional<quint64> first = queue.take_unprobed();
        const std::optional<quint64> second = queue.take_unprobed();
        QVERIFY(first && second && *first != *second);
        QVERIFY(!queue.take_unprobed());
        queue.add({u"c"_s});
        QCOMPARE(queue.take_unprobed(), queue.rows().at(2).id);
    }

    void the_run_knows_its_place_and_time_left_data() {
        // Three files of 10 s each in the run; the first is done and the second half done after
        // `elapsed` ms: 15 media seconds done, 15 left.
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<bool>("third_known");
        QTest::addColumn<std::optional<qint64>>("left");
        QTest::newRow("15 s of media in 30 s")
            << qint64(30000) << true << std::optional<qint64>(30);
        QTest::newRow("15 s of media in 5 s") << qint64(5000) << true << std::optional<qint64>(5);
        QTest::newRow("too early to tell") << qint64(2000) << true << std::optional<qint64>();
        QTest::newRow("a length unknown") << qint64(30000) << false << std::optional<qint64>();
    }
    void the_run_knows_its_place_and_time_left() {
        QFETCH(qint64, elapsed);
        QFETCH(bool, third_known);
        QFETCH(std::optional<qint64>, left);
        FileList queue;
        queue.add({u"before"_s, u"a"_s, u"b"_s, u"c"_s});
        const QList<queue::FileRow> rows = queue.rows();
        // A row done before the run is not part of it.
        queue.start(rows[0].id, u"o0"_s, 1);
        queue.finish(rows[0].id, engine::JobOutcome::succeeded(), 1);
        for (int i = 1; i < 4; ++i) {
            if (i < 3 || third_known) {
                queue.set_facts(rows[i].id, lasting(10.0));
            }
        }
        queue::RunTally run;
        run.begin(1000);
        for (int i = 1; i < 4; ++i) {
            run.include(rows[i].id);
        }
        QCOMPARE(run.place(queue).position, 1);
        queue.start(rows[1].id, u"o1"_s, 1);
        queue.finish(rows[1].id, engine::JobOutcome::succeeded(), 1);
        queue.start(rows[2].id, u"o2"_s, 1);
        queue.set_percent(rows[2].id, 50.0);
        QCOMPARE(run.place(queue).position, 2);
        QCOMPARE(run.place(queue).total, 3);
        QCOMPARE(run.seconds_left(queue, 1000 + elapsed), left);
        // A file removed from the run leaves its count.
        run.forget(rows[3].id);
        QCOMPARE(run.place(queue).total, 2);
    }

    void a_failure_shows_its_first_line() {
        QCOMPARE(queue::short_message(u"  No video stream.\nffmpeg said: more"_s),
                 u"No video stream."_s);
    }
};

QTEST_GUILESS_MAIN(TestFileList)

#include "test_file_list.moc"
