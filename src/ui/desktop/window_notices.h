#pragma once

#include "common/os.h"
#include "session/notice_road.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QString>

class QSystemTrayIcon;
class QWidget;

// Word from the desktop when a job or a list ends while the window is out of the user's sight:
// not the active window, or minimised. Nothing while the user is looking at the window, where
// the page's own box tells the end. A click on the notice brings the window back.
//
// The road is the desktop's own: the notification service on the session bus on the free
// desktops (nothing when there is no bus: none is started for this), the tray's message on
// macOS and Windows.

namespace quarnel::session {
class NotificationClient;
}

namespace quarnel::ui {

class WindowNotices : public QObject {
    Q_OBJECT

public:
    explicit WindowNotices(
        QWidget* window, Os os = current_os(),
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());
    ~WindowNotices() override;

    session::NoticeRoad road() const { return road_; }
    // The window is where the user looks: active and not minimised.
    bool window_in_sight() const;
    // Shows the notice, unless the window is in sight. click_label names the click on it, for
    // the desktops that show the name.
    void tell(const QString& summary, const QString& body, const QString& click_label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_tray_message(const QString& summary, const QString& body);
    // Brings the window back as it was before it was minimised, on top and active. The token
    // from the notification service lets it take the focus where the desktop guards it.
    void bring_window_back(const QString& activation_token = QString());

    QWidget* window_;
    session::NoticeRoad road_;
    session::NotificationClient* client_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
};

} // namespace quarnel::ui
