// Renders the real window to PNG files for the README: both pages after a finished export, both
// pages before Export with the predicted size on the card, a portrait clip before Export, the
// video page with the location option, a phone's HDR clip (turned into standard colour, and
// kept as HDR), and the video page running a list of files, in Korean and
// English, light and dark. Runs on the offscreen platform with a settings folder of its own and a
// clip it makes with FFmpeg; scripts/screenshots builds and runs it.

#include "config/qt_translations.h"
#include "config/settings.h"
#include "ui/desktop/dialogs.h"
#include "ui/look/theme.h"
#include "ui/pages/gif_tab.h"
#include "ui/pages/mp4_tab.h"
#include "ui/window/main_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

using namespace quarnel;

namespace {

// Answers the window's questions without a person: the file dialog picks the clip, and each
// message box is shown for real, grabbed when a file name for it is set, and dismissed.
class ScriptedDialogs : public ui::Dialogs {
public:
    explicit ScriptedDialogs(QString clip) : clip_(std::move(clip)) {}

    QString box_shot;  // where the next message box goes as a picture, if set
    QStringList files; // what a choice of several files brings; the clip alone when empty

    std::optional<QString> open_file(QWidget*, const QString&, const QString&,
                                     const QList<ui::FileFilter>&) override {
        return clip_;
    }
    QStringList open_files(QWidget*, const QString&, const QString&,
                           const QList<ui::FileFilter>&) override {
        return files.isEmpty() ? QStringList{clip_} : files;
    }
    void message(QWidget* owner, const QString& title, const QString& text,
                 ui::MessageIcon icon) override {
        const std::unique_ptr<QMessageBox> box = ui::make_message_box(owner, title, text, icon);
        box->show();
        QApplication::processEvents();
        if (!box_shot.isEmpty()) {
            box->grab().save(box_shot);
            box_shot.clear();
        }
        box->close();
    }
    bool confirm(QWidget*, const QString&, const QString&, const QString&,
                 const QString&) override {
        return true;
    }
    bool open_url(const QUrl&) override { return true; }
    bool start_detached(const QString&, const QStringList&) override { return true; }

private:
    QString clip_;
};

bool wait_until(const std::function<bool()>& done, int timeout_ms = 120000) {
    const QDeadlineTimer deadline(timeout_ms);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

bool make_clip(const QString& path, int seconds = 4,
               const QString& size = QStringLiteral("1280x720")) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    QProcess proc;
    // A camera-like clip: a little noise keeps it from compressing to nothing.
    const QString video = QStringLiteral("testsrc2=size=%2:rate=30:duration=%1,noise=alls=6:allf=t")
                              .arg(seconds)
                              .arg(size);
    proc.start(ffmpeg,
               QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                           QStringLiteral("error"), QStringLiteral("-y")} +
                   QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               video} +
                   QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("sine=frequency=440:duration=%1").arg(seconds)} +
                   QStringList{QStringLiteral("-c:v"), QStringLiteral("libx264"),
                               QStringLiteral("-crf"), QStringLiteral("18"),
                               QStringLiteral("-preset"), QStringLiteral("veryfast"),
                               QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), path});
    // A loaded machine makes the clips slowly, not wrongly.
    return proc.waitForFinished(600000) && proc.exitCode() == 0;
}

// A raw H.264 stream of that length, at 1080p: no container, so no length before it is read.
bool make_stream(const QString& path, int seconds) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    QProcess proc;
    proc.start(ffmpeg, {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                        QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                        QStringLiteral("lavfi"), QStringLiteral("-i"),
                        QStringLiteral("testsrc2=size=1920x1080:rate=30:duration=%1,noise=alls=6:"
                                       "allf=t")
                            .arg(seconds),
                        QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-crf"),
                        QStringLiteral("18"), QStringLiteral("-preset"),
                        QStringLiteral("veryfast"), QStringLiteral("-f"), QStringLiteral("h264"),
                        path});
    return proc.waitForFinished(600000) && proc.exitCode() == 0;
}

// A phone's HLG clip: 10-bit HEVC in BT.2020 with the HLG transfer, 1920x1080.
bool make_hdr_clip(const QString& path, int seconds) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    QProcess proc;
    proc.start(
        ffmpeg,
        {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
         QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("testsrc2=size=1920x1080:rate=30:duration=%1,noise=alls=6:allf=t")
             .arg(seconds),
         QStringLiteral("-vf"),
         QStringLiteral("zscale=tin=bt709:pin=bt709:min=bt709:t=arib-std-b67:p=bt2020:m=bt2020nc:"
                        "npl=100,format=yuv420p10le"),
         // As a phone writes it: many bits for every frame.
         QStringLiteral("-c:v"), QStringLiteral("libx265"), QStringLiteral("-preset"),
         QStringLiteral("ultrafast"), QStringLiteral("-crf"), QStringLiteral("14"),
         QStringLiteral("-x265-params"),
         QStringLiteral("log-level=error:colorprim=bt2020:colormatrix=bt2020nc:"
                        "transfer=arib-std-b67"),
         QStringLiteral("-color_primaries"), QStringLiteral("bt2020"),
         QStringLiteral("-color_trc"), QStringLiteral("arib-std-b67"),
         QStringLiteral("-colorspace"), QStringLiteral("bt2020nc"), path});
    return proc.waitForFinished(600000) && proc.exitCode() == 0;
}

// Picks an entry of a combo box as a user does: the box reports it as the user's choice.
void pick(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
    Q_EMIT box->textActivated(box->currentText());
}

// Waits until the page's card shows the predicted size (not "estimating…"): the estimate runs in
// the background and a picture taken before it answers would show another text each time.
bool wait_for_estimate(QWidget* page) {
    auto* estimate = page->findChild<QLabel*>(QStringLiteral("out_estimate"));
    const bool came = wait_until(
        [estimate] {
            return estimate->isVisible() && (estimate->text().contains(QChar(0x2248)) ||
                                             estimate->text().contains(QLatin1Char('\n')));
        },
        180000);
    if (!came) {
        std::fprintf(stderr, "the predicted size did not come\n");
    }
    return came;
}

// Waits until every waiting row of the page's list has its predicted size ("estimating…" is
// gone from every row), and the sum is in.
bool wait_for_list_estimates(QWidget* page) {
    auto* sum = page->findChild<QLabel*>(QStringLiteral("queue_estimate"));
    return wait_until(
        [page, sum] {
            for (QLabel* state : page->findChildren<QLabel*>(QStringLiteral("row_state"))) {
                if (state->text().contains(QChar(0x2026))) {
                    return false;
                }
            }
            return sum->isVisible() && sum->text().contains(QChar(0x2248));
        },
        180000);
}

template <typename Page> bool export_on(Page* page, const char* browse, const char* exp) {
    page->template findChild<QPushButton*>(QLatin1String(browse))->click();
    QApplication::processEvents();
    page->template findChild<QPushButton*>(QLatin1String(exp))->click();
    return wait_until([page] { return !page->busy(); });
}

// The video page with a list of four files in mixed states: the first done, the second failed
// (an empty file), the third running (a longer clip), the last waiting.
bool shoot_list(ui::MainApp& window, ScriptedDialogs& dialogs, const QString& folder,
                const QString& source, const QString& long_source, const QString& stem) {
    ui::Mp4Tab* video = window.page<ui::Mp4Tab>();
    const QStringList names{QStringLiteral("beach.mp4"), QStringLiteral("broken.mp4"),
                            QStringLiteral("party.mp4"), QStringLiteral("sunset.mp4")};
    dialogs.files.clear();
    for (const QString& name : names) {
        dialogs.files << folder + QLatin1Char('/') + name;
    }
    QFile::copy(source, dialogs.files[0]);
    QFile(dialogs.files[1]).open(QIODevice::WriteOnly);
    QFile::copy(long_source, dialogs.files[2]);
    QFile::copy(source, dialogs.files[3]);
    pick(video->findChild<QComboBox*>(QStringLiteral("resolution")), 0);
    pick(video->findChild<QComboBox*>(QStringLiteral("goal")), 0);
    video->findChild<QPushButton*>(QStringLiteral("browse_btn"))->click();
    // The waiting row shows its predicted size; the run holds every estimate from Export on.
    if (!wait_for_list_estimates(video)) {
        std::fprintf(stderr, "the list's estimates did not come\n");
    }
    video->findChild<QPushButton*>(QStringLiteral("export_btn"))->click();
    auto* status = video->findChild<QLabel*>(QStringLiteral("status"));
    // Once the third file runs and the time left in all has settled.
    const auto third_runs = [video] {
        for (QWidget* row : video->findChildren<QWidget*>(QStringLiteral("queue_row"))) {
            // A running row has no button to take it out.
            if (row->findChild<QLabel*>(QStringLiteral("row_name"))->text() ==
                QLatin1String("party.mp4")) {
                // Running, and past its first percent.
                return row->findChild<QPushButton*>(QStringLiteral("row_remove"))->isHidden() &&
                       !row->findChild<QLabel*>(QStringLiteral("row_state"))
                            ->text()
                            .endsWith(QStringLiteral(" 0%"));
            }
        }
        return false;
    };
    const bool settled = wait_until(
        [status, third_runs] {
            return third_runs() && status->text().count(QStringLiteral(" \u00B7 ")) >= 2;
        },
        90000);
    window.grab().save(stem + QStringLiteral("-list.png"));
    video->findChild<QPushButton*>(QStringLiteral("stop_btn"))->click();
    dialogs.files.clear();
    return wait_until([video] { return !video->busy(); }) && settled;
}

// A phone's HDR clip on the video page: the card says it becomes standard colour for sharing,
// "Keep HDR" is greyed with its reason under H.264; the result; then H.265 with HDR kept.
bool shoot_hdr(ui::MainApp& window, ScriptedDialogs& dialogs, const QString& folder,
               const QString& hdr_source, const QString& stem) {
    ui::Mp4Tab* video = window.page<ui::Mp4Tab>();
    const QString hdr = folder + QLatin1Char('/') + QFileInfo(hdr_source).fileName();
    QFile::copy(hdr_source, hdr);
    pick(video->findChild<QComboBox*>(QStringLiteral("resolution")), 1);
    pick(video->findChild<QComboBox*>(QStringLiteral("goal")), 0);
    video->choose_file(hdr);
    auto* frame = video->findChild<QLabel*>(QStringLiteral("out_frame"));
    wait_until([frame] { return frame->isVisible(); }, 20000);
    wait_for_estimate(video);
    // Tall enough for the output card and the options together.
    const QSize size = window.size();
    window.resize(600, 1240);
    auto* body = video->findChild<QScrollArea*>();
    auto* keep = video->findChild<QWidget*>(QStringLiteral("keep_hdr"));
    body->verticalScrollBar()->setValue(0);
    wait_until([] { return false; }, 300);
    window.grab().save(stem + QStringLiteral("-hdr.png"));
    dialogs.box_shot = stem + QStringLiteral("-hdr-done.png");
    video->findChild<QPushButton*>(QStringLiteral("export_btn"))->click();
    wait_until([video] { return !video->busy(); });
    auto* encoder = video->findChild<QComboBox*>(QStringLiteral("encoder"));
    pick(encoder, 1);
    qobject_cast<QAbstractButton*>(keep)->click();
    // The result just made says what its job made; the next one's line follows the options.
    video->choose_file(hdr);
    wait_until([frame] { return frame->isVisible(); }, 20000);
    wait_for_estimate(video);
    body->verticalScrollBar()->setValue(0);
    wait_until([] { return false; }, 300);
    window.grab().save(stem + QStringLiteral("-hdr-kept.png"));
    qobject_cast<QAbstractButton*>(keep)->click();
    pick(encoder, 0);
    window.resize(size);
    return true;
}

bool shoot(const QString& source, const QString& long_source, const QString& portrait_source,
           const QString& stream_source, const QString& hdr_source, const QString& out_dir,
           const QString& lang, const QString& mode) {
    // A folder of its own for each set, so every set shows the same output names.
    QTemporaryDir folder;
    const QString clip = folder.filePath(QFileInfo(source).fileName());
    QFile::copy(source, clip);
    config::set_language(lang);
    // As the program does at start: Qt's own buttons speak the window's language.
    config::use_qt_translation(lang);
    config::set_appearance(mode);
    ui::theme::set_appearance_mode(mode);
    auto dialogs = std::make_shared<ScriptedDialogs>(clip);
    ui::MainApp window(dialogs);
    window.resize(600, 820);
    window.show();
    wait_until([] { return false; }, 300);

    const QString stem = out_dir + QStringLiteral("/%1-%2").arg(lang, mode);
    ui::Mp4Tab* video = window.page<ui::Mp4Tab>();
    // 480p: a clip from a phone or camera usually shrinks a lot.
    auto* resolution = video->findChild<QComboBox*>(QStringLiteral("resolution"));
    pick(resolution, 0);
    dialogs->box_shot = stem + QStringLiteral("-done.png");
    if (!export_on(video, "browse_btn", "export_btn")) {
        return false;
    }
    wait_until([] { return false; }, 300);
    window.grab().save(stem + QStringLiteral("-video.png"));

    // The same export at 1080p and the quality goal takes a while: the running page, with its
    // Stop button and, once it has settled, the time left.
    pick(resolution, 2);
    auto* goal = video->findChild<QComboBox*>(QStringLiteral("goal"));
    pick(goal, 1);
    video->findChild<QPushButton*>(QStringLiteral("export_btn"))->click();
    auto* status = video->findChild<QLabel*>(QStringLiteral("status"));
    wait_until([status] { return status->text().contains(QStringLiteral(" \u00B7 ")); }, 20000);
    window.grab().save(stem + QStringLiteral("-running.png"));
    video->findChild<QPushButton*>(QStringLiteral("stop_btn"))->click();
    wait_until([video] { return !video->busy(); });

    // A stream without a container tells no length before it has been read: the bar moves as
    // busy, and the status line tells the time the job has run instead of a percentage.
    const QString stream = folder.filePath(QFileInfo(stream_source).fileName());
    QFile::copy(stream_source, stream);
    video->choose_file(stream);
    video->findChild<QPushButton*>(QStringLiteral("export_btn"))->click();
    wait_until([status] { return status->text().contains(QStringLiteral("0:02")); }, 30000);
    window.grab().save(stem + QStringLiteral("-no-length.png"));
    video->findChild<QPushButton*>(QStringLiteral("stop_btn"))->click();
    wait_until([video] { return !video->busy(); });
    video->choose_file(clip);
    if (!shoot_list(window, *dialogs, folder.path(), clip, long_source, stem)) {
        return false;
    }
    video->findChild<QPushButton*>(QStringLiteral("queue_clear"))->click();

    // A phone's portrait clip at 720p, before Export: never enlarged, its longer side is bounded.
    const QString phone = folder.filePath(QFileInfo(portrait_source).fileName());
    QFile::copy(portrait_source, phone);
    pick(resolution, 1);
    pick(goal, 0);
    video->choose_file(phone);
    auto* frame = video->findChild<QLabel*>(QStringLiteral("out_frame"));
    wait_until([frame] { return frame->isVisible(); }, 20000);
    wait_for_estimate(video);
    wait_until([] { return false; }, 300);
    window.grab().save(stem + QStringLiteral("-portrait.png"));

    // The clip at 480p before Export: the card tells the size it would come to.
    pick(resolution, 0);
    video->choose_file(clip);
    wait_for_estimate(video);
    wait_until([] { return false; }, 300);
    window.grab().save(stem + QStringLiteral("-estimate.png"));

    // Fitted under a size: the size entry that comes with the goal, and the result against the
    // limit.
    pick(resolution, 1);
    pick(goal, 2);
    pick(video->findChild<QComboBox*>(QStringLiteral("size_limit")), 0);
    dialogs->box_shot = stem + QStringLiteral("-fit-done.png");
    video->findChild<QPushButton*>(QStringLiteral("export_btn"))->click();
    wait_until([video] { return !video->busy(); });
    // The options scroll under the cards: down to the size entry that came with the goal.
    auto* body = video->findChild<QScrollArea*>();
    body->ensureWidgetVisible(video->findChild<QComboBox*>(QStringLiteral("size_limit")));
    wait_until([] { return false; }, 300);
    window.grab().save(stem + QStringLiteral("-fit.png"));
    // The last option: whether the result keeps where the clip was filmed.
    body->ensureWidgetVisible(video->findChild<QWidget*>(QStringLiteral("keep_location")));
    wait_until([] { return false; }, 300);
    window.grab().save(stem + QStringLiteral("-location.png"));
    body->verticalScrollBar()->setValue(0);
    if (!shoot_hdr(window, *dialogs, folder.path(), hdr_source, stem)) {
        return false;
    }
    video->choose_file(clip);

    auto* gif_segment = window.findChildren<QPushButton*>().value(0);
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->property("role").toString() == QLatin1String("segment")) {
            gif_segment = button;
        }
    }
    gif_segment->click();
    ui::GifTab* gif = window.page<ui::GifTab>();
    // The goal for sharing, which packs the GIF once more with gifsicle.
    pick(gif->findChild<QComboBox*>(QStringLiteral("gif_goal")), 2);
    // Before Export: the GIF's predicted size, far larger than the clip's video.
    gif->choose_file(clip);
    wait_for_estimate(gif);
    wait_until([] { return false; }, 300);
    window.grab().save(stem + QStringLiteral("-gif-estimate.png"));
    if (!export_on(gif, "browse_btn", "export_btn")) {
        return false;
    }
    wait_until([] { return false; }, 300);
    window.grab().save(stem + QStringLiteral("-gif.png"));
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const QString out_dir = args.value(1, QStringLiteral("."));
    QDir().mkpath(out_dir);
    ui::theme::init_appearance(QStringLiteral("light"));

    QTemporaryDir work;
    const QString clip = work.filePath(QStringLiteral("holiday.mp4"));
    // The running file of the list: long enough to be caught running.
    const QString long_clip = work.filePath(QStringLiteral("party.mp4"));
    const QString phone_clip = work.filePath(QStringLiteral("phone.mp4"));
    const QString stream = work.filePath(QStringLiteral("camera.h264"));
    const QString hdr_clip = work.filePath(QStringLiteral("sunset_hlg.mp4"));
    if (!make_clip(clip) || !make_clip(long_clip, 30) ||
        !make_clip(phone_clip, 4, QStringLiteral("1080x1920")) || !make_stream(stream, 30) ||
        !make_hdr_clip(hdr_clip, 4)) {
        std::fprintf(stderr, "could not make the clip with ffmpeg\n");
        return 1;
    }
    for (const QString& lang : {QStringLiteral("ko"), QStringLiteral("en")}) {
        for (const QString& mode : {QStringLiteral("light"), QStringLiteral("dark")}) {
            if (!shoot(clip, long_clip, phone_clip, stream, hdr_clip, out_dir, lang, mode)) {
                std::fprintf(stderr, "export did not finish (%s, %s)\n", qPrintable(lang),
                             qPrintable(mode));
                return 1;
            }
        }
    }
    std::printf("screenshots written to %s\n", qPrintable(QDir(out_dir).absolutePath()));
    return 0;
}
