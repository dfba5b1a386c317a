#pragma once

#include "config/i18n.h"
#include "ui/desktop/dialogs.h"

#include <QObject>
#include <QString>

class QProcess;
class QWidget;

// The About box, shown from the footer when the build names no support page: the program's
// version, the ffmpeg it uses and the licences. Asking ffmpeg for its version takes a moment,
// on a child process that the window does not wait for.

namespace quarnel::ui {

namespace detail {

// "ffmpeg version 5.1.6-0+deb12u1 Copyright (c) ..." -> "ffmpeg version 5.1.6-0+deb12u1"
QString ffmpeg_version_line(const QByteArray& output);

} // namespace detail

class AboutBox : public QObject {
    Q_OBJECT

public:
    AboutBox(QWidget* window, const config::I18n& i18n, Dialogs& dialogs);

    // Shows the box once ffmpeg has answered, could not, or took too long; a second call while
    // it is on its way does nothing.
    void show();

private:
    void finish_probe(const QString& ffmpeg_path);
    void show_with(const QString& ffmpeg_path, const QString& ffmpeg_version);

    QWidget* window_;
    const config::I18n& i18n_;
    Dialogs& dialogs_;
    QProcess* probe_ = nullptr;
};

} // namespace quarnel::ui
