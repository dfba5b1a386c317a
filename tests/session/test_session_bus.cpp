#include "session/session_bus.h"

#include "support/env_guard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quarnel;

namespace {

// The runtime folder a row gives: none, one that is not absolute, or a folder made for the row
// that is empty, holds a "bus" socket (a file stands for it) or a folder named "bus".
enum class Runtime { Unset, Relative, Empty, Socket, FolderNamedBus };

} // namespace

Q_DECLARE_METATYPE(Runtime)
Q_DECLARE_METATYPE(quarnel::Os)

class TestSessionBus : public QObject {
    Q_OBJECT

private:
    // The environment of a row; "{runtime}" in an expected address is the folder made for it.
    static QProcessEnvironment environment(const QString& address, Runtime runtime,
                                           const QString& folder) {
        QProcessEnvironment env;
        if (!address.isNull()) {
            env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, address);
        }
        switch (runtime) {
        case Runtime::Unset:
            break;
        case Runtime::Relative:
            env.insert(u"XDG_RUNTIME_DIR"_s, u"run/user"_s);
            break;
        case Runtime::Socket:
            QFile(folder + u"/bus"_s).open(QIODevice::WriteOnly);
            env.insert(u"XDG_RUNTIME_DIR"_s, folder);
            break;
        case Runtime::FolderNamedBus:
            QDir().mkpath(folder + u"/bus"_s);
            env.insert(u"XDG_RUNTIME_DIR"_s, folder);
            break;
        case Runtime::Empty:
            env.insert(u"XDG_RUNTIME_DIR"_s, folder);
            break;
        }
        return env;
    }

private Q_SLOTS:
    // Each environment: the bus the program may use (none is ever started), and what the start
    // sets DBUS_SESSION_BUS_ADDRESS to so that Qt's own use of the bus starts none either. A
    // null address is an unset variable; an empty expected text is "nothing".
    void bus_and_setting_data() {
        QTest::addColumn<Os>("os");
        QTest::addColumn<QString>("address");
        QTest::addColumn<Runtime>("runtime");
        QTest::addColumn<QString>("bus");
        QTest::addColumn<QString>("setting");
        const QString given = u"unix:path=/run/user/1000/bus"_s;
        const QString socket = u"unix:path={runtime}/bus"_s;
        const QString off = u"disabled:"_s;
        QTest::newRow("no bus at all")
            << Os::Linux << QString() << Runtime::Unset << QString() << off;
        QTest::newRow("an empty runtime folder")
            << Os::Linux << QString() << Runtime::Empty << QString() << off;
        QTest::newRow("a runtime folder that is not absolute")
            << Os::Linux << QString() << Runtime::Relative << QString() << off;
        QTest::newRow("a folder where the socket would be")
            << Os::Linux << QString() << Runtime::FolderNamedBus << QString() << off;
        QTest::newRow("an address of blanks")
            << Os::Linux << u"  "_s << Runtime::Empty << QString() << off;
        QTest::newRow("the runtime folder's socket")
            << Os::Linux << QString() << Runtime::Socket << socket << QString();
        QTest::newRow("an address given")
            << Os::Linux << given << Runtime::Empty << given << QString();
        QTest::newRow("an address given and the socket")
            << Os::Linux << given << Runtime::Socket << given << QString();
        QTest::newRow("the bus already turned off")
            << Os::Linux << off << Runtime::Empty << QString() << QString();
        QTest::newRow("Windows, no bus")
            << Os::Windows << QString() << Runtime::Unset << QString() << QString();
        QTest::newRow("macOS, no bus")
            << Os::MacOS << QString() << Runtime::Unset << QString() << QString();
    }
    void bus_and_setting() {
        QFETCH(Os, os);
        QFETCH(QString, address);
        QFETCH(Runtime, runtime);
        QFETCH(QString, bus);
        QFETCH(QString, setting);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A name the bus address must escape: "run 1,é" travels as "run%201%2C%C3%A9".
        const QString folder = dir.filePath(u"run 1,\u00E9"_s);
        QVERIFY(QDir().mkpath(folder));
        bus.replace(u"{runtime}"_s, dir.path() + u"/run%201%2C%C3%A9"_s);
        const QProcessEnvironment env = environment(address, runtime, folder);

        QCOMPARE(session::session_bus_address(env).value_or(QString()), bus);
        QCOMPARE(session::session_bus_setting(os, env).value_or(QString()), setting);
    }

    // The start applies the setting to the program's own environment, where libdbus reads it.
    void the_start_sets_what_is_decided_data() {
        QTest::addColumn<Os>("os");
        QTest::addColumn<QByteArray>("address"); // afterwards; empty: still unset
        QTest::newRow("Linux without a bus") << Os::Linux << QByteArray("disabled:");
        QTest::newRow("Windows") << Os::Windows << QByteArray();
    }
    void the_start_sets_what_is_decided() {
        QFETCH(Os, os);
        QFETCH(QByteArray, address);
        QTemporaryDir runtime;
        const EnvGuard no_address = EnvGuard::unset("DBUS_SESSION_BUS_ADDRESS");
        const EnvGuard empty_runtime("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        session::keep_session_bus_from_starting(os);
        QCOMPARE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), !address.isEmpty());
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), address);
    }
};

QTEST_GUILESS_MAIN(TestSessionBus)
#include "test_session_bus.moc"
