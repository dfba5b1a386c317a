/*
 * Runs the main window with fake dialogs and scripted tools, and checks what becomes of jobs,
 * probes, child processes and output files when the window closes or is destroyed. Each test works
 * in a fresh clean room, points QUARNEL_FFMPEG at its script where it needs one, and drives the
 * pages through their buttons. Work happens in the background, so the tests poll with a time limit
 * before they compare.
 */
#include "engine/jobs/thread.h"
#include "queue/media_probe.h"
#include "ui/pages/gif_tab.h"
#include "ui/pages/mp4_tab.h"
#include "ui/window/main_app.h"

#include "clean_room.h"
#include "page_harness.h"
#include "support/env_guard.h"
#include "ui_test_main.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;
using namespace quarnel;

namespace {

void start_both_jobs(ui::MainApp& w, FakeDialogs& dialogs, const QString& input) {
    dialogs.next_file = input;
    w.page<ui::Mp4Tab>()->findChild<QPushButton*>(u"browse_btn"_s)->click();
    w.page<ui::Mp4Tab>()->findChild<QPushButton*>(u"export_btn"_s)->click();
    w.page<ui::GifTab>()->findChild<QPushButton*>(u"browse_btn"_s)->click();
    w.page<ui::GifTab>()->findChild<QPushButton*>(u"export_btn"_s)->click();
}

} // namespace

class TestClosing : public QObject {
    Q_OBJECT

private:
    CleanRoom room_;

private Q_SLOTS:
    void init() { room_.enter(); }
    // Runs after a failed test too. It waits for job and probe threads to end, notes what is left,
    // and removes the folders before it reports, so the next test starts afresh.
    void cleanup() { LEAVE_CLEAN_ROOM(room_); }

    void closing_during_jobs_asks_then_stops_them() {
        const QString fake = fake_tools::fake_ffmpeg(room_.path(u"tools"_s), SLOW_FFMPEG);
        const EnvGuard override_guard("QUARNEL_FFMPEG", fake.toUtf8());
        const QString input = room_.path(u"clip.mp4"_s);
        QVERIFY(media::make_clip(input));
        auto dialogs = std::make_shared<FakeDialogs>();
        ui::MainApp w(dialogs);
        w.show();
        start_both_jobs(w, *dialogs, input);
        // The script writes its partial output before its slow loop, so the file's presence shows
        // that the encoder itself is running, not just that the button was clicked.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(room_.path(u"clip_QNo720p.mp4"_s)),
                                 ui_test::PROCESS_WAIT_MS);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(room_.path(u"clip_QNo480.gif"_s)),
                                 ui_test::PROCESS_WAIT_MS);

        // "Keep converting": nothing changes.
        dialogs->confirm_answer = false;
        QVERIFY(!w.close());
        QCOMPARE(dialogs->questions.size(), 1);
        QVERIFY(w.isVisible());
        QVERIFY(w.page<ui::Mp4Tab>()->busy() && w.page<ui::GifTab>()->busy());

        // "Stop and close": both jobs end, then the window goes.
        dialogs->confirm_answer = true;
        QElapsedTimer clock;
        clock.start();
        w.close();
        // The window may stay until its jobs have ended, so its visibility is polled. Left alone,
        // the script would loop for 300 × 0.1 s = 30 s, well past this limit.
        QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 10000);
        qInfo("closed %lld ms after the answer", clock.elapsed());
        QCOMPARE(dialogs->questions.size(), 2);
        QVERIFY(!w.page<ui::Mp4Tab>()->busy() && !w.page<ui::GifTab>()->busy());
        QVERIFY(dialogs->boxes.isEmpty()); // no result box while closing
        // The script had already written these files, so their absence shows that a stopped job
        // removes its partial output.
        QVERIFY(!QFile::exists(room_.path(u"clip_QNo720p.mp4"_s)));
        QVERIFY(!QFile::exists(room_.path(u"clip_QNo480.gif"_s)));
        QTRY_COMPARE_WITH_TIMEOUT(process_watch::child_process_count(), 0, 5000);
    }

    void a_window_that_goes_without_closing_stops_its_jobs() {
        // The program can end without a close (the session ends): the jobs stop all the same.
        const QString fake = fake_tools::fake_ffmpeg(room_.path(u"tools"_s), SLOW_FFMPEG);
        const EnvGuard override_guard("QUARNEL_FFMPEG", fake.toUtf8());
        const QString input = room_.path(u"clip.mp4"_s);
        QVERIFY(media::make_clip(input));
        {
            // The inner scope destroys the window while both jobs run, with no close() and so no
            // question. The environment guard outside it outlives the window.
            auto dialogs = std::make_shared<FakeDialogs>();
            ui::MainApp w(dialogs);
            start_both_jobs(w, *dialogs, input);
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(room_.path(u"clip_QNo720p.mp4"_s)),
                                     ui_test::PROCESS_WAIT_MS);
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(room_.path(u"clip_QNo480.gif"_s)),
                                     ui_test::PROCESS_WAIT_MS);
        }
        // No window is left to ask, so the engine's own count of job threads tells when they have
        // ended. The files are checked after that.
        QTRY_COMPARE_WITH_TIMEOUT(engine::running_job_count(), 0, 10000);
        QVERIFY(!QFile::exists(room_.path(u"clip_QNo720p.mp4"_s)));
        QVERIFY(!QFile::exists(room_.path(u"clip_QNo480.gif"_s)));
    }

    void closing_while_idle_asks_nothing() {
        auto dialogs = std::make_shared<FakeDialogs>();
        ui::MainApp w(dialogs);
        w.show();
        QVERIFY(w.close());
        QVERIFY(dialogs->questions.isEmpty());
    }

    void a_window_that_goes_with_a_probe_running() {
        // The fake ffprobe sleeps for 30 s before it answers, which keeps the probe running while
        // the window is destroyed.
        const QString tools = fake_tool_folder(room_.path(u"tools"_s), u"sleep 30\necho 5\n"_s);
        const EnvGuard override_guard("QUARNEL_FFMPEG", tools.toUtf8());
        const QString input = room_.path(u"clip.mp4"_s);
        QVERIFY(media::make_clip(input));
        {
            auto dialogs = std::make_shared<FakeDialogs>();
            dialogs->next_file = input;
            ui::MainApp w(dialogs);
            w.page<ui::Mp4Tab>()->findChild<QPushButton*>(u"browse_btn"_s)->click();
            // Only the script's shell is a direct child; its sleep belongs to the shell, so the
            // count is 1.
            QTRY_COMPARE_WITH_TIMEOUT(process_watch::child_process_count(), 1,
                                      ui_test::PROCESS_WAIT_MS);
            QCOMPARE(queue::running_probe_count(), 1);
        }
        // The result has nowhere to go; the program's end abandons the probe at once.
        queue::stop_all_probes();
        // Three seconds is far below the script's 30 s sleep, so the count can't reach 0 in time
        // by the probe finishing normally.
        QTRY_COMPARE_WITH_TIMEOUT(queue::running_probe_count(), 0, 3000);
        // Delivers events still queued from the probe now that the window is gone.
        QCoreApplication::processEvents();
    }

    void one_box_per_job_and_it_names_a_background_page() {
        const QString fake =
            fake_tools::fake_ffmpeg(room_.path(u"tools"_s), u"echo gif > \"$out\"\nexit 0\n"_s);
        const EnvGuard override_guard("QUARNEL_FFMPEG", fake.toUtf8());
        const QString input = room_.path(u"clip.mp4"_s);
        QVERIFY(media::make_clip(input));
        auto dialogs = std::make_shared<FakeDialogs>();
        // While a box is open the event loop runs on: the pump must not show a second one.
        dialogs->while_box_open = [] { QTest::qWait(400); };
        dialogs->next_file = input;
        ui::MainApp w(dialogs);
        w.show();
        w.page<ui::GifTab>()->findChild<QPushButton*>(u"browse_btn"_s)->click();
        w.page<ui::GifTab>()->findChild<QPushButton*>(u"export_btn"_s)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!w.page<ui::GifTab>()->busy(), 20000);
        // The box stays open for 400 ms; waiting 500 ms more gives a wrongly repeated box time to
        // be recorded before the count.
        QTest::qWait(500);
        QCOMPARE(dialogs->boxes.size(), 1);
        // The video page is on screen: the GIF page's box says where it comes from.
        QCOMPARE(dialogs->boxes[0].title, u"GIF 만들기 · 완료"_s);
    }
};

QUARNEL_UI_TEST_MAIN(TestClosing, 1920, 1080)

#include "test_closing.moc"
