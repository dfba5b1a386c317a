/*
 * Sends notices over a D-Bus connection of the client's own and turns the service's signals back
 * into clicked(). show() never waits for a reply: notices queue until the capabilities are known,
 * then each is sent, and the id in its reply is remembered. The signal slots accept only
 * remembered ids, so a click counts only after that reply has come. show_and_wait() builds its
 * message the same way but blocks, and remembers no id.
 */
#include "session/notification_client.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QVariantMap>

#include <atomic>

namespace quarnel::session {

namespace {

// "Normal": neither a low one that some services hide, nor a critical one that stays.
constexpr uchar NORMAL_URGENCY = 1;
// The service's own choice of how long the notice stays.
constexpr int SERVICE_EXPIRY = -1;

// Qt keeps connections in a process-wide table by name. With a shared name, one client's
// destructor would cut off the other's connection; the counter gives quarnel-notices-1, then
// quarnel-notices-2.
QString unique_connection_name() {
    static std::atomic<int> count{0};
    return QStringLiteral("quarnel-notices-%1").arg(++count);
}

QDBusMessage service_call(const char* method) {
    return QDBusMessage::createMethodCall(
        QLatin1String(NOTIFICATIONS_SERVICE), QLatin1String(NOTIFICATIONS_PATH),
        QLatin1String(NOTIFICATIONS_INTERFACE), QLatin1String(method));
}

// What the service says it can do; nothing when it did not answer (it may not run yet).
std::optional<QStringList> capabilities_in(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    return reply.arguments().constFirst().toStringList();
}

} // namespace

NotificationClient::NotificationClient(QString bus_address, NoticeSender sender, QObject* parent)
    : QObject(parent), address_(std::move(bus_address)), sender_(std::move(sender)),
      connection_name_(unique_connection_name()) {}

NotificationClient::~NotificationClient() {
    QDBusConnection::disconnectFromBus(connection_name_);
}

std::optional<QDBusConnection> NotificationClient::connection() {
    // Only looks the name up; when nothing is registered under it the result is simply not
    // connected.
    QDBusConnection bus(connection_name_);
    if (bus.isConnected()) {
        return bus;
    }
    // Never connected, or the bus has gone since: a fresh start, should it be back.
    QDBusConnection::disconnectFromBus(connection_name_);
    // Another service may answer on the new connection, so the old answer no longer holds.
    capabilities_.reset();
    bus = QDBusConnection::connectToBus(address_, connection_name_);
    if (!bus.isConnected()) {
        // A failed attempt also leaves its name registered; removing it lets the next notice try
        // afresh.
        QDBusConnection::disconnectFromBus(connection_name_);
        return std::nullopt;
    }
    const QString service = QLatin1String(NOTIFICATIONS_SERVICE);
    const QString path = QLatin1String(NOTIFICATIONS_PATH);
    const QString interface = QLatin1String(NOTIFICATIONS_INTERFACE);
    bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                SLOT(on_action_invoked(uint, QString)));
    bus.connect(service, path, interface, QStringLiteral("ActivationToken"), this,
                SLOT(on_activation_token(uint, QString)));
    return bus;
}

void NotificationClient::show(const QString& summary, const QString& body,
                              const QString& click_label) {
    const std::optional<QDBusConnection> bus = connection();
    if (!bus) {
        return;
    }
    const Notice notice{summary, body, click_label};
    if (capabilities_) {
        send(*bus, notice, *capabilities_);
        return;
    }
    waiting_.append(notice);
    // Only the first waiting notice asks. Three notices in quick succession make one
    // GetCapabilities call and, once it ends, three Notify calls.
    if (waiting_.size() == 1) {
        ask_capabilities(*bus);
    }
}

void NotificationClient::ask_capabilities(QDBusConnection bus) {
    auto* watcher =
        new QDBusPendingCallWatcher(bus.asyncCall(service_call("GetCapabilities")), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, bus](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                // A service that does not answer gets plain notices without actions, and is
                // asked again with the next notice.
                capabilities_ = capabilities_in(call->reply());
                const QStringList capabilities = capabilities_.value_or(QStringList());
                // The list is emptied before sending, so the next notice finds it empty and can
                // ask again if there was no answer.
                for (const Notice& notice : std::exchange(waiting_, {})) {
                    send(bus, notice, capabilities);
                }
            });
}

void NotificationClient::send(QDBusConnection bus, const Notice& notice,
                              const QStringList& capabilities) {
    auto* watcher =
        new QDBusPendingCallWatcher(bus.asyncCall(notify_message(notice, capabilities)), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<uint> reply = *call;
                if (reply.isValid()) {
                    // The service picks the id, so it is known only now. An error reply records
                    // nothing, and that notice has no click.
                    shown_.append(reply.value());
                    if (shown_.size() > SHOWN_KEPT) {
                        // The 33rd id pushes out the oldest together with its token, which keeps
                        // tokens_ bounded too.
                        tokens_.remove(shown_.takeFirst());
                    }
                }
            });
}

bool NotificationClient::show_and_wait(const QString& summary, const QString& body,
                                       int timeout_ms) {
    // One deadline covers both calls: of 1000 ms, if 300 go by before Notify, it gets about 700.
    const QDeadlineTimer deadline(timeout_ms);
    const std::optional<QDBusConnection> bus = connection();
    if (!bus) {
        return false;
    }
    if (!capabilities_) {
        capabilities_ = capabilities_in(bus->call(service_call("GetCapabilities"), QDBus::Block,
                                                  static_cast<int>(deadline.remainingTime())));
    }
    const QDBusMessage reply =
        bus->call(notify_message({summary, body, QString()}, capabilities_.value_or(QStringList())),
                  QDBus::Block, static_cast<int>(deadline.remainingTime()));
    // A timeout comes back as an error message, so it gives false like a refusal does.
    return reply.type() == QDBusMessage::ReplyMessage;
}

QDBusMessage NotificationClient::notify_message(const Notice& notice,
                                                const QStringList& capabilities) const {
    QStringList actions;
    if (!notice.click_label.isEmpty() && capabilities.contains(QStringLiteral("actions"))) {
        // The list holds pairs of action key and label, so both must be added together.
        actions << QLatin1String(DEFAULT_ACTION) << notice.click_label;
    }
    // Without markup support the service would show the escapes themselves, so the body then goes
    // out unchanged.
    const QString body = capabilities.contains(QStringLiteral("body-markup"))
                             ? notice.body.toHtmlEscaped()
                             : notice.body;
    const QVariantMap hints{
        {QStringLiteral("desktop-entry"), sender_.desktop_entry},
        {QStringLiteral("urgency"), QVariant::fromValue(NORMAL_URGENCY)},
    };
    QDBusMessage message = service_call("Notify");
    // Order and types must match Notify's signature. The 0 is the id of a notice to replace: none.
    message << sender_.app_name << uint{0} << sender_.icon << notice.summary << body << actions
            << hints << SERVICE_EXPIRY;
    return message;
}

void NotificationClient::on_action_invoked(uint id, const QString& action) {
    if (action != QLatin1String(DEFAULT_ACTION) || !shown_.contains(id)) {
        return; // another program's notice, or not the click on the notice itself
    }
    // One click per notice: a service that tells it twice brings the window once.
    shown_.removeOne(id);
    // take() also forgets the token. It is empty when none came before the click, since a token
    // arriving later finds its id already removed.
    Q_EMIT clicked(tokens_.take(id));
}

void NotificationClient::on_activation_token(uint id, const QString& token) {
    if (shown_.contains(id)) {
        tokens_.insert(id, token);
    }
}

} // namespace quarnel::session
