#pragma once

#include "ui/desktop/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Stands in for the user at the window's dialogs: the file dialog returns what the test put in,
// message boxes are recorded and dismissed at once, questions get the test's answer.
class FakeDialogs : public quarnel::ui::Dialogs {
public:
    struct Box {
        QString title;
        QString text;
        quarnel::ui::MessageIcon icon;
        QString action = {}; // the extra button's text, when the box had one
    };
    struct FileRequest {
        QString title;
        QString start_dir;
        QList<quarnel::ui::FileFilter> filters;
    };

    std::optional<QString> next_file;
    // What the several-files dialog returns; when empty, next_file as a list of one.
    QStringList next_files;
    // Whether the user leaves a box with its extra button.
    bool take_action = false;
    bool confirm_answer = false;
    // Whether the desktop can open addresses and start helpers.
    bool desktop_works = true;
    // Runs inside a message box, while it is "open".
    std::function<void()> while_box_open;

    QList<Box> boxes;
    QList<FileRequest> file_requests;
    QStringList questions;
    QList<QUrl> opened_urls;
    QList<QStringList> started; // program, then its arguments

    std::optional<QString> open_file(QWidget*, const QString& title, const QString& start_dir,
                                     const QList<quarnel::ui::FileFilter>& filters) override {
        file_requests.append({title, start_dir, filters});
        return next_file;
    }
    QStringList open_files(QWidget*, const QString& title, const QString& start_dir,
                           const QList<quarnel::ui::FileFilter>& filters) override {
        file_requests.append({title, start_dir, filters});
        if (!next_files.isEmpty()) {
            return next_files;
        }
        return next_file ? QStringList{*next_file} : QStringList();
    }
    void message(QWidget*, const QString& title, const QString& text,
                 quarnel::ui::MessageIcon icon) override {
        boxes.append({title, text, icon});
        if (while_box_open) {
            while_box_open();
        }
    }
    bool message_with_action(QWidget*, const QString& title, const QString& text,
                             quarnel::ui::MessageIcon icon, const QString& action) override {
        boxes.append({title, text, icon, action});
        if (while_box_open) {
            while_box_open();
        }
        return take_action;
    }
    bool confirm(QWidget*, const QString& title, const QString& text, const QString&,
                 const QString&) override {
        questions.append(title + QLatin1Char('\n') + text);
        return confirm_answer;
    }
    bool open_url(const QUrl& url) override {
        opened_urls.append(url);
        return desktop_works;
    }
    bool start_detached(const QString& program, const QStringList& arguments) override {
        started.append(QStringList{program} + arguments);
        return desktop_works;
    }
};
