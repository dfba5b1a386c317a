// A flood of FFmpeg diagnostic lines while the video page is busy: a stand-in ffmpeg writes
// 100,000 lines as fast as it can. Prints the longest stall of the UI thread (the largest gap
// between ticks of a 5 ms timer), the log panel's line count and the number of result boxes.

#include "ui/desktop/dialogs.h"
#include "ui/look/theme.h"
#include "ui/pages/mp4_tab.h"
#include "ui/widgets/log_panel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int LINES = 100000;

// Answers at once instead of opening windows, so no modal dialog holds up the clicks or adds to
// the measured gaps.
class CountingDialogs : public quarnel::ui::Dialogs {
public:
    QString file;
    int boxes = 0;
    std::optional<QString> open_file(QWidget*, const QString&, const QString&,
                                     const QList<quarnel::ui::FileFilter>&) override {
        return file;
    }
    void message(QWidget*, const QString&, const QString&, quarnel::ui::MessageIcon) override {
        ++boxes;
    }
    bool confirm(QWidget*, const QString&, const QString&, const QString&,
                 const QString&) override {
        return true;
    }
    bool open_url(const QUrl&) override { return true; }
    bool start_detached(const QString&, const QStringList&) override { return true; }
};

bool write_script(const QString& path, const QByteArray& body) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write("#!/bin/sh\n" + body);
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    quarnel::ui::theme::init_appearance(QStringLiteral("light"));
    QTemporaryDir dir;
    const QString tools = dir.filePath(QStringLiteral("tools"));
    QDir().mkpath(tools);
    write_script(tools + QStringLiteral("/ffprobe"), "echo 0\n");
    // The empty loop leaves the last argument, the output path, in `out`. `head` ends the endless
    // `yes` after LINES lines and sends them to stderr; the final echo leaves a non-empty output
    // file.
    write_script(tools + QStringLiteral("/ffmpeg"),
                 "for out; do :; done\n"
                 "yes '[h264 @ 0x55d0c0a1b2c0] error while decoding MB 37 21, bytestream -7' "
                 "| head -n " +
                     QByteArray::number(LINES) + " >&2\necho done > \"$out\"\n");
    qputenv("QUARNEL_FFMPEG", (tools + QStringLiteral("/ffmpeg")).toUtf8());
    const QString input = dir.filePath(QStringLiteral("damaged.mp4"));
    QFile clip(input);
    if (!clip.open(QIODevice::WriteOnly) || clip.write("not really a video") < 0) {
        return 1;
    }
    clip.close();

    CountingDialogs dialogs;
    dialogs.file = input;
    quarnel::config::I18n i18n(QStringLiteral("en"));
    QWidget holder;
    // The holder owns the page. The dialogs and texts are declared before the holder, so they are
    // destroyed after the page.
    auto* page = new quarnel::ui::Mp4Tab(&holder, i18n, dialogs);
    holder.resize(600, 800);
    page->resize(600, 800);
    holder.show();
    page->findChild<QPushButton*>(QStringLiteral("browse_btn"))->click();

    QElapsedTimer clock;
    qint64 last_tick = 0;
    qint64 longest_gap = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        // An undisturbed gap is already about 5 ms: ticks at 100 and 180 ms count as 80, not 75.
        longest_gap = std::max(longest_gap, now - last_tick);
        last_tick = now;
        if (!page->busy()) {
            ticker.stop();
            // The ticker has stopped, so work done in these last 300 ms counts neither as a stall
            // nor towards the printed time.
            QTimer::singleShot(300, &app, &QApplication::quit);
        }
    });
    // Clicked before the clock starts, so the click handler's own time is not measured.
    page->findChild<QPushButton*>(QStringLiteral("export_btn"))->click();
    clock.start();
    ticker.start();
    QApplication::exec();

    const auto* log = page->findChild<quarnel::ui::LogPanel*>(QStringLiteral("log"));
    std::printf("log flood: %d diagnostic lines in %.2f s\n", LINES,
                static_cast<double>(last_tick) / 1000.0);
    std::printf("  longest UI-thread stall (gap between 5 ms ticks): %lld ms (target <= 50)\n",
                longest_gap);
    std::printf("  log panel lines afterwards: %d (bound %d)\n", log->line_count(),
                quarnel::ui::LOG_HARD_LIMIT);
    std::printf("  result boxes: %d (expected 1)\n", dialogs.boxes);
    return 0;
}
