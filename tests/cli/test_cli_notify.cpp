// quarnel-cli --notify: the real program, as a child process, tells a notification service of
// the test's own on a private bus how its run ended.
#include "engine/text/size_text.h"

#include "cli_room.h"
#include "support/bus/fake_notifications.h"
#include "support/bus/private_bus.h"
#include "support/media.h"
#include "support/process_watch.h"

#include <QFileInfo>
#include <QTest>
#include <QUuid>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int RUN_MS = 120000;
// Long enough for a notice that should not come to have come.
constexpr int NO_NOTICE_WAIT_MS = 500;

qint64 size_of(const QString& path) {
    return QFileInfo(path).size();
}

} // namespace

class TestCliNotify : public QObject {
    Q_OBJECT

private:
    CliRoom room_;
    std::unique_ptr<PrivateBus> bus_;

    // Runs the program with the bus's address (or `address` instead, null: unset), turning the
    // event loop meanwhile: the test's service answers on it.
    CliRun run(const QStringList& arguments, const std::optional<QString>& address = {},
               const QByteArray& mark = QByteArray()) {
        QProcess process;
        room_.prepare(process, arguments);
        QProcessEnvironment env = process.processEnvironment();
        const QString bus = address.value_or(bus_->address());
        if (bus.isNull()) {
            env.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
        } else {
            env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus);
        }
        env.insert(u"XDG_RUNTIME_DIR"_s, room_.path(u"home"_s)); // no session's socket there
        if (!mark.isEmpty()) {
            env.insert(u"QUARNEL_NOTICE_TEST_MARK"_s, QString::fromLatin1(mark));
        }
        process.setProcessEnvironment(env);
        process.start();
        if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, RUN_MS)) {
            return CliRoom::wait(process, 0); // ends it, and says it did not finish
        }
        CliRun result;
        result.finished = true;
        result.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

private Q_SLOTS:
    void initTestCase() {
        if (PrivateBus::daemon_program().isEmpty()) {
            QSKIP("dbus-daemon is not installed (scripts/ensure-deps installs it)");
        }
    }
    void init() {
        room_.enter();
        bus_ = std::make_unique<PrivateBus>();
        QVERIFY2(!bus_->address().isEmpty(), qPrintable(bus_->error()));
    }
    void cleanup() {
        bus_.reset();
        room_.leave();
    }

    // One notice when the run ends, in the run's language: a file's result, or the list's sums.
    void the_run_is_summed_up_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("body");
        QTest::newRow("one file, English")
            << u"en"_s << 1 << u"Done \u00B7 clip1_QNo720p.mp4"_s << u"{sizes}"_s;
        QTest::newRow("one file, Korean")
            << u"ko"_s << 1 << u"완료 \u00B7 clip1_QNo720p.mp4"_s << u"{sizes}"_s;
        QTest::newRow("two files, English")
            << u"en"_s << 2 << u"List finished"_s
            << u"2 done \u00B7 0 failed \u00B7 0 stopped\nIn total: {sizes}"_s;
    }
    void the_run_is_summed_up() {
        QFETCH(QString, lang);
        QFETCH(int, files);
        QFETCH(QString, summary);
        QFETCH(QString, body);
        FakeNotifications service(bus_->address());
        QVERIFY(service.serving());
        QStringList inputs;
        for (int i = 1; i <= files; ++i) {
            inputs << room_.path(u"clip%1.mp4"_s.arg(i));
            QVERIFY(media::make_clip(inputs.last()));
        }
        const CliRun result =
            run(QStringList{u"video"_s, u"--notify"_s, u"--lang"_s, lang} + inputs);
        QVERIFY2(result.finished && result.exit_code == 0, qPrintable(result.err));
        // The program waited for the service to take the notice before it ended.
        QCOMPARE(service.notices().size(), 1);

        qint64 before = 0;
        qint64 after = 0;
        for (const QString& input : inputs) {
            before += size_of(input);
            after += size_of(QString(input).replace(u".mp4"_s, u"_QNo720p.mp4"_s));
        }
        const FakeNotifications::Notice notice = service.notices().constFirst();
        QCOMPARE(notice.summary, summary);
        QCOMPARE(notice.body,
                 body.replace(u"{sizes}"_s, quarnel::engine::size_change_text(before, after))
                     .toHtmlEscaped());
        QCOMPARE(notice.app_name, u"Quarnel"_s);
        // No window to bring back: nothing to click.
        QCOMPARE(notice.actions, QStringList());
    }

    // A failed file is told by its message.
    void a_failure_is_told() {
        FakeNotifications service(bus_->address());
        const QString input = room_.path(u"notes.mp4"_s);
        QFile text(input);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a video\n");
        text.close();
        const CliRun result = run({u"video"_s, u"--notify"_s, u"--lang"_s, u"en"_s, input});
        QCOMPARE(result.exit_code, 1);
        QCOMPARE(service.notices().size(), 1);
        QCOMPARE(service.notices().constFirst().summary, u"Failed \u00B7 notes.mp4"_s);
        QVERIFY(!service.notices().constFirst().body.isEmpty());
        // The notice tells what the failure's line on standard error tells.
        QVERIFY2(result.err.contains(service.notices().constFirst().body), qPrintable(result.err));
    }

    void without_notify_nothing_is_told() {
        FakeNotifications service(bus_->address());
        const QString input = room_.path(u"clip.mp4"_s);
        QVERIFY(media::make_clip(input));
        const CliRun result = run({u"video"_s, input});
        QCOMPARE(result.exit_code, 0);
        QTest::qWait(NO_NOTICE_WAIT_MS);
        QCOMPARE(service.notices().size(), 0);
    }

    // Without a session bus the run ends as ever, nothing is told, and no bus is started for
    // it: nothing the program started is left.
    void no_bus_no_notice_data() {
        QTest::addColumn<QString>("address"); // null: unset
        QTest::newRow("no address") << QString();
        QTest::newRow("the bus turned off") << u"disabled:"_s;
    }
    void no_bus_no_notice() {
        QFETCH(QString, address);
        FakeNotifications service(bus_->address());
        const QString input = room_.path(u"clip.mp4"_s);
        QVERIFY(media::make_clip(input));
        const QByteArray mark = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        const CliRun result = run({u"video"_s, u"--notify"_s, input}, address, mark);
        QVERIFY2(result.exit_code == 0, qPrintable(result.err));
        QTest::qWait(NO_NOTICE_WAIT_MS);
        QCOMPARE(service.notices().size(), 0);
        const QList<qint64> left =
            process_watch::processes_marked("QUARNEL_NOTICE_TEST_MARK=" + mark);
        QStringList described;
        for (const qint64 pid : left) {
            described << process_watch::process_description(pid);
        }
        QVERIFY2(left.isEmpty(), qPrintable(u"still running: "_s + described.join(u"; "_s)));
    }
};

QTEST_GUILESS_MAIN(TestCliNotify)
#include "test_cli_notify.moc"
