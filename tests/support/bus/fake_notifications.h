#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// Stands in for the desktop's notification service (org.freedesktop.Notifications) on a test's
// bus: it records every notice it is given and sends, when the test says so, what a service
// sends when the user clicks a notice.
class FakeNotifications : public QDBusVirtualObject {
public:
    struct Notice {
        uint id = 0;
        QString app_name;
        uint replaces_id = 0;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expire_timeout = 0;
    };

    // Owns the service's name on the bus at `address`; capabilities is what GetCapabilities
    // answers.
    FakeNotifications(const QString& address, QStringList capabilities = {
                                                  QStringLiteral("actions"),
                                                  QStringLiteral("body"),
                                                  QStringLiteral("body-markup"),
                                              });
    ~FakeNotifications() override;

    // Whether the service owns its name on the bus.
    bool serving() const { return serving_; }
    QList<Notice> notices() const;

    // The user clicks notice `id`: an activation token (when given), the default action, then
    // the notice closes; or, as some services do, the notice closes first.
    enum class Order { ClickThenClose, CloseThenClick };
    void click(uint id, const QString& activation_token = QString(),
               Order order = Order::ClickThenClose);

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    QString introspect(const QString& path) const override;

private:
    void emit_signal(const QString& name, const QVariantList& arguments);

    QString connection_name_;
    QStringList capabilities_;
    bool serving_ = false;
    mutable QMutex mutex_;
    QList<Notice> notices_;
    uint next_id_ = 1;
};
