#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// A client of the free desktops' notification service (org.freedesktop.Notifications) on a
// bus whose address it is given: it never looks for a bus, nor starts one.
//
// The summary of a notice is plain text by the service's rules, so it may hold a file's name;
// the body is escaped where the service reads markup in it.

namespace quarnel::session {

inline constexpr char NOTIFICATIONS_SERVICE[] = "org.freedesktop.Notifications";
inline constexpr char NOTIFICATIONS_PATH[] = "/org/freedesktop/Notifications";
inline constexpr char NOTIFICATIONS_INTERFACE[] = "org.freedesktop.Notifications";
// The action a service invokes when the notice itself is clicked.
inline constexpr char DEFAULT_ACTION[] = "default";
// How many of the latest notices a click is still heard for.
inline constexpr qsizetype SHOWN_KEPT = 32;

// Who a notice comes from: the name the service shows, the icon of the theme it shows beside
// it, and the program's desktop entry (without ".desktop").
struct NoticeSender {
    QString app_name;
    QString icon;
    QString desktop_entry;
};

class NotificationClient : public QObject {
    Q_OBJECT

public:
    NotificationClient(QString bus_address, NoticeSender sender, QObject* parent = nullptr);
    ~NotificationClient() override;

    // Hands the notice to the service and returns at once. A click on it brings clicked(), where
    // the service takes clicks; click_label names that action for the services that show it.
    void show(const QString& summary, const QString& body, const QString& click_label);
    // Hands the notice to the service and waits, at most timeout_ms, until it has taken it: for
    // a program that ends right after. Nothing to click. True when the service took it.
    bool show_and_wait(const QString& summary, const QString& body, int timeout_ms);

Q_SIGNALS:
    // The user clicked a notice of this client. The token, when the service gave one, lets the
    // window that the click is for take the focus on desktops that guard it.
    void clicked(const QString& activation_token);

private Q_SLOTS:
    void on_action_invoked(uint id, const QString& action);
    void on_activation_token(uint id, const QString& token);

private:
    struct Notice {
        QString summary;
        QString body;
        QString click_label;
    };

    // The connection to the bus, made at the first notice; nothing when the bus is not there.
    std::optional<QDBusConnection> connection();
    QDBusMessage notify_message(const Notice& notice, const QStringList& capabilities) const;
    void ask_capabilities(QDBusConnection bus);
    void send(QDBusConnection bus, const Notice& notice, const QStringList& capabilities);

    QString address_;
    NoticeSender sender_;
    QString connection_name_;
    // What the service says it can do ("actions", "body-markup"…), once it has answered.
    // Notices that come while it is asked wait for the answer.
    std::optional<QStringList> capabilities_;
    QList<Notice> waiting_;
    // The notices this client has shown and heard no click of, newest last, closed or not: some
    // services close a notice before they tell its click. Only the latest SHOWN_KEPT are kept.
    QList<uint> shown_;
    QHash<uint, QString> tokens_;
};

} // namespace quarnel::session
