/*
 * Checks the texts and decisions around an encoding job without opening a window: the status line,
 * the name of a job's step, how a file is shown in the system's file manager, and what a drop
 * turns into. The functions under test take the time, the system, the environment and the dialogs
 * as arguments, so one machine can run the rows for Windows, macOS and Linux. The fake dialogs
 * record what would have been started or opened, and the tests compare those records.
 */
#include "config/i18n.h"
#include "engine/jobs/time_left.h"
#include "ui/desktop/file_reveal.h"
#include "ui/flow/file_drop.h"
#include "ui/flow/status_text.h"

#include "ui/fake_dialogs.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quarnel;

namespace {

// Dialogs whose desktop can refuse to start a program or to open an address.
class RefusingDialogs : public FakeDialogs {
public:
    bool starts = true;
    bool opens = true;
    // The base is called before the flag is looked at. With the operands swapped, a refusal would
    // skip the base, the attempt would be missing from opened_urls, and the rows that expect one
    // refused folder would fail.
    bool open_url(const QUrl& url) override { return FakeDialogs::open_url(url) && opens; }
    bool start_detached(const QString& program, const QStringList& arguments) override {
        return FakeDialogs::start_detached(program, arguments) && starts;
    }
};

} // namespace

class TestJobTexts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void time_left_data() {
        QTest::addColumn<bool>("length_known");
        QTest::addColumn<QList<QPointF>>("points"); // (ms, percent)
        QTest::addColumn<qint64>("now_ms");
        QTest::addColumn<QString>("ko");
        QTest::addColumn<QString>("en");
        // 10% per second throughout, so at 4000 ms the remaining 60% needs 6 s, shown as 0:06.
        const QList<QPointF> steady{{0, 0.0}, {1000, 10.0}, {2000, 20.0}, {4000, 40.0}};
        QTest::newRow("steady") << true << steady << qint64(4000)
                                << u"인코딩 중… 40% · 약 0:06 남음"_s
                                << u"Encoding… 40% · about 0:06 left"_s;
        // No point has come since 4000 ms, yet the time left keeps counting down: 6 s less 1.5 s
        // is 4.5 s, shown as 0:05. The percentage stays at the last one reported.
        QTest::newRow("later, without news")
            << true << steady << qint64(5500) << u"인코딩 중… 40% · 약 0:05 남음"_s
            << u"Encoding… 40% · about 0:05 left"_s;
        // Progress is as even as in the steady row, but the time is still held back after 2.5 s.
        // Two points are enough in the rows further down, so the number of points alone does not
        // decide it.
        QTest::newRow("not settled yet")
            << true << QList<QPointF>{{0, 0.0}, {500, 5.0}, {2500, 25.0}} << qint64(2500)
            << u"인코딩 중… 25%"_s << u"Encoding… 25%"_s;
        // Without a length, no percentage: the time the job has run.
        QTest::newRow("length unknown") << false << steady << qint64(4000)
                                        << u"인코딩 중… 0:04 경과"_s << u"Encoding… 0:04 elapsed"_s;
        // 400 ms is 0 whole seconds in the test's division, and an elapsed time of zero is left
        // out of the text.
        QTest::newRow("length unknown, just started")
            << false << QList<QPointF>{} << qint64(400) << u"인코딩 중…"_s << u"Encoding…"_s;
        QTest::newRow("no progress yet")
            << true << QList<QPointF>{} << qint64(4000) << u"인코딩 중…"_s << u"Encoding…"_s;
        // 1% took 36 s, so the other 98% need 98 × 36 = 3528 s, which is 58:48. Below an hour the
        // text has no hour field.
        QTest::newRow("an hour left")
            << true << QList<QPointF>{{0, 1.0}, {36000, 2.0}} << qint64(36000)
            << u"인코딩 중… 2% · 약 58:48 남음"_s << u"Encoding… 2% · about 58:48 left"_s;
        QTest::newRow("hours left")
            << true << QList<QPointF>{{0, 1.0}, {60000, 2.0}} << qint64(60000)
            << u"인코딩 중… 2% · 약 1:38:00 남음"_s << u"Encoding… 2% · about 1:38:00 left"_s;
    }
    void time_left() {
        QFETCH(bool, length_known);
        QFETCH(QList<QPointF>, points);
        QFETCH(qint64, now_ms);
        QFETCH(QString, ko);
        QFETCH(QString, en);
        engine::TimeLeft estimate;
        if (length_known) {
            estimate.set_length_known();
        }
        for (const QPointF& point : points) {
            estimate.add(static_cast<qint64>(point.x()), point.y());
        }
        // The job began at 0.
        const qint64 running = now_ms / 1000;
        // Both languages read one estimate, so building a text must not change what the next call
        // gets from it.
        QCOMPARE(ui::busy_status_text(config::I18n(u"ko"_s), estimate, now_ms, running), ko);
        QCOMPARE(ui::busy_status_text(config::I18n(u"en"_s), estimate, now_ms, running), en);
    }

    // The step of a job of several, before the rest of the status line.
    void job_steps_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("ko");
        QTest::addColumn<QString>("en");
        QTest::newRow("a pass of the plan")
            << int(engine::JobStep::Kind::Pass) << u"패스 2/3"_s << u"pass 2 of 3"_s;
        QTest::newRow("an estimate before it")
            << int(engine::JobStep::Kind::Estimate) << u"크기 예측"_s << u"estimating the size"_s;
        QTest::newRow("a try after it")
            << int(engine::JobStep::Kind::Retry) << u"한 번 더 시도"_s << u"one more try"_s;
    }
    void job_steps() {
        QFETCH(int, kind);
        QFETCH(QString, ko);
        QFETCH(QString, en);
        const bool pass = kind == int(engine::JobStep::Kind::Pass);
        // Number and total are 2 and 3 for a pass and 0 for the other kinds, whose texts carry no
        // count. The last field is in none of the expected texts, so it must stay out of the
        // result.
        const engine::JobStep step{static_cast<engine::JobStep::Kind>(kind), pass ? 2 : 0,
                                   pass ? 3 : 0, u"what it does"_s};
        QCOMPARE(ui::step_status_text(config::I18n(u"ko"_s), step), ko);
        QCOMPARE(ui::step_status_text(config::I18n(u"en"_s), step), en);
    }

    // How each system shows a file, with a session bus and without one. The environment is a
    // value: "{runtime}" is a runtime folder made for the row, with a "bus" socket in it or not.
    void reveal_data() {
        QTest::addColumn<Os>("os");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("bus_address"); // DBUS_SESSION_BUS_ADDRESS; empty: unset
        QTest::addColumn<bool>("runtime_socket"); // whether {runtime}/bus exists
        QTest::addColumn<QStringList>("started"); // program, then arguments; empty: nothing
        QTest::addColumn<QString>("opened");      // folder handed to the desktop; empty: none
        const QStringList explorer{u"explorer.exe"_s, u"/select,"_s, u"C:\\Videos\\a b.mp4"_s};
        const QStringList finder{u"open"_s, u"-R"_s, u"/Users/me/a b.mp4"_s};
        // Builds the dbus-send call expected for a bus address. ShowItems takes an array of file
        // URIs and a startup id. dbus-send splits an array argument at commas, so the comma in the
        // file name must be written as %2C or one file would become two entries.
        const auto show_items = [](const QString& address) {
            return QStringList{u"dbus-send"_s,
                               u"--bus="_s + address,
                               u"--type=method_call"_s,
                               u"--dest=org.freedesktop.FileManager1"_s,
                               u"/org/freedesktop/FileManager1"_s,
                               u"org.freedesktop.FileManager1.ShowItems"_s,
                               u"array:string:file:///home/me/a%20b%2Cc.mp4"_s,
                               u"string:"_s};
        };
        const QString bus = u"unix:path=/run/user/1000/bus"_s;
        // Windows and macOS get the same command with a bus and without one: the bus must play no
        // part there.
        QTest::newRow("Windows, bus")
            << Os::Windows << u"C:/Videos/a b.mp4"_s << bus << true << explorer << QString();
        QTest::newRow("Windows, no bus")
            << Os::Windows << u"C:/Videos/a b.mp4"_s << QString() << false << explorer << QString();
        QTest::newRow("macOS, bus")
            << Os::MacOS << u"/Users/me/a b.mp4"_s << bus << true << finder << QString();
        QTest::newRow("macOS, no bus")
            << Os::MacOS << u"/Users/me/a b.mp4"_s << QString() << false << finder << QString();
        QTest::newRow("Linux, address in the environment")
            << Os::Linux << u"/home/me/a b,c.mp4"_s << bus << true << show_items(bus) << QString();
        // With the variable unset, the address is built from the runtime folder if that holds a
        // bus entry. reveal() fills in the placeholder, since the folder exists only while a row
        // runs.
        QTest::newRow("Linux, the runtime folder's socket")
            << Os::Linux << u"/home/me/a b,c.mp4"_s << QString() << true
            << show_items(u"unix:path={runtime}/bus"_s) << QString();
        // No command is tried without a bus, and the folder that holds the file is opened, not the
        // file itself.
        QTest::newRow("Linux, no bus") << Os::Linux << u"/home/me/a b,c.mp4"_s << QString() << false
                                       << QStringList() << u"/home/me"_s;
        // The start turns the bus off where there was none; the folder opens, as without one.
        QTest::newRow("Linux, the bus turned off at the start")
            << Os::Linux << u"/home/me/a b,c.mp4"_s << u"disabled:"_s << false << QStringList()
            << u"/home/me"_s;
    }
    void reveal() {
        QFETCH(Os, os);
        QFETCH(QString, file);
        QFETCH(QString, bus_address);
        QFETCH(bool, runtime_socket);
        QFETCH(QStringList, started);
        QFETCH(QString, opened);
        // A name the bus address must escape: "run 1,é" travels as "run%201%2C%C3%A9".
        QTemporaryDir dir;
        const QString runtime = dir.filePath(u"run 1,\u00E9"_s);
        QVERIFY(QDir().mkpath(runtime));
        // An empty plain file stands in for the socket, since nothing connects to it. The
        // temporary QFile closes at the end of the statement and leaves the file in place.
        if (runtime_socket) {
            QVERIFY(QFile(runtime + u"/bus"_s).open(QIODevice::WriteOnly));
        }
        // Starts empty rather than as a copy of the process environment, so the session bus of the
        // machine running the test cannot change a row.
        QProcessEnvironment env;
        env.insert(u"XDG_RUNTIME_DIR"_s, runtime);
        if (!bus_address.isEmpty()) {
            env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus_address);
        }
        // The escaped name is spelled out by hand, so a mistake in the escaping cannot appear on
        // both sides of the comparison. A raw comma would end the path value in a bus address, and
        // é becomes its two UTF-8 bytes, C3 and A9.
        started.replaceInStrings(u"{runtime}"_s, dir.path() + u"/run%201%2C%C3%A9"_s);

        FakeDialogs dialogs;
        QVERIFY(ui::reveal_in_folder(dialogs, file, os, env));
        QCOMPARE(dialogs.started,
                 started.isEmpty() ? QList<QStringList>{} : QList<QStringList>{started});
        QCOMPARE(dialogs.opened_urls,
                 opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl::fromLocalFile(opened)});
    }

    // Where the command cannot start, the folder is opened instead; false only when neither
    // worked, so the window can say so.
    void reveal_reports_whether_anything_opened_data() {
        QTest::addColumn<Os>("os");
        QTest::addColumn<bool>("bus");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("revealed");
        QTest::addColumn<int>("folders_tried");
        // opens is false here, so the true result can come from the started command alone.
        QTest::newRow("Linux, started") << Os::Linux << true << true << false << true << 0;
        QTest::newRow("Linux, no start, folder") << Os::Linux << true << false << true << true << 1;
        QTest::newRow("Linux, nothing") << Os::Linux << true << false << false << false << 1;
        QTest::newRow("Linux, no bus, folder") << Os::Linux << false << true << true << true << 1;
        QTest::newRow("Linux, no bus, nothing")
            << Os::Linux << false << true << false << false << 1;
        QTest::newRow("Windows, nothing") << Os::Windows << false << false << false << false << 1;
        QTest::newRow("macOS, no start, folder")
            << Os::MacOS << false << false << true << true << 1;
    }
    void reveal_reports_whether_anything_opened() {
        QFETCH(Os, os);
        QFETCH(bool, bus);
        QFETCH(bool, starts);
        QFETCH(bool, opens);
        QFETCH(bool, revealed);
        QFETCH(int, folders_tried);
        QProcessEnvironment env;
        if (bus) {
            env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=/run/user/1000/bus"_s);
        }
        RefusingDialogs dialogs;
        dialogs.starts = starts;
        dialogs.opens = opens;
        QCOMPARE(ui::reveal_in_folder(dialogs, u"/home/me/a.mp4"_s, os, env), revealed);
        QCOMPARE(dialogs.opened_urls.size(), folders_tried);
        // starts is true in both of these rows, so a command tried here would have succeeded and
        // left the folder unopened. The empty list confirms that none was tried.
        if (os == Os::Linux && !bus) {
            QVERIFY(dialogs.started.isEmpty());
        }
    }

    void drops_data() {
        // Names in a scratch folder: "dir/" is a folder holding clip2.mp4, Clip10.MOV, notes.txt
        // and a folder of its own; "empty/" holds only notes; "a.mp4" and "b.txt" are files.
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<QString>("reason");
        QTest::newRow("one file") << QStringList{u"a.mp4"_s} << false << QStringList{u"a.mp4"_s}
                                  << 0 << QString();
        // The filter for videos applies to what is found inside a folder; a file dropped by itself
        // is taken whatever its ending.
        QTest::newRow("any file dropped by itself")
            << QStringList{u"b.txt"_s} << false << QStringList{u"b.txt"_s} << 0 << QString();
        QTest::newRow("several files, in order")
            << QStringList{u"b.txt"_s, u"a.mp4"_s} << false << QStringList{u"b.txt"_s, u"a.mp4"_s}
            << 0 << QString();
        // A running job turns down the whole drop: a.mp4 is not taken, and it is not counted as
        // skipped either.
        QTest::newRow("busy") << QStringList{u"a.mp4"_s} << true << QStringList{} << 0
                              << u"drop_busy"_s;
        // Case is ignored and digits compare as numbers. Plain character order would put Clip10
        // first because C sorts before c, and ignoring case alone still would because 1 sorts
        // before 2. The one skipped is notes.txt; the folder inner.mp4 is neither taken, despite
        // its ending, nor counted.
        QTest::newRow("a folder: its videos in name order, the rest skipped")
            << QStringList{u"dir"_s} << false
            << QStringList{u"dir/clip2.mp4"_s, u"dir/Clip10.MOV"_s} << 1 << QString();
        QTest::newRow("a file and a folder")
            << QStringList{u"a.mp4"_s, u"dir"_s} << false
            << QStringList{u"a.mp4"_s, u"dir/clip2.mp4"_s, u"dir/Clip10.MOV"_s} << 1 << QString();
        QTest::newRow("a folder without videos")
            << QStringList{u"empty"_s} << false << QStringList{} << 1 << u"drop_no_videos"_s;
        QTest::newRow("gone") << QStringList{u"gone.mp4"_s} << false << QStringList{} << 1
                              << u"drop_not_file"_s;
        // One usable path is enough to leave the reason empty; the missing file shows only in the
        // count.
        QTest::newRow("a file and something gone")
            << QStringList{u"a.mp4"_s, u"gone.mp4"_s} << false << QStringList{u"a.mp4"_s} << 1
            << QString();
        QTest::newRow("nothing") << QStringList{} << false << QStringList{} << 0
                                 << u"drop_not_file"_s;
    }
    void drops() {
        QFETCH(QStringList, dropped);
        QFETCH(bool, busy);
        QFETCH(QStringList, taken);
        QFETCH(int, skipped);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QDir root(dir.path());
        // mkpath creates dir on the way to inner.mp4. The folders come first, since opening a file
        // for writing does not create its parent folder.
        root.mkpath(u"dir/inner.mp4"_s);
        root.mkpath(u"empty"_s);
        for (const QString& name : {u"a.mp4"_s, u"b.txt"_s, u"dir/Clip10.MOV"_s, u"dir/clip2.mp4"_s,
                                    u"dir/notes.txt"_s, u"empty/notes.txt"_s}) {
            QFile(root.filePath(name)).open(QIODevice::WriteOnly);
        }
        QList<QUrl> urls;
        for (const QString& name : dropped) {
            urls.append(QUrl::fromLocalFile(root.filePath(name)));
        }
        const ui::DropDecision decision = ui::decide_drop(urls, busy);
        QStringList expected;
        for (const QString& name : taken) {
            expected.append(root.filePath(name));
        }
        QCOMPARE(decision.paths, expected);
        QCOMPARE(decision.skipped, skipped);
        QCOMPARE(decision.reason_key, reason);
        // Does not depend on the row: a web address has no local path, so it yields nothing to
        // convert, even with a video ending.
        QVERIFY(ui::decide_drop({QUrl(u"https://example.org/a.mp4"_s)}, false).paths.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestJobTexts)

#include "test_job_texts.moc"
