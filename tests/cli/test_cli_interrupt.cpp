// Ctrl-C, SIGTERM or a closed terminal during a job: the job is stopped through its handle, and
// the run ends with 130, no result, no partial file, no temporary file, no ffmpeg left running
// and no later file started. Also when the interrupt reaches ffmpeg too, as Ctrl-C on a
// terminal does, and when a second one comes while the first is being handled.

#include "cli_room.h"

#include "support/fake_tools.h"
#include "support/media.h"
#include "support/process_watch.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A stand-in ffmpeg that writes part of its output and a progress report, then works forever.
const QString ENDLESS_FFMPEG =
    u"printf 'partial' > \"$out\"\n"
    u"printf 'out_time_us=500000\\nprogress=continue\\n' > \"$progress\"\n"
    u"exec sleep 60\n"_s;

// The JSON line for the second file of a run that an interrupt ended during the first.
const QJsonObject NOT_STARTED_SECOND{
    {u"event"_s, u"not_started"_s}, {u"file"_s, u"second.mp4"_s}, {u"reason"_s, u"interrupted"_s}};

} // namespace

class TestCliInterrupt : public QObject {
    Q_OBJECT

private:
    CliRoom room_;
    media::ClipStock clips_;

    // The first file of a run: for the real ffmpeg long enough that it is still at work at 1080p
    // when the interrupt comes (made once), for a stand-in any clip.
    void place_first_clip(bool long_one) {
        const QString name = long_one ? u"long.mp4"_s : u"short.mp4"_s;
        QVERIFY(clips_.copy_to(room_.path(u"first.mp4"_s), name,
                               long_one ? media::ClipShape{640, 360, 20.0, 30, true, true}
                                        : media::ClipShape{}));
    }

    // Reads the program's output until a progress line has come and the job's output exists,
    // so the interrupt comes while ffmpeg works.
    static bool wait_until_working(QProcess& cli, QString& out, const QString& output) {
        const QDeadlineTimer deadline(120000);
        cli.waitForStarted();
        while (!deadline.hasExpired() && cli.state() == QProcess::Running) {
            cli.waitForReadyRead(100);
            out += QString::fromUtf8(cli.readAllStandardOutput());
            if (out.contains(u"\"event\":\"progress\""_s) && QFileInfo(output).size() > 0) {
                return true;
            }
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase() {
        // Whatever the program leaves running when it ends becomes this test's child, where it
        // can be counted.
        QCOMPARE(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    }
    void init() { room_.enter(); }
    void cleanup() { room_.leave(); }

    void an_interrupt_leaves_nothing_data() {
        QTest::addColumn<bool>("real_ffmpeg");
        QTest::addColumn<int>("signal_number");
        QTest::addColumn<bool>("whole_group"); // as a terminal sends Ctrl-C: to ffmpeg too
        QTest::addColumn<int>("times");
        QTest::newRow("Ctrl-C") << true << SIGINT << false << 1;
        QTest::newRow("Ctrl-C on a terminal") << true << SIGINT << true << 1;
        QTest::newRow("Ctrl-C on a terminal, a stand-in") << false << SIGINT << true << 1;
        QTest::newRow("SIGTERM") << false << SIGTERM << false << 1;
        QTest::newRow("a closed terminal") << false << SIGHUP << false << 1;
        QTest::newRow("a second Ctrl-C while stopping") << false << SIGINT << false << 2;
        QTest::newRow("Ctrl-C twice on a terminal") << true << SIGINT << true << 2;
    }
    void an_interrupt_leaves_nothing() {
        QFETCH(bool, real_ffmpeg);
        QFETCH(int, signal_number);
        QFETCH(bool, whole_group);
        QFETCH(int, times);
        place_first_clip(real_ffmpeg);
        QVERIFY(QFile::copy(room_.path(u"first.mp4"_s), room_.path(u"second.mp4"_s)));
        if (!real_ffmpeg) {
            room_.use_ffmpeg(fake_tools::fake_ffmpeg(room_.path(u"tools"_s), ENDLESS_FFMPEG));
        }
        const QStringList before = room_.entries();

        QProcess cli;
        // Enlarged to 1080p, so that the real ffmpeg is still at work when the interrupt comes.
        room_.prepare(cli,
                      {u"video"_s, u"--json"_s, u"--lang"_s, u"en"_s, u"--resolution"_s, u"1080p"_s,
                       u"--enlarge"_s, u"--format"_s, u"mkv"_s, u"first.mp4"_s, u"second.mp4"_s});
        if (whole_group) {
            cli.setChildProcessModifier([] { setpgid(0, 0); });
        }
        cli.start();
        QString out;
        QVERIFY2(wait_until_working(cli, out, room_.path(u"first_QNo1080p.mkv"_s)),
                 qPrintable(out + QString::fromUtf8(cli.readAllStandardError())));
        const pid_t pid = static_cast<pid_t>(cli.processId());
        for (int i = 0; i < times; ++i) {
            QCOMPARE(kill(whole_group ? -pid : pid, signal_number), 0);
            QThread::msleep(50);
        }
        const CliRun run = CliRoom::wait(cli, 60000);
        out += run.out;

        QVERIFY(run.finished);
        QCOMPARE(run.exit_code, 130);
        const auto events = json_lines(out);
        QVERIFY2(events, qPrintable(out));
        // Every event but the last is the first file's; the file that never started is
        // accounted for at the end.
        QVERIFY(events->size() >= 2);
        QCOMPARE(events->at(events->size() - 2),
                 (QJsonObject{{u"event"_s, u"stopped"_s}, {u"file"_s, u"first.mp4"_s}}));
        QCOMPARE(events->last(), NOT_STARTED_SECOND);
        for (const QJsonObject& event : events->mid(0, events->size() - 1)) {
            QCOMPARE(event.value(u"file"_s).toString(), u"first.mp4"_s);
        }
        QCOMPARE(room_.entries(), before);
        QCOMPARE(room_.temp_files(), QStringList());
        QCOMPARE(process_watch::child_process_count(), 0);
    }

    // A GIF with a start asks for the clip's length before its job: an interrupt then ends
    // that ffprobe too.
    void an_interrupt_while_the_length_is_asked_for() {
        place_first_clip(false);
        const QString asked = room_.path(u"asked"_s);
        room_.use_ffmpeg(fake_tools::fake_ffmpeg(room_.path(u"tools"_s), ENDLESS_FFMPEG,
                                                 u"touch '%1'\nexec sleep 60\n"_s.arg(asked)));
        const QStringList before = room_.entries();
        QProcess cli;
        room_.prepare(
            cli, {u"gif"_s, u"--json"_s, u"--start"_s, u"0.5"_s, u"first.mp4"_s, u"second.mp4"_s});
        cli.start();
        const QDeadlineTimer deadline(60000);
        while (!QFileInfo::exists(asked) && !deadline.hasExpired()) {
            QThread::msleep(20);
        }
        QVERIFY(QFileInfo::exists(asked));
        QFile::remove(asked);
        QCOMPARE(kill(static_cast<pid_t>(cli.processId()), SIGINT), 0);
        const CliRun run = CliRoom::wait(cli, 60000);
        QCOMPARE(run.exit_code, 130);
        const auto events = json_lines(run.out);
        QVERIFY2(events, qPrintable(run.out));
        QCOMPARE(*events, (QList<QJsonObject>{
                              QJsonObject{{u"event"_s, u"stopped"_s}, {u"file"_s, u"first.mp4"_s}},
                              NOT_STARTED_SECOND}));
        QCOMPARE(room_.entries(), before);
        QCOMPARE(room_.temp_files(), QStringList());
        QCOMPARE(process_watch::child_process_count(), 0);
    }

    // Not on a terminal, people read that the run stops, and the summary says what became of
    // every file.
    void people_read_what_an_interrupt_did() {
        place_first_clip(false);
        room_.use_ffmpeg(fake_tools::fake_ffmpeg(room_.path(u"tools"_s), ENDLESS_FFMPEG));
        QProcess cli;
        room_.prepare(cli, {u"video"_s, u"--lang"_s, u"en"_s, u"first.mp4"_s, u"second.mp4"_s});
        cli.start();
        const QString video = room_.path(u"first_QNo720p.mp4"_s);
        const QDeadlineTimer deadline(60000);
        while (!QFileInfo(video).exists() && !deadline.hasExpired()) {
            QThread::msleep(20);
        }
        QVERIFY(QFileInfo(video).exists());
        QCOMPARE(kill(static_cast<pid_t>(cli.processId()), SIGINT), 0);
        const CliRun run = CliRoom::wait(cli, 60000);
        QCOMPARE(run.exit_code, 130);
        QCOMPARE(run.err, u"Stopping\u2026\n"_s);
        QCOMPARE(run.out.split(u'\n', Qt::SkipEmptyParts),
                 (QStringList{u"[1/2] Stopped \u00B7 first.mp4"_s, u"first.mp4 \u00B7 Stopped"_s,
                              u"second.mp4 \u00B7 Not started"_s,
                              u"0 done, 0 failed, 1 stopped, 1 not started"_s}));
        QVERIFY(!QFileInfo::exists(video));
        QCOMPARE(room_.temp_files(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCliInterrupt)

#include "test_cli_interrupt.moc"
