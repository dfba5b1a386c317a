// A list of twenty 2-second clips through the video page against twenty back-to-back ffmpeg
// runs with the same arguments. Prints both wall times, their ratio, what one ffprobe run costs
// (every file of a list is probed for its length, and every job checks its input first), and the
// longest stall of the UI thread while the list runs (the largest gap between ticks of a 5 ms
// timer). Rounds alternate which side runs first. Usage: bench_queue_run [files=20] [rounds=1]

#include "engine/options/video_options.h"
#include "engine/tools/input_checks.h"
#include "engine/tools/temp_file.h"
#include "engine/video/video_command.h"
#include "ui/desktop/dialogs.h"
#include "ui/look/theme.h"
#include "ui/pages/mp4_tab.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Times every event the UI thread handles: a stall made by the program's own work shows as one
// long event, a stall made by the machine's load (the thread waiting for a core) does not.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        QElapsedTimer clock;
        clock.start();
        ++depth_;
        const bool handled = QApplication::notify(receiver, event);
        // Only the outermost: an event handled inside another is part of its time.
        if (--depth_ == 0) {
            longest_event_ms = std::max(longest_event_ms, clock.elapsed());
        }
        return handled;
    }

    qint64 longest_event_ms = 0;

private:
    int depth_ = 0;
};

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

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

// Measures the UI thread's responsiveness: the largest gap between ticks of a 5 ms timer, and
// the UI thread's own CPU time, between start() and stop().
class StallWatch {
public:
    StallWatch() {
        ticker_.setInterval(5);
        QObject::connect(&ticker_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    void start() {
        clock_.start();
        last_ = 0;
        longest_ = 0;
        cpu_before_ = thread_cpu_seconds();
        ticker_.start();
    }
    void stop() {
        ticker_.stop();
        cpu_ = thread_cpu_seconds() - cpu_before_;
    }
    qint64 longest_ms() const { return longest_; }
    double cpu_seconds() const { return cpu_; }

private:
    static double thread_cpu_seconds() {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }

    QTimer ticker_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
    double cpu_before_ = 0.0;
    double cpu_ = 0.0;
};

struct BareRun {
    double seconds = 0.0; // 0 when a run failed
    qint64 longest_stall_ms = 0;
};

// Back to back: the same argument list the job gives ffmpeg, one run after another, started
// from the event loop so that the same 5 ms timer measures how the machine's load alone delays
// an idle UI thread.
BareRun back_to_back(const QStringList& clips, const QString& bare_dir,
                     const quarnel::engine::EncodeOptions& opts, int round) {
    BareRun run;
    StallWatch watch;
    QEventLoop loop;
    QProcess ffmpeg;
    ffmpeg.setStandardOutputFile(QProcess::nullDevice());
    ffmpeg.setStandardErrorFile(QProcess::nullDevice());
    std::unique_ptr<quarnel::engine::TempFile> progress;
    int next = 0;
    bool failed = false;
    const auto start_next = [&] {
        if (next == clips.size()) {
            loop.quit();
            return;
        }
        const QString name = QFileInfo(clips[next++]).fileName();
        progress = std::make_unique<quarnel::engine::TempFile>(QStringLiteral("qnbench_"),
                                                               QStringLiteral(".txt"));
        const QStringList command = quarnel::engine::build_ffmpeg_args(
            bare_dir + QLatin1Char('/') + name,
            bare_dir + QStringLiteral("/out%1_").arg(round) + name, opts, progress->path());
        ffmpeg.start(command.first(), command.mid(1));
    };
    QObject::connect(&ffmpeg, &QProcess::finished, [&](int code, QProcess::ExitStatus status) {
        if (code != 0 || status != QProcess::NormalExit) {
            failed = true;
            loop.quit();
            return;
        }
        start_next();
    });
    QElapsedTimer clock;
    clock.start();
    watch.start();
    start_next();
    loop.exec();
    watch.stop();
    run.seconds = failed ? 0.0 : seconds_since(clock);
    run.longest_stall_ms = watch.longest_ms();
    for (const QString& name : QDir(bare_dir).entryList({QStringLiteral("out*")})) {
        QFile::remove(bare_dir + QLatin1Char('/') + name);
    }
    return run;
}

struct ListRun {
    double seconds = 0.0;
    qint64 add_ms = 0;
    qint64 longest_stall_ms = 0;
    double ui_cpu_seconds = 0.0;
    qint64 export_ms = 0; // the Export click itself
    qint64 longest_event_ms = 0;
    int boxes = 0;
    QString summary;
};

// The clips as a list on a new video page: chosen at once, Export pressed while their lengths
// come in, as a user does it; timed from Export to the page's rest. The results are removed
// afterwards, so that every round names its outputs alike.
ListRun run_list(TimedApplication& app, const QStringList& clips) {
    ListDialogs dialogs;
    dialogs.files = clips;
    quarnel::config::I18n i18n(QStringLiteral("en"));
    QWidget holder;
    auto* page = new quarnel::ui::Mp4Tab(&holder, i18n, dialogs);
    holder.resize(600, 800);
    page->resize(600, 800);
    holder.show();
    // The window's first paint is not part of the run.
    QEventLoop settle;
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();

    ListRun run;
    StallWatch watch;
    QElapsedTimer clock;
    clock.start();
    page->findChild<QPushButton*>(QStringLiteral("browse_btn"))->click();
    run.add_ms = clock.elapsed();
    // The stall counted is the run's; adding the files is reported on its own.
    QTimer until_idle;
    until_idle.setInterval(20);
    QObject::connect(&until_idle, &QTimer::timeout, [&] {
        if (!page->busy()) {
            until_idle.stop();
            run.seconds = seconds_since(clock);
            QTimer::singleShot(300, &app, &QApplication::quit);
        }
    });
    clock.restart();
    watch.start();
    app.longest_event_ms = 0;
    page->findChild<QPushButton*>(QStringLiteral("export_btn"))->click();
    run.export_ms = clock.elapsed();
    until_idle.start();
    QApplication::exec();
    watch.stop();
    run.longest_stall_ms = watch.longest_ms();
    run.ui_cpu_seconds = watch.cpu_seconds();
    run.longest_event_ms = app.longest_event_ms;
    run.boxes = dialogs.boxes;
    run.summary = dialogs.last_box.section(QLatin1Char('\n'), 0, 0);
    for (const QString& clip : clips) {
        const QFileInfo input(clip);
        for (const QString& name :
             input.dir().entryList({input.completeBaseName() + QStringLiteral("_QN*")})) {
            QFile::remove(input.dir().filePath(name));
        }
    }
    return run;
}

} // namespace

int main(int argc, char* argv[]) {
    TimedApplication app(argc, argv);
    quarnel::ui::theme::init_appearance(QStringLiteral("light"));
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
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
    opts.encoder = quarnel::engine::default_encoder();

    QElapsedTimer probe_clock;
    probe_clock.start();
    for (const QString& clip : clips) {
        quarnel::engine::probe_media(clip);
    }
    const double probe = seconds_since(probe_clock) / count;

    std::printf("%d clips of 2 s (640x360, 30 fps, with sound), options as a new video page; "
                "one ffprobe run %.3f s\n",
                count, probe);
    std::vector<double> ratios;
    std::vector<double> stalls;
    std::vector<double> idle_stalls;
    for (int round = 0; round < rounds; ++round) {
        // Alternate which side goes first, so a change in the machine's load favours neither.
        BareRun bare_run;
        ListRun list;
        if (round % 2 == 0) {
            bare_run = back_to_back(clips, bare_dir, opts, round);
            list = run_list(app, clips);
        } else {
            list = run_list(app, clips);
            bare_run = back_to_back(clips, bare_dir, opts, round);
        }
        const double bare = bare_run.seconds;
        if (bare <= 0.0 || list.boxes != 1) {
            std::fprintf(stderr, "round %d failed\n", round + 1);
            return 1;
        }
        ratios.push_back(list.seconds / bare);
        stalls.push_back(static_cast<double>(list.longest_stall_ms));
        idle_stalls.push_back(static_cast<double>(bare_run.longest_stall_ms));
        std::printf("round %d: back-to-back %.2f s, list %.2f s, ratio %.3f (aim <= %.3f: one "
                    "ffprobe run per file); %s\n",
                    round + 1, bare, list.seconds, list.seconds / bare,
                    (bare + count * probe) / bare, qPrintable(list.summary));
        std::printf("  UI thread: adding the files %lld ms; Export %lld ms; longest stall while "
                    "the list runs %lld ms, its longest single event %lld ms, its CPU %.2f s in "
                    "all; longest stall of an idle event loop while back-to-back ffmpeg runs "
                    "%lld ms\n",
                    list.add_ms, list.export_ms, list.longest_stall_ms, list.longest_event_ms,
                    list.ui_cpu_seconds, bare_run.longest_stall_ms);
    }
    std::printf("median ratio list/back-to-back: %.3f; median longest UI-thread stall: %.0f ms "
                "(an idle event loop beside back-to-back ffmpeg: %.0f ms)\n",
                median(ratios), median(stalls), median(idle_stalls));
    return 0;
}
