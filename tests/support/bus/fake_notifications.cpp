/*
 * Answers the desktop's notification calls over a real bus, on a connection that belongs to this
 * object. The constructor connects, registers the object and takes the service's name; from then
 * on QtDBus hands incoming calls to handleMessage(), which records a Notify and replies. Signals
 * go the other way, from click() through emit_signal(). The constructor, the signals and the
 * destructor all reach the connection by its name, connection_name_.
 */
#include "support/bus/fake_notifications.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>

#include <atomic>

namespace {

const QString SERVICE = QStringLiteral("org.freedesktop.Notifications");
const QString PATH = QStringLiteral("/org/freedesktop/Notifications");
const QString INTERFACE = QStringLiteral("org.freedesktop.Notifications");

// QtDBus keeps connections by name for the whole process, and connecting under a name in use gives
// the old connection back. So each fake draws a number: "fake-notifications-1", then
// "fake-notifications-2".
QString unique_connection_name() {
    static std::atomic<int> count{0};
    return QStringLiteral("fake-notifications-%1").arg(++count);
}

// The hints travel as a{sv}; QtDBus hands them over as a QDBusArgument.
QVariantMap hints_of(const QVariant& value) {
    if (value.canConvert<QDBusArgument>()) {
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    }
    return value.toMap();
}

} // namespace

FakeNotifications::FakeNotifications(const QString& address, QStringList capabilities)
    : connection_name_(unique_connection_name()), capabilities_(std::move(capabilities)) {
    QDBusConnection bus = QDBusConnection::connectToBus(address, connection_name_);
    // The object is at its path before the name is taken, so a client that sees the name owned
    // finds something there to answer it. The first step that fails skips the rest and leaves
    // serving_ false.
    serving_ =
        bus.isConnected() && bus.registerVirtualObject(PATH, this) && bus.registerService(SERVICE);
}

FakeNotifications::~FakeNotifications() {
    QDBusConnection bus(connection_name_);
    bus.unregisterService(SERVICE);
    bus.unregisterObject(PATH);
    // This drops the name from QtDBus's table; the connection itself closes once the last
    // QDBusConnection on it, here the local `bus`, is gone.
    QDBusConnection::disconnectFromBus(connection_name_);
}

QList<FakeNotifications::Notice> FakeNotifications::notices() const {
    const QMutexLocker lock(&mutex_);
    return notices_;
}

bool FakeNotifications::handleMessage(const QDBusMessage& message,
                                      const QDBusConnection& connection) {
    if (message.interface() != INTERFACE) {
        // False tells QtDBus that the call was not handled, and the caller gets an error.
        return false;
    }
    const QVariantList args = message.arguments();
    QDBusMessage reply;
    if (message.member() == QLatin1String("GetCapabilities")) {
        // Wrapped in a QVariant, the list travels as one argument, an array of strings.
        reply = message.createReply(QVariant(capabilities_));
    } else if (message.member() == QLatin1String("GetServerInformation")) {
        reply = message.createReply(QVariantList{QStringLiteral("fake"), QStringLiteral("test"),
                                                 QStringLiteral("1"), QStringLiteral("1.2")});
    } else if (message.member() == QLatin1String("Notify") && args.size() == 8) {
        const QMutexLocker lock(&mutex_);
        // The eight arguments follow the order of Notice's fields after the id, from args[0], the
        // program's name, to args[7], the timeout. Ids count up from 1, and replaces_id is only
        // recorded: a notice that replaces another still gets a new id and its own entry.
        Notice notice{
            next_id_++,         args[0].toString(), args[1].toUInt(),       args[2].toString(),
            args[3].toString(), args[4].toString(), args[5].toStringList(), hints_of(args[6]),
            args[7].toInt()};
        notices_.append(notice);
        reply = message.createReply(QVariant::fromValue(notice.id));
    } else if (message.member() == QLatin1String("CloseNotification")) {
        reply = message.createReply();
    } else {
        return false;
    }
    connection.send(reply);
    return true;
}

QString FakeNotifications::introspect(const QString&) const {
    return {};
}

// The id is not looked up, so a test can also click a notice that was never shown here. With the
// default order, click(7) sends ActionInvoked(7, "default") and then NotificationClosed(7, 2); a
// token goes out before the action it belongs to.
void FakeNotifications::click(uint id, const QString& activation_token, Order order) {
    // Reason 2: dismissed by the user.
    if (order == Order::CloseThenClick) {
        emit_signal(QStringLiteral("NotificationClosed"), {id, 2U});
    }
    if (!activation_token.isEmpty()) {
        emit_signal(QStringLiteral("ActivationToken"), {id, activation_token});
    }
    emit_signal(QStringLiteral("ActionInvoked"), {id, QStringLiteral("default")});
    if (order == Order::ClickThenClose) {
        emit_signal(QStringLiteral("NotificationClosed"), {id, 2U});
    }
}

void FakeNotifications::emit_signal(const QString& name, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createSignal(PATH, INTERFACE, name);
    message.setArguments(arguments);
    QDBusConnection(connection_name_).send(message);
}
