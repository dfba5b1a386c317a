#include "ui/desktop/dialogs.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStyle>

namespace quarnel::ui {

namespace detail {

QString file_dialog_filter(const QList<FileFilter>& filters, Os os) {
    const bool case_sensitive_names = os == Os::Linux;
    QStringList entries;
    for (const FileFilter& filter : filters) {
        QStringList patterns;
        for (const QString& pattern : filter.patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (pattern == QLatin1String("*.*")) {
                patterns << QStringLiteral("*");
                continue;
            }
            patterns << pattern;
            if (case_sensitive_names && pattern.toUpper() != pattern) {
                patterns << pattern.toUpper();
            }
        }
        patterns.removeDuplicates();
        entries << QStringLiteral("%1 (%2)").arg(filter.description,
                                                 patterns.join(QLatin1Char(' ')));
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace detail

QtDialogs::QtDialogs() : helpers_(std::make_unique<QObject>()) {}

QtDialogs::~QtDialogs() {
    // A helper that has not finished by now is ended and waited for, so that none outlives
    // the window that started it.
    for (QProcess* helper : helpers_->findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        helper->kill();
        helper->waitForFinished();
    }
}

std::optional<QString> QtDialogs::open_file(QWidget* owner, const QString& title,
                                            const QString& start_dir,
                                            const QList<FileFilter>& filters) {
    const QString path =
        QFileDialog::getOpenFileName(owner, title, start_dir, detail::file_dialog_filter(filters),
                                     nullptr, QFileDialog::HideNameFilterDetails);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

QStringList Dialogs::open_files(QWidget* owner, const QString& title, const QString& start_dir,
                                const QList<FileFilter>& filters) {
    const std::optional<QString> one = open_file(owner, title, start_dir, filters);
    return one ? QStringList{*one} : QStringList();
}

bool Dialogs::message_with_action(QWidget* owner, const QString& title, const QString& text,
                                  MessageIcon icon, const QString& action_text) {
    Q_UNUSED(action_text);
    message(owner, title, text, icon);
    return false;
}

QStringList QtDialogs::open_files(QWidget* owner, const QString& title, const QString& start_dir,
                                  const QList<FileFilter>& filters) {
    return QFileDialog::getOpenFileNames(owner, title, start_dir,
                                         detail::file_dialog_filter(filters), nullptr,
                                         QFileDialog::HideNameFilterDetails);
}

namespace {

// Ends a wait once the window is back from the task bar, or gone.
class WindowReturn : public QObject {
public:
    WindowReturn(QWidget* window, QEventLoop* loop) : window_(window), loop_(loop) {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, loop, &QEventLoop::quit);
        connect(qApp, &QCoreApplication::aboutToQuit, loop, &QEventLoop::quit);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::WindowStateChange &&
            !window_->isMinimized()) {
            loop_->quit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
    QEventLoop* loop_;
};

// A box over a minimised window would pop up alone in the middle of the screen, owned by
// nothing the user sees: it waits until the window is brought back (the desktop notice tells
// the news meanwhile). False when the window went away instead.
bool wait_for_window(const QPointer<QWidget>& owner) {
    QWidget* window = owner ? owner->window() : nullptr;
    if (window == nullptr || !window->isMinimized()) {
        return true;
    }
    QEventLoop loop;
    const WindowReturn watch(window, &loop);
    loop.exec();
    return !owner.isNull() && !QCoreApplication::closingDown();
}

} // namespace

std::unique_ptr<QMessageBox> make_message_box(QWidget* owner, const QString& title,
                                              const QString& text, MessageIcon icon) {
    auto box = std::make_unique<QMessageBox>(owner);
    box->setWindowTitle(title);
    // File names and messages are shown as they are, never as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    switch (icon) {
    case MessageIcon::Info:
        box->setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Warning:
        box->setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Cancel:
        box->setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Check: {
        const int size =
            box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box.get());
        box->setIconPixmap(
            box->style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(size, size));
        break;
    }
    }
    box->setStandardButtons(QMessageBox::Ok);
    return box;
}

void QtDialogs::message(QWidget* owner, const QString& title, const QString& text,
                        MessageIcon icon) {
    if (!wait_for_window(owner)) {
        return;
    }
    make_message_box(owner, title, text, icon)->exec();
}

bool QtDialogs::message_with_action(QWidget* owner, const QString& title, const QString& text,
                                    MessageIcon icon, const QString& action_text) {
    if (!wait_for_window(owner)) {
        return false;
    }
    const std::unique_ptr<QMessageBox> box = make_message_box(owner, title, text, icon);
    QPushButton* action = box->addButton(action_text, QMessageBox::ActionRole);
    box->setDefaultButton(QMessageBox::Ok);
    box->exec();
    return box->clickedButton() == action;
}

bool QtDialogs::confirm(QWidget* owner, const QString& title, const QString& text,
                        const QString& yes_text, const QString& no_text) {
    if (!wait_for_window(owner)) {
        return false;
    }
    QMessageBox box(owner);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(QMessageBox::Warning);
    QPushButton* yes = box.addButton(yes_text, QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(no_text, QMessageBox::RejectRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

bool QtDialogs::open_url(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

bool QtDialogs::start_detached(const QString& program, const QStringList& arguments) {
    if constexpr (current_os() == Os::Windows) {
        // explorer.exe may itself become the folder window the user asked for (when no shell
        // runs to hand the request to), so it must be free to outlive the program.
        return QProcess::startDetached(program, arguments);
    } else {
        // dbus-send and open hand the request on and exit within moments. They run as children
        // of this program rather than detached: Qt reaps each one when it exits, and one still
        // running when the window goes (a bus that does not answer) is ended then, so no helper
        // outlives the program. The file manager they wake is started by the bus or the
        // desktop, not by this program.
        auto* helper = new QProcess(helpers_.get());
        helper->setStandardInputFile(QProcess::nullDevice());
        helper->setStandardOutputFile(QProcess::nullDevice());
        helper->setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(helper, &QProcess::finished, helper, &QObject::deleteLater);
        helper->start(program, arguments);
        if (!helper->waitForStarted()) {
            delete helper;
            return false;
        }
        return true;
    }
}

} // namespace quarnel::ui
