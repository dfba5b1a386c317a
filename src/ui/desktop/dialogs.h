#pragma once

#include "common/os.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

class QMessageBox;
class QObject;
class QWidget;

// Everything the window asks of the user or hands to the desktop goes through this seam: the
// open-file dialog, message boxes, a yes/no question, opening an address. The running program
// uses Qt's real dialogs over the main window; tests put in their own answers.

namespace quarnel::ui {

enum class MessageIcon { Info, Warning, Cancel, Check };

// One entry of the file dialog's filter list.
struct FileFilter {
    QString description;
    QString patterns; // space separated, e.g. "*.mp4 *.mov"
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The chosen file, or nothing when the user cancels.
    virtual std::optional<QString> open_file(QWidget* owner, const QString& title,
                                             const QString& start_dir,
                                             const QList<FileFilter>& filters) = 0;
    // The chosen files, in the order the dialog gives them; empty when the user cancels. The
    // default takes one file through open_file.
    virtual QStringList open_files(QWidget* owner, const QString& title, const QString& start_dir,
                                   const QList<FileFilter>& filters);
    // A modal box; returns when the user has dismissed it.
    virtual void message(QWidget* owner, const QString& title, const QString& text,
                         MessageIcon icon) = 0;
    // A modal box with one more button beside OK (such as "Show in folder"); true when the user
    // left it with that button. The default shows a plain box.
    virtual bool message_with_action(QWidget* owner, const QString& title, const QString& text,
                                     MessageIcon icon, const QString& action_text);
    // A modal question; true for the "yes" button.
    virtual bool confirm(QWidget* owner, const QString& title, const QString& text,
                         const QString& yes_text, const QString& no_text) = 0;
    // Hands an address to the desktop (browser, file manager); returns at once.
    virtual bool open_url(const QUrl& url) = 0;
    // Starts a short-lived helper program (one that hands a request to the desktop and exits)
    // without waiting for it; false when it cannot be started.
    virtual bool start_detached(const QString& program, const QStringList& arguments) = 0;
};

// Qt's real dialogs. The helpers it starts end with it at the latest (see start_detached).
class QtDialogs : public Dialogs {
public:
    QtDialogs();
    ~QtDialogs() override;
    QtDialogs(const QtDialogs&) = delete;
    QtDialogs& operator=(const QtDialogs&) = delete;

    std::optional<QString> open_file(QWidget* owner, const QString& title, const QString& start_dir,
                                     const QList<FileFilter>& filters) override;
    QStringList open_files(QWidget* owner, const QString& title, const QString& start_dir,
                           const QList<FileFilter>& filters) override;
    void message(QWidget* owner, const QString& title, const QString& text,
                 MessageIcon icon) override;
    bool message_with_action(QWidget* owner, const QString& title, const QString& text,
                             MessageIcon icon, const QString& action_text) override;
    bool confirm(QWidget* owner, const QString& title, const QString& text, const QString& yes_text,
                 const QString& no_text) override;
    bool open_url(const QUrl& url) override;
    bool start_detached(const QString& program, const QStringList& arguments) override;

private:
    // Parent of the helpers still running.
    std::unique_ptr<QObject> helpers_;
};

// The message box the window shows: plain text, the icon of its kind, one OK button.
std::unique_ptr<QMessageBox> make_message_box(QWidget* owner, const QString& title,
                                              const QString& text, MessageIcon icon);

namespace detail {

// The filter string of Qt's file dialog ("Video (*.mp4 *.MP4);;All files (*)"). Where file
// names are case-sensitive each pattern also comes in upper case, so Trip.MOV shows; "*.*"
// becomes "*" so names without an extension show too.
QString file_dialog_filter(const QList<FileFilter>& filters, Os os = current_os());

} // namespace detail

} // namespace quarnel::ui
