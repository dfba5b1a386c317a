// A list of twenty 2-second clips through the video page against twenty back-to-back ffmpeg
// runs with the same arguments. Prints both wall times, their ratio, what one ffprobe run costs
// (every file of a list is probed for its length, and every job checks its input first), and the
// longest stall of the UI thread while the list runs (the largest gap between ticks of a 5 ms
// timer). Usage: bench_queue_run [files=20]

#include "engine/encode_profiles.h"
#include "engine/input_checks.h"
#include "engine/temp_file.h"
#include "engine/video_command.h"
#include "ui/desktop/dialogs.h"
#include "ui/look/theme.h"
#include "ui/pages/mp4_tab.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

class ListDialogs : public quarnel::ui::Dialogs {
public:
    QStringList files;
    int boxes = 0;
    QString last_box;
    std::optional<QString> open_file(QWidget*, const QString&, const QString&,
                                     const QList<quarnel::ui::FileFilter>&) override {
        return std::nullopt;
    }
    QStringList open_files(QWidget*, const QString&, const QString&,
                           const QList<quarnel::ui::FileFilter>&) override {
        return files;
    }
    void message(QWidget*, const QString&, const QString& text, quarnel::ui::MessageIcon) override {
        ++boxes;
        last_box = text;
    }
    bool message_with_action(QWidget* owner, const QString& title, const QString& text,
                             quarnel::ui::MessageIcon icon, const QString&) override {
        message(owner, title, text, icon);
        return false;
    }
    bool confirm(QWidget*, const QString&, const QString&, const QString&,
                 const QString&) override {
        return true;
    }
    bool open_url(const QUrl&) override { return true; }
    bool start_detached(const QString&, const QStringList&) override { return true; }
};

bool run_quiet(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

bool make_clip(const QString& path, int index) {
    // Each clip a little different, so that no two encodes are the same work.
    return run_quiet(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("testsrc2=size=640x360:rate=30:duration=2,hue=h=%1").arg(index * 17),
         QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("sine=frequency=%1:duration=2").arg(300 + index * 20),
         QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
         QStringLiteral("veryfast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
         QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-shortest"), path});
}

double seconds_since(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    quarnel::ui::theme::init_appearance(QStringLiteral("light"));
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    QTemporaryDir dir;
    const QString list_dir = dir.filePath(QStringLiteral("list"));
    const QString bare_dir = dir.filePath(QStringLiteral("bare"));
    QDir().mkpath(list_dir);
    QDir().mkpath(bare_dir);
    QStringList clips;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("clip%1.mp4").arg(i + 1, 2, 10, QLatin1Char('0'));
        if (!make_clip(list_dir + QLatin1Char('/') + name, i) ||
            !QFile::copy(list_dir + QLatin1Char('/') + name, bare_dir + QLatin1Char('/') + name)) {
            std::fprintf(stderr, "could not generate the clips\n");
            return 1;
        }
        clips << list_dir + QLatin1Char('/') + name;
    }

    // The page's own starting options, as a new video page has them.
    quarnel::engine::EncodeOptions opts;
    opts.encoder_id = quarnel::engine::default_encoder_id();

    // Back to back: the same argument list the job gives ffmpeg, one run after another.
    QElapsedTimer bare_clock;
    bare_clock.start();
    for (const QString& clip : clips) {
        const QString input = bare_dir + QLatin1Char('/') + QFileInfo(clip).fileName();
        const quarnel::engine::TempFile progress(QStringLiteral("qnbench_"),
                                                 QStringLiteral(".txt"));
        const QStringList command = quarnel::engine::build_ffmpeg_args(
            input, bare_dir + QStringLiteral("/out_") + QFileInfo(clip).fileName(), opts,
            progress.path());
        if (!run_quiet(command.first(), command.mid(1))) {
            std::fprintf(stderr, "a bare ffmpeg run failed\n");
            return 1;
        }
    }
    const double bare = seconds_since(bare_clock);

    QElapsedTimer probe_clock;
    probe_clock.start();
    for (const QString& clip : clips) {
        quarnel::engine::probe_media(clip);
    }
    const double probe = seconds_since(probe_clock) / count;

    ListDialogs dialogs;
    dialogs.files = clips;
    quarnel::config::I18n i18n(QStringLiteral("en"));
    QWidget holder;
    auto* page = new quarnel::ui::Mp4Tab(&holder, i18n, dialogs);
    holder.resize(600, 800);
    page->resize(600, 800);
    holder.show();

    QElapsedTimer clock;
    qint64 last_tick = 0;
    qint64 longest_gap = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest_gap = std::max(longest_gap, now - last_tick);
        last_tick = now;
        if (!page->busy()) {
            ticker.stop();
            QTimer::singleShot(300, &app, &QApplication::quit);
        }
    });
    clock.start();
    // As a user does it: the files are chosen, and Export pressed while their lengths come in.
    page->findChild<QPushButton*>(QStringLiteral("browse_btn"))->click();
    const qint64 add_ms = clock.elapsed();
    page->findChild<QPushButton*>(QStringLiteral("export_btn"))->click();
    // The stall counted is the run's; adding the files is reported on its own.
    last_tick = clock.elapsed();
    ticker.start();
    QApplication::exec();
    const double list = static_cast<double>(last_tick) / 1000.0;

    std::printf("%d clips of 2 s (640x360, 30 fps, with sound), options as a new video page\n",
                count);
    std::printf("  back-to-back ffmpeg: %.2f s\n", bare);
    std::printf("  the list on the page: %.2f s\n", list);
    std::printf("  ratio list/back-to-back: %.3f\n", list / bare);
    std::printf("  one ffprobe run: %.3f s; back-to-back plus one per file: ratio %.3f\n", probe,
                (bare + count * probe) / bare);
    std::printf("  adding the %d files to the list (one click of Browse): %lld ms\n", count,
                add_ms);
    std::printf("  longest UI-thread stall while the list runs (gap between 5 ms ticks): %lld ms\n",
                longest_gap);
    std::printf("  boxes: %d; the last: %s\n", dialogs.boxes,
                qPrintable(dialogs.last_box.section(QLatin1Char('\n'), 0, 0)));
    return 0;
}
