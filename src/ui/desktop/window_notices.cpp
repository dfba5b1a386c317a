/*
 * Sends the user a desktop notice while the window is out of sight, and brings the window back on
 * a click. The constructor fixes the road once; tell() then sends each notice down it, to the
 * notification client or to a tray icon made on first need. Clicks from either end in
 * bring_window_back(), and the event filter hides the tray icon once the window is active.
 */
#include "ui/desktop/window_notices.h"

#include "session/notification_client.h"
#include "session/session_bus.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSystemTrayIcon>
#include <QWidget>

namespace quarnel::ui {

namespace {

// The program's desktop entry and its icon in the theme (packaging/quarnel.desktop).
constexpr char DESKTOP_ENTRY[] = "quarnel";

} // namespace

WindowNotices::WindowNotices(QWidget* window, Os os, const QProcessEnvironment& env)
    : QObject(window), window_(window), road_(session::notice_road(os, env)) {
    if (road_ == session::NoticeRoad::NotificationService) {
        client_ = new session::NotificationClient(
            session::session_bus_address(env).value_or(QString()),
            {QCoreApplication::applicationName(), QLatin1String(DESKTOP_ENTRY),
             QLatin1String(DESKTOP_ENTRY)},
            this);
        connect(client_, &session::NotificationClient::clicked, this,
                [this](const QString& token) { bring_window_back(token); });
    }
    window_->installEventFilter(this);
}

WindowNotices::~WindowNotices() = default;

bool WindowNotices::window_in_sight() const {
    return window_->isActiveWindow() && !window_->isMinimized();
}

void WindowNotices::tell(const QString& summary, const QString& body, const QString& click_label) {
    if (window_in_sight()) {
        return;
    }
    switch (road_) {
    case session::NoticeRoad::NotificationService:
        // client_ exists on this road alone: the constructor makes it under the same condition.
        client_->show(summary, body, click_label);
        break;
    case session::NoticeRoad::TrayMessage:
        show_tray_message(summary, body);
        break;
    case session::NoticeRoad::None:
        break;
    }
}

void WindowNotices::show_tray_message(const QString& summary, const QString& body) {
    // Asked at each message, since a tray can appear or vanish while the program runs; without one
    // the notice is dropped.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return;
    }
    // Made once and kept, so later messages do not double the two click connections.
    if (tray_ == nullptr) {
        tray_ = new QSystemTrayIcon(window_->windowIcon(), this);
        tray_->setToolTip(window_->windowTitle());
        connect(tray_, &QSystemTrayIcon::messageClicked, this, [this] { bring_window_back(); });
        connect(tray_, &QSystemTrayIcon::activated, this, [this] { bring_window_back(); });
    }
    // The icon is there only for the message: it goes once the user is back at the window.
    tray_->show();
    tray_->showMessage(summary, body, QSystemTrayIcon::Information);
}

void WindowNotices::bring_window_back(const QString& activation_token) {
    if (!activation_token.isEmpty()) {
        // Qt's Wayland platform hands this token to the compositor with the next activation.
        qputenv("XDG_ACTIVATION_TOKEN", activation_token.toUtf8());
    }
    if (window_->isMinimized()) {
        // showNormal would also undo a maximised window's state.
        window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

bool WindowNotices::eventFilter(QObject* watched, QEvent* event) {
    // ActivationChange comes both when the window gains and when it loses activation, hence the
    // isActiveWindow() test. tray_ is null until the first tray message.
    if (watched == window_ && event->type() == QEvent::ActivationChange && tray_ != nullptr &&
        window_->isActiveWindow()) {
        tray_->hide();
    }
    // The base class returns false, so the window still gets the event.
    return QObject::eventFilter(watched, event);
}

} // namespace quarnel::ui
