/*
 * Drives the video and GIF pages of a real main window with clicks and drops, then reads back
 * labels, buttons, recorded dialogs and files on disk. Two clips are generated once and shared by
 * the tests, and each test builds its own window around a FakeDialogs that hands out the next file
 * and records boxes, launches and opened folders. The tests cover stopping one page's job while
 * the other's goes on, what a drop does in each state, and the ways from a finished output to its
 * folder or path. Conversions write beside their input, so outputs are cleared between tests.
 */
#include "engine/jobs/thread.h"
#include "queue/media_probe.h"
#include "ui/pages/gif_tab.h"
#include "ui/pages/mp4_tab.h"
#include "ui/widgets/path_label.h"
#include "ui/window/main_app.h"

#include "clean_room.h"
#include "page_harness.h"
#include "support/env_guard.h"
#include "ui_test_main.h"

#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QProgressBar>

using namespace Qt::StringLiterals;
using namespace quarnel;

namespace {

// Pointers into a page's widget tree, owned by the window: they are good only while that MainApp
// lives. A lookup by a name that is not found leaves a null here.
struct Controls {
    QPushButton* browse;
    QPushButton* exp;
    QPushButton* stop;
    QLabel* status;
};

// The search starts at the page, not the window, because both pages use the same object names.
Controls video_controls(ui::MainApp& w) {
    QWidget* page = w.page<ui::Mp4Tab>();
    return {page->findChild<QPushButton*>(u"browse_btn"_s),
            page->findChild<QPushButton*>(u"export_btn"_s),
            page->findChild<QPushButton*>(u"stop_btn"_s), page->findChild<QLabel*>(u"status"_s)};
}

Controls gif_controls(ui::MainApp& w) {
    QWidget* page = w.page<ui::GifTab>();
    return {page->findChild<QPushButton*>(u"browse_btn"_s),
            page->findChild<QPushButton*>(u"export_btn"_s),
            page->findChild<QPushButton*>(u"stop_btn"_s), page->findChild<QLabel*>(u"status"_s)};
}

} // namespace

// QtTest calls init and cleanup around each test function and each data row, while the clips last
// for the whole run.
class TestPageActions : public QObject {
    Q_OBJECT

private:
    QTemporaryDir clips_;
    CleanRoom room_;
    // Both paths are set by initTestCase and only read afterwards; the clips themselves must stay
    // unchanged for later tests.
    QString long_clip_;
    QString short_clip_;

private Q_SLOTS:
    // Runs once before the tests; if a clip cannot be made, QtTest runs none of them.
    void initTestCase() {
        // Long enough that a conversion of it is still running when the test stops it.
        long_clip_ = clips_.filePath(u"long.mp4"_s);
        QVERIFY(media::make_clip(long_clip_, {640, 360, 20.0, 25, true, true}));
        short_clip_ = clips_.filePath(u"short.mp4"_s);
        QVERIFY(media::make_clip(short_clip_, {160, 120, 1.0, 10, true, true}));
    }
    void init() { room_.enter(); }
    // The pattern matches outputs such as short_QNo720p.mp4 but neither long.mp4 nor short.mp4. An
    // output left behind would satisfy a later wait for a file to appear before its job had
    // written anything.
    void cleanup() {
        for (const QString& name : QDir(clips_.path()).entryList({u"*_QN*"_s}, QDir::Files)) {
            QFile::remove(clips_.filePath(name));
        }
        LEAVE_CLEAN_ROOM(room_);
    }

    void stop_one_page_while_the_other_finishes_data() {
        QTest::addColumn<bool>("stop_video");
        QTest::newRow("stop the video job") << true;
        QTest::newRow("stop the GIF job") << false;
    }
    // Both jobs run at the same time, so a stop that reached beyond its own page would show on the
    // other one. The data row decides which page is stopped.
    void stop_one_page_while_the_other_finishes() {
        QFETCH(bool, stop_video);
        auto dialogs = std::make_shared<FakeDialogs>();
        ui::MainApp w(dialogs);
        w.show();
        const Controls stopped = stop_video ? video_controls(w) : gif_controls(w);
        const Controls other = stop_video ? gif_controls(w) : video_controls(w);
        // The cast gives the conditional a common type: the two page pointers are unrelated to
        // each other, but the second converts to QWidget*.
        QWidget* stopped_page =
            stop_video ? static_cast<QWidget*>(w.page<ui::Mp4Tab>()) : w.page<ui::GifTab>();
        // The name follows from the options picked below and must change with them. With the
        // options as they start, the other test gets short_QNo720p.mp4; here the picks lead to
        // q1080p, or q1080 for the GIF.
        const QString partial = stop_video ? clips_.filePath(u"long_QNq1080p.mp4"_s)
                                           : clips_.filePath(u"long_QNq1080.gif"_s);
        if (stop_video) {
            auto* res = w.page<ui::Mp4Tab>()->findChild<QComboBox*>(u"resolution"_s);
            // Taking the text from the box by index keeps the test free of the wording of the
            // choices.
            pick(res, res->itemText(2));
            auto* goal = w.page<ui::Mp4Tab>()->findChild<QComboBox*>(u"goal"_s);
            pick(goal, goal->itemText(1));
        } else {
            auto* width = w.page<ui::GifTab>()->findChild<QComboBox*>(u"gif_width"_s);
            pick(width, width->itemText(2));
            auto* goal = w.page<ui::GifTab>()->findChild<QComboBox*>(u"gif_goal"_s);
            pick(goal, goal->itemText(1));
        }

        // The file has to be set before the click, since Browse takes it from the fake dialog.
        dialogs->next_file = long_clip_;
        stopped.browse->click();
        stopped.exp->click();
        // Checked without a wait: the buttons swap within the click. isHidden() reads the button's
        // own state, whereas isVisible() is also false when the page around it is not shown.
        QVERIFY(!stopped.stop->isHidden() && stopped.exp->isHidden());
        dialogs->next_file = short_clip_;
        other.browse->click();
        other.exp->click();
        // Stopping waits for a file on disk and some progress, so that the later check for its
        // absence proves a removal and not a job that never began writing.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(partial), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(stopped_page->findChild<QProgressBar*>()->value() > 0, 20000);

        stopped.stop->click();
        // The return of Export marks the end of the stop; the status, buttons and file are read
        // only after it.
        QTRY_VERIFY_WITH_TIMEOUT(!stopped.exp->isHidden(), 5000);
        QCOMPARE(stopped.status->text(), u"중지됨"_s);
        QVERIFY(stopped.exp->isEnabled() && stopped.browse->isEnabled());
        QVERIFY(stopped.stop->isHidden());
        QVERIFY(!QFile::exists(partial));

        // The other page's job goes on to its end: the only box is its success.
        QTRY_VERIFY_WITH_TIMEOUT(!other.exp->isHidden(), 60000);
        QVERIFY(other.status->text().startsWith(u"완료"_s));
        QCOMPARE(dialogs->boxes.size(), 1);
        // A success: the check, or the warning of a result that grew (a clip this small may).
        QVERIFY(dialogs->boxes[0].icon == ui::MessageIcon::Check ||
                dialogs->boxes[0].icon == ui::MessageIcon::Warning);
    }

    void drops_onto_the_pages() {
        auto dialogs = std::make_shared<FakeDialogs>();
        ui::MainApp w(dialogs);
        w.show();
        const Controls video = video_controls(w);

        // The label takes the path at once, but the length in the status comes later, hence the
        // wait. The clip was made 1.0 second long, which reads as 0:00:01.
        drop(w.page<ui::Mp4Tab>(), {QUrl::fromLocalFile(short_clip_)});
        QCOMPARE(w.page<ui::Mp4Tab>()->findChild<ui::PathLabel*>(u"file_label"_s)->path(),
                 short_clip_);
        QTRY_COMPARE_WITH_TIMEOUT(video.status->text(), u"파일 선택됨 · 길이 약 0:00:01"_s,
                                  ui_test::PROCESS_WAIT_MS);

        // A refused drop changes the status only: the file chosen before stays.
        drop(w.page<ui::Mp4Tab>(), {QUrl(u"https://example.org/a.mp4"_s)});
        QCOMPARE(video.status->text(), u"이 컴퓨터에 있는 파일이 아닙니다."_s);
        QCOMPARE(w.page<ui::Mp4Tab>()->findChild<ui::PathLabel*>(u"file_label"_s)->path(),
                 short_clip_);

        drop(w.page<ui::GifTab>(), {QUrl::fromLocalFile(long_clip_)});
        QCOMPARE(w.page<ui::GifTab>()->findChild<ui::PathLabel*>(u"file_label"_s)->path(),
                 long_clip_);

        // While a job runs a drop changes nothing and says why.
        const QString fake =
            fake_tools::fake_ffmpeg(room_.path(u"tools"_s), u"echo x > \"$out\"\nsleep 30\n"_s);
        // Set before Export so that the job runs the script, which writes its output and then
        // sleeps for 30 seconds. Stop must therefore end it early: the page has to be idle again
        // within 5 seconds.
        const EnvGuard override_guard("QUARNEL_FFMPEG", fake.toUtf8());
        video.exp->click();
        drop(w.page<ui::Mp4Tab>(), {QUrl::fromLocalFile(long_clip_)});
        QCOMPARE(video.status->text(),
                 u"변환 중에는 파일을 바꿀 수 없습니다. 끝난 뒤에 놓아 주세요."_s);
        QCOMPARE(w.page<ui::Mp4Tab>()->findChild<ui::PathLabel*>(u"file_label"_s)->path(),
                 short_clip_);
        video.stop->click();
        // The page has to be idle before the folder is dropped on it below, as a busy page turns
        // drops away.
        QTRY_VERIFY_WITH_TIMEOUT(!w.page<ui::Mp4Tab>()->busy(), 5000);

        // Several files, or a folder of them, make a list on the page.
        drop(w.page<ui::GifTab>(),
             {QUrl::fromLocalFile(short_clip_), QUrl::fromLocalFile(long_clip_)});
        // Two rows, not three: the long clip chosen on this page earlier does not count as a row
        // of its own, and its label gives way to the list.
        QCOMPARE(w.page<ui::GifTab>()->findChildren<QWidget*>(u"queue_row"_s).size(), 2);
        QCOMPARE(gif_controls(w).status->text(), u"목록에 파일 2개를 추가했습니다."_s);
        QVERIFY(!w.page<ui::GifTab>()->findChild<ui::PathLabel*>(u"file_label"_s)->isVisible());
        // The folder holds the two generated clips, which makes two rows.
        drop(w.page<ui::Mp4Tab>(), {QUrl::fromLocalFile(clips_.path())});
        QCOMPARE(w.page<ui::Mp4Tab>()->findChildren<QWidget*>(u"queue_row"_s).size(), 2);
    }

    void the_result_can_be_found() {
        auto dialogs = std::make_shared<FakeDialogs>();
        ui::MainApp w(dialogs);
        w.show();
        const Controls video = video_controls(w);
        dialogs->next_file = short_clip_;
        video.browse->click();
        // The next file dialog, on either page, opens in the folder of this file.
        w.page<ui::GifTab>()->findChild<QPushButton*>(u"browse_btn"_s)->click();
        QCOMPARE(dialogs->file_requests.last().start_dir, clips_.path());

        auto* show = w.page<ui::Mp4Tab>()->findChild<QPushButton*>(u"show_folder_btn"_s);
        QVERIFY(!show->isVisible());
        video.exp->click();
        QTRY_VERIFY_WITH_TIMEOUT(!w.page<ui::Mp4Tab>()->busy(), 60000);
        QVERIFY(show->isVisible());
        {
            // On a desktop with a session bus the file manager shows the file selected.
            const EnvGuard bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus");
            show->click();
        }
        QCOMPARE(dialogs->started.size(), 1);
        QCOMPARE(dialogs->started[0].first(), u"dbus-send"_s);
        QVERIFY(dialogs->started[0].join(u' ').contains(u"short_QNo720p.mp4"_s));
        {
            // Without one, the folder opens; where even that fails, the path is copied.
            const EnvGuard no_bus = EnvGuard::unset("DBUS_SESSION_BUS_ADDRESS");
            // A session bus is commonly found as a socket in this directory too, so unsetting the
            // address alone might still lead to one.
            const EnvGuard no_runtime("XDG_RUNTIME_DIR", room_.folder().toUtf8());
            show->click();
            QCOMPARE(dialogs->opened_urls.size(), 1);
            QCOMPARE(dialogs->opened_urls[0], QUrl::fromLocalFile(clips_.path()));
            QVERIFY(dialogs->boxes.size() == 1); // the success box only
            // From here on the fake reports that opening a folder fails, which leads to the last
            // resort, the clipboard.
            dialogs->desktop_works = false;
            show->click();
            QCOMPARE(dialogs->boxes.size(), 2);
            // A notice that names what it copied: the file's path.
            QCOMPARE(dialogs->boxes[1].title, u"알림"_s);
            QCOMPARE(dialogs->boxes[1].icon, ui::MessageIcon::Info);
            QVERIFY(dialogs->boxes[1].text.contains(u"파일의 경로"_s));
            QVERIFY(dialogs->boxes[1].text.endsWith(clips_.filePath(u"short_QNo720p.mp4"_s)));
            QCOMPARE(QGuiApplication::clipboard()->text(), clips_.filePath(u"short_QNo720p.mp4"_s));
        }

        // Only the output's path is a way to its folder.
        auto* input = w.page<ui::Mp4Tab>()->findChild<ui::PathLabel*>(u"file_label"_s);
        QCOMPARE(input->cursor().shape(), Qt::ArrowCursor);
        // Launches and opened folders are summed, so a click on the input's label that revealed a
        // folder by either route would change the number.
        const qsizetype reveals = dialogs->started.size() + dialogs->opened_urls.size();
        QTest::mouseClick(input, Qt::LeftButton);
        QCOMPARE(dialogs->started.size() + dialogs->opened_urls.size(), reveals);
        auto* out = w.page<ui::Mp4Tab>()->findChild<ui::PathLabel*>(u"out_label"_s);
        QCOMPARE(out->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(out->actions().size(), 1);
        QCOMPARE(out->actions()[0]->text(), u"경로 복사"_s);
        out->actions()[0]->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), out->path());
    }
};

QUARNEL_UI_TEST_MAIN(TestPageActions, 1920, 1080)

#include "test_page_actions.moc"
