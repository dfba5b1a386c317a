#include "ui/pages/gif_tab.h"
#include "ui/pages/mp4_tab.h"
#include "ui/widgets/path_label.h"
#include "ui/window/main_app.h"

#include "engine/tools/input_checks.h"

#include "clean_room.h"
#include "page_harness.h"
#include "support/env_guard.h"
#include "ui_test_main.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QMimeData>

// A page with many files: adding them (the dialog, a drop of files, a drop of a folder), the list
// and its rows, running them one after another, removing a waiting row, stopping and going on,
// the one box at the end, and closing the window while a list runs. Real ffmpeg and ffprobe on
// generated clips; a file whose name holds "slow" goes to a stand-in that writes a partial
// output and takes half a minute, so that a stop or a close finds it running.

using namespace Qt::StringLiterals;
using namespace quarnel;

namespace {

// The rows of the page's list, each as "name | state".
QStringList rows_of(QWidget* page) {
    QStringList rows;
    for (QWidget* row : page->findChildren<QWidget*>(u"queue_row"_s)) {
        rows << row->findChild<QLabel*>(u"row_name"_s)->text() + u" | "_s +
                    row->findChild<QLabel*>(u"row_state"_s)->text();
    }
    return rows;
}

QWidget* row_named(QWidget* page, const QString& name) {
    for (QWidget* row : page->findChildren<QWidget*>(u"queue_row"_s)) {
        if (row->findChild<QLabel*>(u"row_name"_s)->text() == name) {
            return row;
        }
    }
    return nullptr;
}

// A row's state without the size it would come to: "Waiting · ≈ 3.1 MB (−62 %)" is "Waiting".
QString state_word(const QString& state) {
    return state.section(u" · "_s, 0, 0);
}

QString row_state(QWidget* page, const QString& name) {
    QWidget* row = row_named(page, name);
    return row == nullptr ? u"(none)"_s : row->findChild<QLabel*>(u"row_state"_s)->text();
}

void click(QWidget* page, const char* name) {
    auto* button = page->findChild<QPushButton*>(QLatin1String(name));
    QVERIFY2(button != nullptr && button->isVisible() && button->isEnabled(), name);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestPageList : public QObject {
    Q_OBJECT

private:
    CleanRoom room_;
    std::optional<EnvGuard> tools_;

    // A 1-second clip in the room.
    QString clip(const QString& name) {
        const QString path = room_.path(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!media::make_clip(path)) {
            return {};
        }
        return path;
    }

private Q_SLOTS:
    void init() {
        room_.enter();
        const QString ffmpeg = fake_tools::fake_ffmpeg(
            room_.path(u"tools"_s),
            // A slow file converts for real once the test has made "quick".
            u"case \"$out\" in *slow*) if [ ! -e '%1' ]; then\n"_s.arg(room_.path(u"quick"_s)) +
                SLOW_FFMPEG + u"exit 1; fi;;\n"_s +
                u"*wait*) while [ ! -e '%1' ]; do sleep 0.1; done;;\nesac\n"_s.arg(
                    room_.path(u"go"_s)) +
                u"exec '%1' \"$@\"\n"_s.arg(media::system_ffmpeg()),
            u"exec '%1' \"$@\"\n"_s.arg(media::system_ffprobe()));
        tools_.emplace("QUARNEL_FFMPEG", ffmpeg.toUtf8());
    }
    void cleanup() {
        tools_.reset();
        LEAVE_CLEAN_ROOM(room_);
    }

    void three_files_with_a_bad_one_in_the_middle_data() {
        QTest::addColumn<bool>("video");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("video page") << true << u"_QNo720p.mp4"_s;
        QTest::newRow("GIF page") << false << u"_QNo480.gif"_s;
    }
    void three_files_with_a_bad_one_in_the_middle() {
        QFETCH(bool, video);
        QFETCH(QString, suffix);
        const QString a = clip(u"a.mp4"_s);
        const QString bad = room_.path(u"bad.mp4"_s);
        QVERIFY(media::make_empty_file(bad));
        const QString c = clip(u"c.mp4"_s);
        PageHost<ui::Mp4Tab> video_host(u"en"_s);
        PageHost<ui::GifTab> gif_host(u"en"_s);
        FakeDialogs& dialogs = video ? video_host.dialogs : gif_host.dialogs;
        QWidget* page = video ? static_cast<QWidget*>(video_host.page) : gif_host.page;
        auto* status = page->findChild<QLabel*>(u"status"_s);

        dialogs.next_files = {a, bad, c};
        click(page, "browse_btn");
        QCOMPARE(rows_of(page),
                 (QStringList{u"a.mp4 | Waiting"_s, u"bad.mp4 | Waiting"_s, u"c.mp4 | Waiting"_s}));
        QVERIFY(!page->findChild<ui::PathLabel*>(u"file_label"_s)->isVisible());
        // The lengths come in from the background probes.
        QTRY_COMPARE_WITH_TIMEOUT(
            row_named(page, u"c.mp4"_s)->findChild<QLabel*>(u"row_length"_s)->text(), u"0:01"_s,
            ui_test::PROCESS_WAIT_MS);

        click(page, "export_btn");
        QVERIFY(status->text().startsWith(u"File 1 of 3"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!static_cast<ui::ExportPage*>(page)->busy(), 120000);

        QVERIFY(row_state(page, u"a.mp4"_s).startsWith(u"Done · "_s));
        QVERIFY(row_state(page, u"bad.mp4"_s).startsWith(u"Failed · "_s));
        QVERIFY(row_state(page, u"c.mp4"_s).startsWith(u"Done · "_s));
        QVERIFY(QFile::exists(room_.path(u"a"_s + suffix)));
        QVERIFY(!QFile::exists(room_.path(u"bad"_s + suffix)));
        QVERIFY(QFile::exists(room_.path(u"c"_s + suffix)));

        // One box for the whole list.
        QCOMPARE(dialogs.boxes.size(), 1);
        const FakeDialogs::Box& box = dialogs.boxes[0];
        QCOMPARE(box.title, u"List finished"_s);
        QCOMPARE(box.icon, ui::MessageIcon::Info);
        QVERIFY2(box.text.startsWith(u"2 done · 1 failed · 0 stopped\nIn total: "_s),
                 qPrintable(box.text));
        QVERIFY2(box.text.contains(u"\nFailed files:\nbad.mp4 — "_s), qPrintable(box.text));
        QCOMPARE(box.action, u"Show in folder"_s);
        QCOMPARE(status->text(), u"2 done · 1 failed · 0 stopped"_s);
        // Every file's lines are in the log, each under its name.
        const QStringList log = log_lines(page->findChild<QPlainTextEdit*>(u"log"_s));
        QVERIFY(log.contains(u"— a.mp4 —"_s) && log.contains(u"— c.mp4 —"_s));
    }

    void show_in_folder_opens_the_results_folder() {
        const QString a = clip(u"a.mp4"_s);
        const QString b = clip(u"b.mp4"_s);
        PageHost<ui::Mp4Tab> host(u"en"_s);
        host.dialogs.take_action = true;
        host.dialogs.next_files = {a, b};
        click(host.page, "browse_btn");
        click(host.page, "export_btn");
        QTRY_VERIFY_WITH_TIMEOUT(!host.page->busy(), 120000);
        QCOMPARE(host.dialogs.boxes.size(), 1);
        // Every file made: the check, or the warning of a total that grew.
        QVERIFY(host.dialogs.boxes[0].icon == ui::MessageIcon::Check ||
                host.dialogs.boxes[0].icon == ui::MessageIcon::Warning);
        QCOMPARE(host.dialogs.opened_urls, (QList<QUrl>{QUrl::fromLocalFile(room_.folder())}));
    }

    void each_result_beside_its_input_and_never_over_a_file() {
        const QString first = clip(u"one/clip.mp4"_s);
        const QString second = clip(u"two/clip.mp4"_s);
        const QString taken = room_.path(u"one/clip_QNo720p.mp4"_s);
        {
            QFile file(taken);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep");
        }
        PageHost<ui::Mp4Tab> host(u"en"_s);
        // The same file twice waits once.
        host.dialogs.next_files = {first, second, first};
        click(host.page, "browse_btn");
        QCOMPARE(rows_of(host.page).size(), 2);
        click(host.page, "export_btn");
        QTRY_VERIFY_WITH_TIMEOUT(!host.page->busy(), 120000);
        QVERIFY(media::probe(room_.path(u"one/clip_QNo720p (1).mp4"_s)).ok);
        QVERIFY(media::probe(room_.path(u"two/clip_QNo720p.mp4"_s)).ok);
        QFile kept(taken);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep"));
    }

    void a_folder_drop_adds_its_videos() {
        QVERIFY(!clip(u"folder/b2.mp4"_s).isEmpty());
        QVERIFY(!clip(u"folder/b10.MKV"_s).isEmpty());
        QVERIFY(!clip(u"folder/inner/deep.mp4"_s).isEmpty());
        QVERIFY(media::make_empty_file(room_.path(u"folder/notes.txt"_s)));
        QVERIFY(media::make_empty_file(room_.path(u"folder/cover.jpg"_s)));
        const QString single = clip(u"single.mp4"_s);
        PageHost<ui::Mp4Tab> host(u"en"_s);
        auto* status = host.find<QLabel>("status");

        // One file is the one-file page, as ever.
        drop(host.page, {QUrl::fromLocalFile(single)});
        QVERIFY(rows_of(host.page).isEmpty());
        QCOMPARE(host.find<ui::PathLabel>("file_label")->path(), single);

        // A folder's videos directly inside it replace the one file; the rest is counted.
        drop(host.page, {QUrl::fromLocalFile(room_.path(u"folder"_s))});
        QCOMPARE(rows_of(host.page), (QStringList{u"b2.mp4 | Waiting"_s, u"b10.MKV | Waiting"_s}));
        QCOMPARE(status->text(), u"Skipped, not video files: 2"_s);
        QCOMPARE(host.find<QPushButton>("browse_btn")->text(), u"Add files…"_s);

        // A list takes more.
        drop(host.page, {QUrl::fromLocalFile(single)});
        QCOMPARE(rows_of(host.page).size(), 3);
        QCOMPARE(status->text(), u"Added to the list: 1"_s);
        drop(host.page, {QUrl::fromLocalFile(single)});
        QCOMPARE(rows_of(host.page).size(), 3);
        QCOMPARE(status->text(), u"Those files are already waiting in the list."_s);
        drop(host.page, {QUrl::fromLocalFile(room_.path(u"folder/inner/nothing"_s))});
        QCOMPARE(status->text(), u"That is not a file on this computer."_s);
        QCOMPARE(rows_of(host.page).size(), 3);

        // "Clear list" goes back to the page without a file.
        click(host.page, "queue_clear");
        QVERIFY(rows_of(host.page).isEmpty());
        QVERIFY(host.find<ui::PathLabel>("file_label")->isVisible());
        QCOMPARE(host.find<QPushButton>("browse_btn")->text(), u"Choose file…"_s);
        QTest::qWait(300); // the list's probes may still answer: into a list that is gone
        QVERIFY(rows_of(host.page).isEmpty());
    }

    void the_keyboard_reaches_the_rows_after_browse() {
        const QString a = clip(u"a.mp4"_s);
        const QString b = clip(u"b.mp4"_s);
        PageHost<ui::Mp4Tab> host(u"en"_s);
        host.holder.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host.holder));
        host.dialogs.next_files = {a, b};
        click(host.page, "browse_btn");
        auto* browse = host.find<QPushButton>("browse_btn");
        browse->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), browse);
        QTest::keyClick(browse, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(),
                 row_named(host.page, u"a.mp4"_s)->findChild<QPushButton*>(u"row_remove"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(rows_of(host.page).size(), 0); // one file left: the one-file page
        QCOMPARE(host.find<ui::PathLabel>("file_label")->path(), b);
    }

    void removing_a_waiting_row() {
        const QString slow = clip(u"a_slow.mp4"_s);
        const QString b = clip(u"b.mp4"_s);
        const QString c = clip(u"c.mp4"_s);
        PageHost<ui::Mp4Tab> host(u"en"_s);
        host.dialogs.next_files = {slow, b, c};
        click(host.page, "browse_btn");
        click(host.page, "export_btn");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(room_.path(u"a_slow_QNo720p.mp4"_s)),
                                 ui_test::PROCESS_WAIT_MS);
        // The running row cannot go; a waiting one can.
        QVERIFY(!row_named(host.page, u"a_slow.mp4"_s)
                     ->findChild<QPushButton*>(u"row_remove"_s)
                     ->isVisible());
        QTest::mouseClick(
            row_named(host.page, u"c.mp4"_s)->findChild<QPushButton*>(u"row_remove"_s),
            Qt::LeftButton);
        QCOMPARE(rows_of(host.page).size(), 2);
        QVERIFY2(host.find<QLabel>("status")->text().startsWith(u"File 1 of 2"_s),
                 qPrintable(host.find<QLabel>("status")->text()));

        // Stop has just taken Export's place: a press right away would be the rest of a double
        // click.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        click(host.page, "stop_btn");
        QTRY_VERIFY_WITH_TIMEOUT(!host.page->busy(), 10000);
        QVERIFY(!QFile::exists(room_.path(u"a_slow_QNo720p.mp4"_s)));
        QCOMPARE(rows_of(host.page).size(), 2);
        QCOMPARE(row_state(host.page, u"a_slow.mp4"_s), u"Stopped"_s);
        QCOMPARE(state_word(row_state(host.page, u"b.mp4"_s)), u"Waiting"_s);
        QVERIFY(!QFile::exists(room_.path(u"c_QNo720p.mp4"_s)));

        // Down to one file, the page is the one-file page again.
        QTest::mouseClick(
            row_named(host.page, u"a_slow.mp4"_s)->findChild<QPushButton*>(u"row_remove"_s),
            Qt::LeftButton);
        QVERIFY(rows_of(host.page).isEmpty());
        QCOMPARE(host.find<ui::PathLabel>("file_label")->path(), b);
        QTRY_COMPARE_WITH_TIMEOUT(host.find<QLabel>("status")->text(),
                                  u"File selected · approx. 0:00:01"_s, ui_test::PROCESS_WAIT_MS);
    }

    void stop_during_the_second_file_then_go_on() {
        const QString a = clip(u"a.mp4"_s);
        const QString slow = clip(u"b_slow.mp4"_s);
        const QString c = clip(u"c.mp4"_s);
        PageHost<ui::Mp4Tab> host(u"en"_s);
        auto* status = host.find<QLabel>("status");
        host.dialogs.next_files = {a, slow, c};
        click(host.page, "browse_btn");
        click(host.page, "export_btn");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(room_.path(u"b_slow_QNo720p.mp4"_s)),
                                 ui_test::PROCESS_WAIT_MS);
        QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith(u"File 2 of 3 · "_s),
                                 ui_test::PROCESS_WAIT_MS);
        // The options stay as they were at Export; Browse still adds.
        QVERIFY(!host.find<QComboBox>("resolution")->isEnabled());
        QVERIFY(host.find<QPushButton>("browse_btn")->isEnabled());

        // Stop took Export's place at the run's start, maybe only a moment ago: a press right
        // away would be the rest of a double click.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        click(host.page, "stop_btn");
        QTRY_VERIFY_WITH_TIMEOUT(!host.page->busy(), 10000);
        QVERIFY(!QFile::exists(room_.path(u"b_slow_QNo720p.mp4"_s)));
        QCOMPARE(status->text(),
                 u"Stopped · Export goes on with the 2 left, the stopped file first."_s);
        QVERIFY(row_state(host.page, u"a.mp4"_s).startsWith(u"Done · "_s));
        QCOMPARE(row_state(host.page, u"b_slow.mp4"_s), u"Stopped"_s);
        QCOMPARE(state_word(row_state(host.page, u"c.mp4"_s)), u"Waiting"_s);
        QVERIFY(host.dialogs.boxes.isEmpty());
        QVERIFY(host.find<QComboBox>("resolution")->isEnabled());

        // Export runs the stopped file again, then the waiting one; adding the stopped file
        // again makes no second row. Export takes the place of Stop: a press right away would
        // be the rest of a double click.
        host.dialogs.next_files = {slow};
        click(host.page, "browse_btn");
        QCOMPARE(rows_of(host.page).size(), 3);
        QFile quick(room_.path(u"quick"_s));
        QVERIFY(quick.open(QIODevice::WriteOnly));
        quick.close();
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        click(host.page, "export_btn");
        QVERIFY2(status->text().startsWith(u"File 1 of 2"_s), qPrintable(status->text()));
        QTRY_VERIFY_WITH_TIMEOUT(!host.page->busy(), 120000);
        QVERIFY(row_state(host.page, u"b_slow.mp4"_s).startsWith(u"Done · "_s));
        QVERIFY(row_state(host.page, u"c.mp4"_s).startsWith(u"Done · "_s));
        QCOMPARE(host.dialogs.boxes.size(), 1);
        QVERIFY(host.dialogs.boxes[0].text.startsWith(u"3 done · 0 failed · 0 stopped\n"_s));
        QVERIFY(media::probe(room_.path(u"b_slow_QNo720p.mp4"_s)).ok);

        // Nothing is left to run now: Export says so.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        click(host.page, "export_btn");
        QCOMPARE(host.dialogs.boxes.size(), 2);
        QCOMPARE(host.dialogs.boxes[1].text,
                 u"No file is left to convert. Add files to the list."_s);
    }

    // Before Export, each row says what the options will do to its file: a file ffprobe cannot
    // read is marked with the check's message, and with "Never enlarge" off a file the
    // resolution would enlarge is marked; the frames are a hover away. After the run the box
    // names the file that grew, with the advice for it.
    void rows_tell_before_export_what_each_file_faces() {
        const QString text = room_.path(u"notes.mp4"_s);
        QFile notes(text);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("these are notes, not a video\n");
        notes.close();
        const QString small = clip(u"small.mp4"_s);
        PageHost<ui::Mp4Tab> host(u"en"_s);
        host.dialogs.next_files = {text, small};
        click(host.page, "browse_btn");
        auto* notes_state =
            row_named(host.page, u"notes.mp4"_s)->findChild<QLabel*>(u"row_state"_s);
        QTRY_COMPARE_WITH_TIMEOUT(notes_state->text(), u"Cannot be read"_s,
                                  ui_test::PROCESS_WAIT_MS);
        const QString unreadable =
            engine::validate_input_for_encode(text, u"en"_s, engine::StopToken(), false)
                .value_or(QString());
        QVERIFY(!unreadable.isEmpty());
        QCOMPARE(notes_state->toolTip(), unreadable);
        QCOMPARE(notes_state->property("role").toString(), u"warning"_s);

        QWidget* small_row = row_named(host.page, u"small.mp4"_s);
        auto* small_state = small_row->findChild<QLabel*>(u"row_state"_s);
        auto* small_length = small_row->findChild<QLabel*>(u"row_length"_s);
        QTRY_COMPARE_WITH_TIMEOUT(small_length->toolTip(), u"160×120 → 160×120"_s,
                                  ui_test::PROCESS_WAIT_MS);
        QCOMPARE(state_word(small_state->text()), u"Waiting"_s);
        click_in_view(host.find<QCheckBox>("never_enlarge"));
        QCOMPARE(small_state->text(), u"Waiting · will be enlarged"_s);
        QCOMPARE(small_state->property("role").toString(), u"warning"_s);
        QCOMPARE(small_length->toolTip(), u"160×120 → 1280×960"_s);

        click(host.page, "export_btn");
        QTRY_VERIFY_WITH_TIMEOUT(!host.page->busy(), 120000);
        QVERIFY(!QFile::exists(room_.path(u"notes_QNo720p.mp4"_s)));
        QVERIFY(row_state(host.page, u"small.mp4"_s).startsWith(u"Done · "_s));
        QCOMPARE(host.dialogs.boxes.size(), 1);
        const QString summary = host.dialogs.boxes[0].text;
        QVERIFY2(
            summary.contains(u"\nFailed files:\nnotes.mp4 — "_s + unreadable.section(u'\n', 0, 0)),
            qPrintable(summary));
        QVERIFY2(summary.contains(u"\nFiles that grew:\nsmall.mp4 — "_s), qPrintable(summary));
        const QString grew_line = summary.section(u"Files that grew:\n"_s, 1).section(u'\n', 0, 0);
        QVERIFY2(grew_line.endsWith(config::I18n(u"en"_s).t(u"larger_tip_enlarged"_s)),
                 qPrintable(grew_line));
    }

    void files_added_while_the_list_runs_join_it() {
        // The first file's ffmpeg waits for the test's word, so that files join a running list.
        const QString first = clip(u"a_wait.mp4"_s);
        const QString b = clip(u"b.mp4"_s);
        const QString late = clip(u"late/late.mp4"_s);
        const QString later = clip(u"later.mp4"_s);
        PageHost<ui::Mp4Tab> host(u"en"_s);
        host.dialogs.next_files = {first, b};
        click(host.page, "browse_btn");
        click(host.page, "export_btn");
        QTRY_COMPARE_WITH_TIMEOUT(process_watch::child_process_count() > 0, true,
                                  ui_test::PROCESS_WAIT_MS);
        drop(host.page, {QUrl::fromLocalFile(late)});
        host.dialogs.next_files = {later};
        click(host.page, "browse_btn");
        QCOMPARE(rows_of(host.page).size(), 4);
        QCOMPARE(row_state(host.page, u"late.mp4"_s), u"Waiting"_s);
        QTRY_VERIFY_WITH_TIMEOUT(host.find<QLabel>("status")->text().startsWith(u"File 1 of 4"_s),
                                 10000);
        QFile go(room_.path(u"go"_s));
        QVERIFY(go.open(QIODevice::WriteOnly));
        go.close();
        QTRY_VERIFY_WITH_TIMEOUT(!host.page->busy(), 120000);
        QCOMPARE(host.dialogs.boxes.size(), 1);
        QVERIFY(host.dialogs.boxes[0].text.startsWith(u"4 done · 0 failed · 0 stopped\n"_s));
        QVERIFY(media::probe(room_.path(u"late/late_QNo720p.mp4"_s)).ok);
        QVERIFY(media::probe(room_.path(u"later_QNo720p.mp4"_s)).ok);
    }

    void closing_during_a_list() {
        const QString slow = clip(u"a_slow.mp4"_s);
        const QString b = clip(u"b.mp4"_s);
        auto dialogs = std::make_shared<FakeDialogs>();
        ui::MainApp w(dialogs);
        w.show();
        auto* page = w.page<ui::Mp4Tab>();
        dialogs->next_files = {slow, b};
        click(page, "browse_btn");
        click(page, "export_btn");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(room_.path(u"a_slow_QNo720p.mp4"_s)),
                                 ui_test::PROCESS_WAIT_MS);
        dialogs->confirm_answer = true;
        w.close();
        QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 10000);
        // Asked once; the running file stopped and cleaned up; the waiting one never started.
        QCOMPARE(dialogs->questions.size(), 1);
        QVERIFY(dialogs->boxes.isEmpty());
        QVERIFY(!page->busy());
        QVERIFY(!QFile::exists(room_.path(u"a_slow_QNo720p.mp4"_s)));
        QVERIFY(!QFile::exists(room_.path(u"b_QNo720p.mp4"_s)));
        QTest::qWait(500);
        QVERIFY(!QFile::exists(room_.path(u"b_QNo720p.mp4"_s)));
        QTRY_COMPARE_WITH_TIMEOUT(process_watch::child_process_count(), 0, 5000);
    }
};

QUARNEL_UI_TEST_MAIN(TestPageList, 1920, 1080)

#include "test_page_list.moc"
