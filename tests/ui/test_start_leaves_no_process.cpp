// The window started as on a desktop without a session bus: an X server of the test's own
// (Xvfb), DBUS_SESSION_BUS_ADDRESS unset and an empty runtime folder. Qt asks for the session
// bus as the window starts, and libdbus answers a missing bus by autolaunching one (dbus-launch
// and a dbus-daemon) that outlives the program. Once the program has shown its window and
// quit, no process it started may remain.

#include "support/process_watch.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

// Generous: a loaded machine makes the test slower, not red.
constexpr int XVFB_START_MS = 30000;
constexpr int PROGRAM_RUN_MS = 60000;

// The name of the mark every process started by the program inherits.
constexpr char MARK_NAME[] = "QUARNEL_START_TEST_MARK";

} // namespace

class TestStartLeavesNoProcess : public QObject {
    Q_OBJECT

private:
    QProcess xvfb_;
    QString display_;

    // The program's environment: the user's, on the test's X server, with no session bus and
    // its own home and runtime folder, and the mark.
    QProcessEnvironment program_environment(const QString& home, const QString& runtime,
                                            const QByteArray& mark) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& name :
             {u"DBUS_SESSION_BUS_ADDRESS"_s, u"DBUS_STARTER_ADDRESS"_s, u"AT_SPI_BUS_ADDRESS"_s,
              u"WAYLAND_DISPLAY"_s, u"XDG_CONFIG_HOME"_s, u"XAUTHORITY"_s}) {
            env.remove(name);
        }
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        env.insert(u"DISPLAY"_s, display_);
        env.insert(u"HOME"_s, home);
        env.insert(u"XDG_RUNTIME_DIR"_s, runtime);
        env.insert(QString::fromLatin1(MARK_NAME), QString::fromLatin1(mark));
        return env;
    }

private Q_SLOTS:
    void initTestCase() {
        const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
        if (xvfb.isEmpty()) {
            QSKIP("Xvfb is not installed (scripts/ensure-deps installs it)");
        }
        // Xvfb picks a free display itself and writes its number to the given descriptor once
        // it accepts connections.
        xvfb_.setStandardErrorFile(QProcess::nullDevice());
        xvfb_.start(xvfb, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1280x1024x24"_s,
                           u"-nolisten"_s, u"tcp"_s});
        QVERIFY2(xvfb_.waitForStarted(), qPrintable(xvfb_.errorString()));
        QByteArray number;
        while (!number.endsWith('\n') && xvfb_.waitForReadyRead(XVFB_START_MS)) {
            number += xvfb_.readAllStandardOutput();
        }
        QVERIFY2(number.endsWith('\n'), "Xvfb did not say which display it serves");
        display_ = u':' + QString::fromLatin1(number.trimmed());
    }

    void cleanupTestCase() {
        if (xvfb_.state() != QProcess::NotRunning) {
            xvfb_.terminate();
            if (!xvfb_.waitForFinished(XVFB_START_MS)) {
                xvfb_.kill();
                xvfb_.waitForFinished();
            }
        }
    }

    void no_process_outlives_the_window() {
        QTemporaryDir home;
        QTemporaryDir runtime; // empty: no bus socket in it
        QVERIFY(home.isValid() && runtime.isValid());
        const QByteArray mark = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);

        QProcess program;
        program.setProcessEnvironment(program_environment(home.path(), runtime.path(), mark));
        program.start(QStringLiteral(QUARNEL_START_AND_QUIT_PATH), QStringList());
        QVERIFY2(program.waitForFinished(PROGRAM_RUN_MS), "the window did not close");
        const QByteArray errors = program.readAllStandardError();
        QVERIFY2(program.readAllStandardOutput().contains("shown"), errors.constData());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        const QList<qint64> left =
            process_watch::processes_marked(QByteArray(MARK_NAME) + '=' + mark);
        QStringList described;
        QStringList ids;
        for (const qint64 pid : left) {
            described << process_watch::process_description(pid);
            ids << QString::number(pid);
        }
        // What the program left is the test's to end, so that a failure leaves nothing behind.
        if (!ids.isEmpty()) {
            QProcess::execute(u"kill"_s, QStringList{u"-KILL"_s} + ids);
        }
        QVERIFY2(left.isEmpty(),
                 qPrintable(u"still running after the program: "_s + described.join(u"; "_s)));
    }
};

QTEST_GUILESS_MAIN(TestStartLeavesNoProcess)
#include "test_start_leaves_no_process.moc"
