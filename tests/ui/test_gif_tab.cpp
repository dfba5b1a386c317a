/*
 * Drives the GIF page through its widgets, as a user would, and checks the answers on the status
 * line, the output card, the recorded dialogs and the disk. A typical test builds its own page
 * host, queues a generated clip as the file dialog's answer, clicks Browse and then Export.
 * Analysis and encoding go on after the click returns, so waits with a timeout stand between a
 * click and the checks on its result. Where a test needs a length or failure the real tools would
 * not give, an environment variable names a scripted tool, and it is set before the clip is
 * chosen.
 */
#include "ui/pages/gif_tab.h"

#include "engine/jobs/thread.h"
#include "ui/widgets/path_label.h"

#include "clean_room.h"
#include "page_harness.h"
#include "support/env_guard.h"
#include "ui_test_main.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSlider>
#include <QStyleHints>

using namespace Qt::StringLiterals;
using namespace quarnel;
using Host = PageHost<ui::GifTab>;

namespace {

// Answers for all eight controls together and stops at the first that differs. A page with some
// controls enabled and others not gives false for either argument, so the check with false during
// a job is stronger than the negation of the check with true.
bool controls_enabled(const Host& host, bool enabled) {
    for (const char* name : {"gif_width", "gif_colors", "gif_goal", "gif_fps", "start_sec",
                             "duration_sec", "export_btn", "browse_btn"}) {
        if (host.find<QWidget>(name)->isEnabled() != enabled) {
            return false;
        }
    }
    return true;
}

// Replaces the entry's text by typing, as a user does.
void type_into(QLineEdit* entry, const QString& text) {
    // The old text has to go first: the start field begins as "0", so typing "5" straight into it
    // would leave a mixture of both. An empty text types nothing and so leaves the field cleared,
    // which the long-stretch rows use for "no length given".
    QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(entry, Qt::Key_Delete);
    QTest::keyClicks(entry, text);
}

// Compares by the path the label holds, not by the text it shows; with nothing chosen yet the text
// is a hint instead.
QString out_path(const Host& host) {
    return host.find<ui::PathLabel>("out_label")->path();
}

} // namespace

// The slots share only the room. They count on finding no earlier output in it: a leftover
// clip_QNo480.gif would push the next export to "clip_QNo480 (1).gif" and break the names expected
// below.
class TestGifTab : public QObject {
    Q_OBJECT

private:
    CleanRoom room_;

    // Makes the clip on the first request and hands back the same file after that, whatever length
    // a later call asks for; a test that needs two lengths has to use two names. The picture is
    // 160 by 120 at 10 frames a second, narrower than the page's default width of 480, which is
    // why the exported GIFs stay 160 wide.
    QString clip(const QString& name, double seconds = 2.0) {
        const QString path = room_.path(name);
        if (!QFile::exists(path)) {
            media::make_clip(path, {160, 120, seconds, 10, true, true});
        }
        return path;
    }

private Q_SLOTS:
    // QTest calls init before and cleanup after each test function, and for a function with data
    // it does so around each row.
    void init() { room_.enter(); }
    void cleanup() { LEAVE_CLEAN_ROOM(room_); }

    // Pins the defaults the other tests build on: the width and the goal give the name
    // clip_QNo480.gif, and the 15 frames a second give the frame counts expected of exports that
    // leave the slider alone.
    void a_new_page() {
        Host host;
        QCOMPARE(host.find<QComboBox>("gif_width")->currentData().toString(), u"w480"_s);
        QCOMPARE(host.find<QSlider>("gif_fps")->value(), 15);
        QCOMPARE(host.status("gif_fps_note"), u"프레임 속도: 15 fps"_s);
        QCOMPARE(host.find<QComboBox>("gif_colors")->currentData().toInt(), 256);
        QCOMPARE(host.find<QComboBox>("gif_goal")->currentData().toString(), u"optimal"_s);
        QCOMPARE(host.find<QLineEdit>("start_sec")->text(), u"0"_s);
        QVERIFY(host.find<QLineEdit>("duration_sec")->text().isEmpty());
        QCOMPARE(host.find<QLineEdit>("duration_sec")->placeholderText(), u"비우면 끝까지"_s);
        QCOMPARE(host.status("status"), u"준비됨"_s);
        QCOMPARE(host.find<QProgressBar>("progress")->value(), 0);
        QCOMPARE(host.status("out_label"), host.i18n.t(u"output_gif_hint"_s));
    }

    // From 5 to 30 inclusive in steps of 1 makes 30 - 5 + 1 = 26 stops. The page step is 1 as
    // well, so paging through the slider skips no rate either.
    void the_slider_has_26_stops() {
        Host host;
        auto* slider = host.find<QSlider>("gif_fps");
        QCOMPARE(slider->minimum(), 5);
        QCOMPARE(slider->maximum(), 30);
        QCOMPARE(slider->singleStep(), 1);
        QCOMPARE(slider->pageStep(), 1);
        slider->setValue(22);
        QCOMPARE(host.status("gif_fps_note"), u"프레임 속도: 22 fps"_s);
        slider->triggerAction(QAbstractSlider::SliderToMaximum);
        QCOMPARE(host.status("gif_fps_note"), u"프레임 속도: 30 fps"_s);
    }

    void a_whole_export_of_a_stretch() {
        Host host;
        const QString input = clip(u"clip.mp4"_s);
        // The fake dialog answers with this path, so it has to be set before Browse is clicked.
        host.dialogs.next_file = input;
        host.find<QPushButton>("browse_btn")->click();
        QCOMPARE(host.dialogs.file_requests[0].title, u"동영상 선택"_s);
        // The length arrives some time after the choice. Waiting for it here matters for the next
        // check too, since the result frame can be worked out only once the clip's own size is
        // known.
        QTRY_COMPARE_WITH_TIMEOUT(host.status("status"), u"파일 선택됨 · 길이 약 0:00:02"_s,
                                  ui_test::PROCESS_WAIT_MS);
        // The 160-pixel clip keeps its width at "w480"; let it grow, and the card says so
        // before Export.
        QCOMPARE(host.status("out_frame"), u"결과 화면 크기: 160×120"_s);
        auto* never_enlarge = host.find<QCheckBox>("never_enlarge");
        QVERIFY(never_enlarge->isChecked());
        click_in_view(never_enlarge);
        // Scaling 160×120 to a width of 480 is a factor of 3, hence the height of 360.
        QCOMPARE(host.status("out_frame"),
                 u"결과 화면 크기: 480×360 · 원본(160×120)보다 크게 확대됩니다"_s);
        // Ticked again on purpose: the export below is expected to come out 160 wide, which holds
        // only with enlarging off.
        click_in_view(never_enlarge);
        QCOMPARE(host.status("out_frame"), u"결과 화면 크기: 160×120"_s);
        const QString output = room_.path(u"clip_QNo480.gif"_s);
        QCOMPARE(out_path(host), output);

        host.find<QSlider>("gif_fps")->setValue(8);
        // Covers the looser spellings in one go: spaces around the text, minutes before a colon
        // and a comma as the decimal sign. " 0:00,5 " has to arrive in the job as 0.5 s and "0:01"
        // as 1.0 s, which the log lines below confirm.
        host.find<QLineEdit>("start_sec")->setText(u" 0:00,5 "_s);
        host.find<QLineEdit>("duration_sec")->setText(u"0:01"_s);
        host.find<QPushButton>("export_btn")->click();
        // Checked without a wait: the page has to be busy by the time the click returns, or a
        // second click could start another job.
        QVERIFY(host.page->busy());
        QVERIFY(controls_enabled(host, false));
        QCOMPARE(host.status("status"), u"인코딩 중…"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!host.page->busy(), 60000);

        QVERIFY(host.status("status").startsWith(u"완료 · "_s));
        QCOMPARE(host.dialogs.boxes.size(), 1);
        QCOMPARE(host.dialogs.boxes[0].title, u"완료"_s);
        QVERIFY(host.dialogs.boxes[0].text.contains(u"저장된 파일: clip_QNo480.gif"_s));
        const QStringList log = log_lines(host.find<QPlainTextEdit>("log"));
        // The log gives the width as chosen, 480, while the file probed below is 160 wide because
        // enlarging is off.
        QVERIFY(log.contains(u"[설정] 목표=최적(빠르고 작게) · 가로=480px · fps=8 · 색=256"_s));
        QVERIFY(log.contains(u"[설정] 시작=0.5s"_s));
        QVERIFY(log.contains(u"[설정] 길이=1.0s"_s));
        const media::ProbeInfo info = media::probe(output, true);
        QVERIFY(info.ok);
        QCOMPARE(info.video_codec, u"gif"_s);
        QCOMPARE(info.width, 160);
        // One second at 8 frames a second. The count shows that both the typed length and the
        // slider reached the encoder.
        QCOMPARE(info.frames, 8);
        // The card names the file just written, with the way to it.
        QCOMPARE(out_path(host), output);
        QCOMPARE(host.status("output_title"), u"저장된 파일"_s);
        QVERIFY(host.find<QPushButton>("show_folder_btn")->isVisible());
        QVERIFY(controls_enabled(host, true));
        // A new choice previews the next output, which never overwrites the one written.
        pick(host.find<QComboBox>("gif_colors"), host.i18n.gif_colors()[0].second);
        // A colour choice leaves the card on the file just written, as colours have no part in the
        // name. The goal picked next is the one the name already carries, yet it moves the card on
        // to the next free name, "(1)", because clip_QNo480.gif now exists.
        QCOMPARE(out_path(host), output);
        pick(host.find<QComboBox>("gif_goal"), host.i18n.gif_goals()[0].second);
        QCOMPARE(out_path(host), room_.path(u"clip_QNo480 (1).gif"_s));
        QCOMPARE(host.status("output_title"), u"출력"_s);
        QVERIFY(!host.find<QPushButton>("show_folder_btn")->isVisible());
        // Choosing the file again clears the last job's bar and result.
        host.find<QPushButton>("browse_btn")->click();
        // The dialog still answers with the same clip, so even an unchanged choice has to reset
        // the page. The status is read straight after the click, to catch the analysis while it is
        // under way.
        QCOMPARE(host.find<QProgressBar>("progress")->value(), 0);
        QCOMPARE(host.status("status"), u"길이 분석 중…"_s);
    }

    // Runs the same export twice with the same settings. The first pass writes clip_QNo480.gif, so
    // the second has to find that name taken and use "(1)"; in both passes the card must show one
    // and the same path during the job, after a language change and after the end.
    void every_export_names_its_own_file() {
        // Export takes clicks again at once after a job (no double click to guard against).
        QStyleHints* hints = QGuiApplication::styleHints();
        const int interval = hints->mouseDoubleClickInterval();
        hints->setMouseDoubleClickInterval(0);
        // The interval belongs to the whole application, and a failing QCOMPARE returns from the
        // function at once. The guard puts the old value back on that way out too, so later tests
        // are not affected.
        const auto restore = qScopeGuard([&] { hints->setMouseDoubleClickInterval(interval); });
        Host host;
        host.dialogs.next_file = clip(u"clip.mp4"_s);
        host.find<QPushButton>("browse_btn")->click();
        host.find<QLineEdit>("duration_sec")->setText(u"0.5"_s);
        for (const QString& name : {u"clip_QNo480.gif"_s, u"clip_QNo480 (1).gif"_s}) {
            QTest::mouseClick(host.find<QPushButton>("export_btn"), Qt::LeftButton);
            QCOMPARE(out_path(host), room_.path(name)); // the running job's file
            host.i18n.change_language(u"en"_s);
            // Applying a language writes the page's texts anew. That must not turn the running
            // job's path back into the hint or into a preview of the next free name.
            host.page->apply_language();
            QCOMPARE(out_path(host), room_.path(name));
            QTRY_VERIFY_WITH_TIMEOUT(!host.page->busy(), 60000);
            QCOMPARE(out_path(host), room_.path(name)); // the file just written
            QVERIFY(QFile::exists(room_.path(name)));
        }
    }

    // A general number parser would accept "-1" and "1e9", and "1:75" could be taken for 135
    // seconds. The page has to refuse them rather than choose a meaning.
    void times_that_cannot_be_read_are_refused_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text");
        QTest::newRow("letters in the start") << u"start_sec"_s << u"abc"_s;
        QTest::newRow("negative start") << u"start_sec"_s << u"-1"_s;
        QTest::newRow("exponent in the length") << u"duration_sec"_s << u"1e9"_s;
        QTest::newRow("75 seconds past a minute") << u"duration_sec"_s << u"1:75"_s;
    }
    void times_that_cannot_be_read_are_refused() {
        QFETCH(QString, entry);
        QFETCH(QString, text);
        Host host(u"en"_s);
        host.dialogs.next_file = clip(u"clip.mp4"_s);
        host.find<QPushButton>("browse_btn")->click();
        auto* field = host.find<QLineEdit>(qPrintable(entry));
        type_into(field, text);
        QTest::mouseClick(host.find<QPushButton>("export_btn"), Qt::LeftButton);

        QVERIFY(!host.page->busy());
        // The page's own busy flag could be down while a job runs, so the engine's count is
        // checked as well.
        QCOMPARE(engine::running_job_count(), 0);
        QCOMPARE(host.status("status"), u"Enter start and length as seconds, m:ss or h:mm:ss (for "
                                        u"example 90, 2.5, 1:30, 0:01:30)."_s);
        QVERIFY(field->property("problem").toBool());
        // Asks the window for its focus child instead of asking the field whether it has focus, as
        // the latter also depends on the window being active.
        QCOMPARE(host.holder.focusWidget(), field);
        QVERIFY(host.dialogs.boxes.isEmpty());
        // Mending the text takes the mark away.
        QTest::keyClick(field, Qt::Key_Backspace);
        // Any edit clears the mark, not only a correct one: "abc" becomes "ab" here, which is
        // still no time, and the field is unmarked all the same until the next Export.
        QVERIFY(!field->property("problem").toBool());
    }

    void a_start_past_the_end_is_refused() {
        Host host(u"en"_s);
        host.dialogs.next_file = clip(u"clip.mp4"_s);
        host.find<QPushButton>("browse_btn")->click();
        // The start can be compared with the end only once the length is known; without this wait
        // Export could let the start through.
        QTRY_COMPARE_WITH_TIMEOUT(host.status("status"), u"File selected · approx. 0:00:02"_s,
                                  ui_test::PROCESS_WAIT_MS);
        // Exactly the clip's length of two seconds, so the row covers "at the end" as well as
        // "past" it.
        type_into(host.find<QLineEdit>("start_sec"), u"0:02"_s);
        QTest::mouseClick(host.find<QPushButton>("export_btn"), Qt::LeftButton);
        QVERIFY(!host.page->busy());
        QCOMPARE(host.status("status"), u"The start is at or past the end of the clip (0:02)."_s);
        QVERIFY(host.find<QLineEdit>("start_sec")->property("problem").toBool());

        // A length that runs past the end means "to the end".
        type_into(host.find<QLineEdit>("start_sec"), u"1.5"_s);
        // From 1.5 s only half a second is left of the minute asked for. The job has to run
        // without complaint, so the box shows the plain check icon.
        type_into(host.find<QLineEdit>("duration_sec"), u"1:00"_s);
        QTest::mouseClick(host.find<QPushButton>("export_btn"), Qt::LeftButton);
        QVERIFY(host.page->busy());
        QTRY_VERIFY_WITH_TIMEOUT(!host.page->busy(), 60000);
        QCOMPARE(host.dialogs.boxes.size(), 1);
        QCOMPARE(host.dialogs.boxes[0].icon, ui::MessageIcon::Check);
        // Half a second at 15 frames a second: the last frames of the clip.
        const int frames = media::probe(room_.path(u"clip_QNo480.gif"_s), true).frames;
        // 0.5 s at 15 frames a second is 7.5 frames; 6 to 9 leaves room for how the ends of the
        // stretch are rounded.
        QVERIFY2(frames >= 6 && frames <= 9, qPrintable(QString::number(frames)));
    }

    // Width and goal are part of the output's name, colours and frame rate are not. The last two
    // rows therefore expect the default name even after the choice has changed.
    void choices_and_the_preview_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("file_name");
        QTest::newRow("width") << u"gif_width"_s << u"clip_QNo720.gif"_s;
        QTest::newRow("goal") << u"gif_goal"_s << u"clip_QNq480.gif"_s;
        QTest::newRow("colours") << u"gif_colors"_s << u"clip_QNo480.gif"_s;
        QTest::newRow("frame rate") << u"gif_fps"_s << u"clip_QNo480.gif"_s;
    }
    void choices_and_the_preview() {
        QFETCH(QString, control);
        QFETCH(QString, file_name);
        Host host;
        host.dialogs.next_file = clip(u"clip.mp4"_s);
        host.find<QPushButton>("browse_btn")->click();
        // The frame rate is a slider, so the search for a combo box of that name gives null and
        // the other branch handles it.
        if (auto* combo = host.page->findChild<QComboBox*>(control)) {
            // Picks an entry that is sure to differ from the current one: index 0 gives 1, and any
            // higher index gives 1 - 1 = 0. The box needs at least two entries.
            pick(combo, combo->itemText(1 - qMin(1, combo->currentIndex())));
        } else {
            host.find<QSlider>("gif_fps")->setValue(25);
        }
        QCOMPARE(out_path(host), room_.path(file_name));
    }

    void time_left_only_for_a_known_length_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("known");
        QTest::newRow("a stretch of two seconds") << u"0"_s << true;
        QTest::newRow("nothing left after the start") << u"5"_s << false;
    }
    // A percentage needs a length to measure against. With start 0 the two seconds reported by the
    // tool serve as one; with start 5 the remainder would be 2 - 5, below zero, and no percentage
    // may appear.
    void time_left_only_for_a_known_length() {
        QFETCH(QString, start);
        QFETCH(bool, known);
        // ffmpeg says the input lasts two seconds and reports progress for two seconds; the
        // stand-in ffprobe knows no length, so the page lets any start through.
        const QString fake = fake_tools::fake_ffmpeg(
            room_.path(u"tools"_s),
            u"echo '  Duration: 00:00:02.00, start: 0.000000, bitrate: 100 kb/s' >&2\n"
            u"i=0\n"
            u"while [ $i -lt 40 ]; do\n"
            u"  echo \"out_time_us=$((i*50000))\" >> \"$progress\"; sleep 0.1; i=$((i+1))\n"
            u"done\n"
            u"echo gif > \"$out\"\n"_s);
        // Declared before the host and so destroyed after it: the override stays in place for as
        // long as the page exists.
        const EnvGuard override_guard("QUARNEL_FFMPEG", fake.toUtf8());
        Host host(u"en"_s);
        host.dialogs.next_file = clip(u"clip.mp4"_s);
        host.find<QPushButton>("browse_btn")->click();
        type_into(host.find<QLineEdit>("start_sec"), start);
        QTest::mouseClick(host.find<QPushButton>("export_btn"), Qt::LeftButton);
        QVERIFY(host.page->busy());
        // The script takes 40 steps of 50,000 µs, two seconds of reported progress, and sleeps 0.1
        // s at each. That spreads the job over about four seconds, long enough for a look every 50
        // ms to meet a percentage if one is shown.
        bool showed_percent = false;
        while (host.page->busy()) {
            // One sighting is enough and is kept, since the status has moved on by the time the
            // job ends. The wait also runs the event loop, without which neither the status nor
            // the busy flag would change.
            showed_percent = showed_percent || host.status("status").contains(u'%');
            QTest::qWait(50);
        }
        QCOMPARE(showed_percent, known);
    }

    // A GIF of more than a minute is asked about first. The stand-in ffprobe gives the clip's
    // length (or none); the real ffmpeg works on the two-second clip, so only a GIF from its
    // start comes out: the rows that are not asked about show only that the job starts.
    void a_long_stretch_asks_first_data() {
        // An empty "asked_about" means that no question is expected; "answer" then has no effect.
        QTest::addColumn<QString>("probe_says");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("length");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("asked_about");
        QTest::newRow("a whole ten-minute clip, declined")
            << u"{\"format\":{\"duration\":\"600.0\"}}"_s << u"0"_s << QString() << false
            << u"10:00"_s;
        QTest::newRow("a whole ten-minute clip, accepted")
            << u"{\"format\":{\"duration\":\"600.0\"}}"_s << u"0"_s << QString() << true
            << u"10:00"_s;
        // The clip's length is unknown here, but the 90 seconds typed are enough to decide on the
        // question.
        QTest::newRow("a typed length, the clip's unknown")
            << QString() << u"0"_s << u"1:30"_s << false << u"1:30"_s;
        // 600 s less the start at 570 s leaves 30 s. The question goes by the stretch to be made,
        // not by the length of the clip.
        QTest::newRow("the last half minute") << u"{\"format\":{\"duration\":\"600.0\"}}"_s
                                              << u"9:30"_s << QString() << false << QString();
        // The limit itself is still allowed; only more than 60 s is asked about.
        QTest::newRow("exactly a minute") << QString() << u"0"_s << u"60"_s << false << QString();
    }
    void a_long_stretch_asks_first() {
        QFETCH(QString, probe_says);
        QFETCH(QString, start);
        QFETCH(QString, length);
        QFETCH(bool, answer);
        QFETCH(QString, asked_about);
        // With an empty "probe_says" the script prints a blank line, which is how a row gets a
        // clip of unknown length.
        const QString tools =
            fake_tool_folder(room_.path(u"tools"_s), u"echo '%1'\n"_s.arg(probe_says));
        const EnvGuard override_guard("QUARNEL_FFMPEG", tools.toUtf8());
        Host host(u"en"_s);
        host.dialogs.confirm_answer = answer;
        host.dialogs.next_file = clip(u"clip.mp4"_s);
        host.find<QPushButton>("browse_btn")->click();
        // Typing starts only after the analysis is over, so that Export decides with the length
        // the row intends.
        QTRY_VERIFY_WITH_TIMEOUT(host.status("status").startsWith(u"File selected"_s),
                                 ui_test::PROCESS_WAIT_MS);
        type_into(host.find<QLineEdit>("start_sec"), start);
        type_into(host.find<QLineEdit>("duration_sec"), length);
        QTest::mouseClick(host.find<QPushButton>("export_btn"), Qt::LeftButton);

        const bool asked = !asked_about.isEmpty();
        QCOMPARE(host.dialogs.questions.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(
                host.dialogs.questions[0],
                u"A long GIF\nThe GIF would be %1 long. GIFs are usually a few seconds; a "
                u"long one makes a very large file and takes a long time.\nMake it anyway?"_s.arg(
                    asked_about));
        }
        // A job is held back only by a question answered with no. The rows without a question
        // carry the answer false and must start nevertheless.
        const bool starts = !asked || answer;
        QCOMPARE(host.page->busy(), starts);
        QTRY_VERIFY_WITH_TIMEOUT(!host.page->busy(), 60000);
        if (asked && answer) {
            QVERIFY(QFile::exists(room_.path(u"clip_QNo480.gif"_s)));
        }
        // Declining leaves the page as it was before the click: no file, no message, the same
        // status, and Export ready to be used again.
        if (!starts) {
            QVERIFY(!QFile::exists(room_.path(u"clip_QNo480.gif"_s)));
            QVERIFY(host.dialogs.boxes.isEmpty());
            QVERIFY(host.status("status").startsWith(u"File selected"_s));
            QVERIFY(host.find<QPushButton>("export_btn")->isEnabled());
        }
    }

    // "Smallest" runs gifsicle after ffmpeg: without it the goal says how to get it and Export
    // does not start; once it is there, Export makes the GIF.
    void smallest_needs_gifsicle() {
        Host host(u"en"_s);
        host.dialogs.next_file = clip(u"clip.mp4"_s);
        host.find<QPushButton>("browse_btn")->click();
        auto* goal = host.find<QComboBox>("gif_goal");
        auto* note = host.find<QLabel>("gif_goal_note");
        const QString needed = u"'Smallest' needs the gifsicle program. Install it with \"sudo apt "
                               u"install gifsicle\" in a terminal."_s;
        {
            // Names a path that does not exist. The guard ends with this block, after which the
            // page looks for the real gifsicle, so the second half needs that program installed.
            const EnvGuard missing("QUARNEL_GIFSICLE", room_.path(u"no/gifsicle"_s).toUtf8());
            QVERIFY(!note->isVisible());
            pick(goal, u"Smallest \u2014 for sharing"_s);
            QVERIFY(note->isVisible());
            QCOMPARE(note->text(), needed);
            QCOMPARE(out_path(host), room_.path(u"clip_QNs480.gif"_s));
            QTest::mouseClick(host.find<QPushButton>("export_btn"), Qt::LeftButton);
            QVERIFY(!host.page->busy());
            QCOMPARE(engine::running_job_count(), 0);
            QCOMPARE(host.status("status"), needed);
            QCOMPARE(host.holder.focusWidget(), goal);
            // The length found afterwards leaves the reason where it is.
            QTRY_VERIFY_WITH_TIMEOUT(!host.status("out_frame").isEmpty(), ui_test::PROCESS_WAIT_MS);
            // The wait is on the frame size, not on the status: the status is the very text that
            // must not change, so it cannot tell when the analysis is over.
            QCOMPARE(host.status("status"), needed);
            QVERIFY(host.dialogs.boxes.isEmpty());
            // Another goal needs nothing more.
            pick(goal, u"Quality \u2014 slower, cleaner"_s);
            QVERIFY(!note->isVisible());
            pick(goal, u"Smallest \u2014 for sharing"_s);
            QVERIFY(note->isVisible());
        }
        // Installed since: Export finds it, and the note goes.
        type_into(host.find<QLineEdit>("duration_sec"), u"1"_s);
        QTest::mouseClick(host.find<QPushButton>("export_btn"), Qt::LeftButton);
        QVERIFY(host.page->busy());
        QVERIFY(!note->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!host.page->busy(), 60000);
        QCOMPARE(host.dialogs.boxes.size(), 1);
        // Either icon is accepted; whether a proper GIF came out is decided by probing the file.
        QVERIFY(host.dialogs.boxes[0].icon == ui::MessageIcon::Check ||
                host.dialogs.boxes[0].icon == ui::MessageIcon::Warning);
        const media::ProbeInfo info = media::probe(room_.path(u"clip_QNs480.gif"_s), true);
        QVERIFY(info.ok);
        QCOMPARE(info.video_codec, u"gif"_s);
        // One second of the 10-frame clip at 15 frames a second: the optimiser folds each
        // repeated frame into the one before it, so the GIF runs as long with fewer images.
        QVERIFY2(qAbs(info.duration - 1.0) < 0.05, qPrintable(QString::number(info.duration)));
        QCOMPARE(info.width, 160); // never wider than the clip
    }

    // Two refusals on one host, so the recorded boxes add up: one for the click with nothing
    // chosen, a second for the failed job.
    void a_failed_job_and_nothing_chosen() {
        Host host(u"en"_s);
        host.find<QPushButton>("export_btn")->click();
        QCOMPARE(host.dialogs.boxes.size(), 1);
        QCOMPARE(host.dialogs.boxes[0].text, u"Please choose a file to convert first."_s);

        const QString fake = fake_tools::fake_ffmpeg(
            room_.path(u"tools"_s), u"echo 'Error while decoding stream' >&2\nexit 1\n"_s);
        const EnvGuard override_guard("QUARNEL_FFMPEG", fake.toUtf8());
        host.dialogs.next_file = clip(u"clip.mp4"_s);
        host.find<QPushButton>("browse_btn")->click();
        host.find<QPushButton>("export_btn")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!host.page->busy(), 30000);
        QCOMPARE(host.status("status"), u"Failed"_s);
        QCOMPARE(host.dialogs.boxes.size(), 2);
        QCOMPARE(host.dialogs.boxes[1].title, u"Failed"_s);
        // The tool's raw error has to reach the user as a readable reason. Only the beginning is
        // compared, as more text may follow it.
        QVERIFY(host.dialogs.boxes[1].text.startsWith(u"This video format is not supported"_s));
        QVERIFY(!QFile::exists(room_.path(u"clip_QNo480.gif"_s)));
    }
};

// The .moc file has to be included below because the Q_OBJECT class is declared in this source
// file and not in a header.
QUARNEL_UI_TEST_MAIN(TestGifTab, 1920, 1080)

#include "test_gif_tab.moc"
