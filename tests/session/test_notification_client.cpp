// The notification service's client against a service of the test's own on a private bus: what
// it hands the service, what it makes of a click, and that it needs a bus that is there.

#include "session/notice_road.h"
#include "session/notification_client.h"

#include "support/bus/fake_notifications.h"
#include "support/bus/private_bus.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace quarnel;
using session::NoticeRoad;

Q_DECLARE_METATYPE(quarnel::Os)
Q_DECLARE_METATYPE(quarnel::session::NoticeRoad)

namespace {

constexpr int SERVICE_WAIT_MS = 10000;

const session::NoticeSender SENDER{u"Quarnel"_s, u"quarnel"_s, u"quarnel"_s};

} // namespace

class TestNotificationClient : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PrivateBus> bus_;

private Q_SLOTS:
    void init() {
        if (PrivateBus::daemon_program().isEmpty()) {
            QSKIP("dbus-daemon is not installed (scripts/ensure-deps installs it)");
        }
        bus_ = std::make_unique<PrivateBus>();
        QVERIFY2(!bus_->address().isEmpty(), qPrintable(bus_->error()));
    }
    void cleanup() { bus_.reset(); }

    // The desktop's own road on each system; on Linux only a bus that is there counts.
    void the_road_follows_the_system_data() {
        QTest::addColumn<Os>("os");
        QTest::addColumn<QString>("address"); // null: unset
        QTest::addColumn<NoticeRoad>("road");
        QTest::newRow("Linux with a bus")
            << Os::Linux << u"unix:path=/run/user/1000/bus"_s << NoticeRoad::NotificationService;
        QTest::newRow("Linux without a bus") << Os::Linux << QString() << NoticeRoad::None;
        QTest::newRow("Linux with the bus turned off")
            << Os::Linux << u"disabled:"_s << NoticeRoad::None;
        QTest::newRow("macOS") << Os::MacOS << QString() << NoticeRoad::TrayMessage;
        QTest::newRow("Windows") << Os::Windows << QString() << NoticeRoad::TrayMessage;
    }
    void the_road_follows_the_system() {
        QFETCH(Os, os);
        QFETCH(QString, address);
        QFETCH(NoticeRoad, road);
        QTemporaryDir runtime; // empty: no socket of a running session
        QProcessEnvironment env;
        env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
        if (!address.isNull()) {
            env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, address);
        }
        QCOMPARE(session::notice_road(os, env), road);
    }

    // What the service is given follows what it says it can do: the click only where it takes
    // actions, the body escaped only where it reads markup in it. The summary is plain text.
    void the_notice_suits_the_service_data() {
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("body");
        const QString label = u"Show window"_s;
        QTest::newRow("actions and markup")
            << QStringList{u"actions"_s, u"body"_s, u"body-markup"_s}
            << QStringList{u"default"_s, label} << u"a &lt;b&gt; &amp; c"_s;
        QTest::newRow("plain body") << QStringList{u"actions"_s, u"body"_s}
                                    << QStringList{u"default"_s, label} << u"a <b> & c"_s;
        QTest::newRow("nothing to click")
            << QStringList{u"body"_s} << QStringList() << u"a <b> & c"_s;
    }
    void the_notice_suits_the_service() {
        QFETCH(QStringList, capabilities);
        QFETCH(QStringList, actions);
        QFETCH(QString, body);
        FakeNotifications service(bus_->address(), capabilities);
        QVERIFY(service.serving());
        session::NotificationClient client(bus_->address(), SENDER);
        client.show(u"Done \u00B7 a&b <1>.mp4"_s, u"a <b> & c"_s, u"Show window"_s);
        QTRY_COMPARE_WITH_TIMEOUT(service.notices().size(), 1, SERVICE_WAIT_MS);
        const FakeNotifications::Notice notice = service.notices().constFirst();
        QCOMPARE(notice.summary, u"Done \u00B7 a&b <1>.mp4"_s);
        QCOMPARE(notice.body, body);
        QCOMPARE(notice.actions, actions);
        QCOMPARE(notice.app_name, u"Quarnel"_s);
        QCOMPARE(notice.icon, u"quarnel"_s);
        QCOMPARE(notice.replaces_id, 0U);
        QCOMPARE(notice.hints.value(u"desktop-entry"_s).toString(), u"quarnel"_s);
        QCOMPARE(notice.expire_timeout, -1);
    }

    // Notices shown before the service has said what it can do all arrive, in order.
    void notices_in_a_row_all_arrive() {
        FakeNotifications service(bus_->address());
        session::NotificationClient client(bus_->address(), SENDER);
        client.show(u"one"_s, QString(), QString());
        client.show(u"two"_s, QString(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(service.notices().size(), 2, SERVICE_WAIT_MS);
        QCOMPARE(service.notices()[0].summary, u"one"_s);
        QCOMPARE(service.notices()[1].summary, u"two"_s);
        client.show(u"three"_s, QString(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(service.notices().size(), 3, SERVICE_WAIT_MS);
    }

    // A service that starts after the first notice (the desktop still starting) is asked what
    // it can do again: the next notice can be clicked.
    void a_service_that_comes_later_is_asked_again() {
        session::NotificationClient client(bus_->address(), SENDER);
        client.show(u"lost"_s, QString(), u"Show window"_s);
        QTest::qWait(300);
        FakeNotifications service(bus_->address());
        QVERIFY(service.serving());
        client.show(u"Done"_s, QString(), u"Show window"_s);
        QTRY_COMPARE_WITH_TIMEOUT(service.notices().size(), 1, SERVICE_WAIT_MS);
        QCOMPARE(service.notices().constFirst().summary, u"Done"_s);
        QCOMPARE(service.notices().constFirst().actions,
                 (QStringList{u"default"_s, u"Show window"_s}));
    }

    // A click on the client's notice is heard once, with the service's activation token; a
    // click on another program's notice is not this client's.
    void a_click_on_its_notice_is_heard() {
        FakeNotifications service(bus_->address());
        session::NotificationClient client(bus_->address(), SENDER);
        QSignalSpy clicks(&client, &session::NotificationClient::clicked);
        client.show(u"Done"_s, QString(), u"Show window"_s);
        QTRY_COMPARE_WITH_TIMEOUT(service.notices().size(), 1, SERVICE_WAIT_MS);
        const uint id = service.notices().constFirst().id;
        // The click comes after the service's answer, as a user's does.
        QTest::qWait(100);

        service.click(id + 100);
        service.click(id, u"token-1"_s);
        QTRY_COMPARE_WITH_TIMEOUT(clicks.size(), 1, SERVICE_WAIT_MS);
        QCOMPARE(clicks.constFirst().constFirst().toString(), u"token-1"_s);
        // Once clicked, the notice is gone: another click on its number is not heard.
        service.click(id);
        QTest::qWait(200);
        QCOMPARE(clicks.size(), 1);
    }

    // No bus where the address points (it has gone): nothing shown, nothing broken, and a bus
    // that comes back later is used.
    void a_bus_that_is_not_there_shows_nothing() {
        const QString address = bus_->address();
        bus_->stop();
        session::NotificationClient client(address, SENDER);
        client.show(u"Done"_s, QString(), QString());
        QTest::qWait(100);

        bus_ = std::make_unique<PrivateBus>();
        FakeNotifications service(bus_->address());
        session::NotificationClient later(bus_->address(), SENDER);
        later.show(u"Done"_s, QString(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(service.notices().size(), 1, SERVICE_WAIT_MS);
    }
};

QTEST_GUILESS_MAIN(TestNotificationClient)
#include "test_notification_client.moc"
