#pragma once

// A main for widget tests: the offscreen platform with one screen of a chosen size (the
// default offscreen screen is only 800 x 600), the Fusion blue theme, then the test object.

#include "ui/look/theme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace ui_test {

// How long a test waits for something that a child process brings about (ffprobe's answer,
// ffmpeg's first output): generous, so that a loaded machine makes a test slower, not red.
inline constexpr int PROCESS_WAIT_MS = 30000;

inline QString write_screen_config(int width, int height) {
    const QString path = QDir::temp().filePath(QStringLiteral("quarnel_offscreen_%1x%2_%3.json")
                                                   .arg(width)
                                                   .arg(height)
                                                   .arg(QCoreApplication::applicationPid()));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(QStringLiteral("{\"screens\":[{\"name\":\"test\",\"x\":0,\"y\":0,"
                                  "\"width\":%1,\"height\":%2,\"logicalDpi\":96,\"dpr\":1}]}")
                       .arg(width)
                       .arg(height)
                       .toUtf8());
    }
    return path;
}

} // namespace ui_test

#define QUARNEL_UI_TEST_MAIN(TestClass, screen_width, screen_height)                               \
    int main(int argc, char* argv[]) {                                                             \
        const QString config = ui_test::write_screen_config(screen_width, screen_height);          \
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());                   \
        QApplication app(argc, argv);                                                              \
        QFile::remove(config);                                                                     \
        quarnel::ui::theme::init_appearance(QStringLiteral("light"));                              \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
