/*
 * Drives the MP4 export page the way a user would, by picking files, choosing entries and clicking
 * buttons, and then reads the status, log, boxes, preview path and written files. Most tests go
 * through PageHost, whose fake dialogs hand over `next_file` and record the boxes shown; tests
 * that need a certain platform build the page directly. Encoder and probe behaviour is scripted by
 * pointing QUARNEL_FFMPEG at a fake tool, which has to happen before the page starts any process.
 * Probes and jobs finish later, so the tests wait in QTRY loops, which keep the event loop
 * turning. A test that expects nothing to change waits for the process to end and then for a few
 * more pump runs.
 */
#include "ui/pages/mp4_tab.h"

#include "engine/jobs/thread.h"
#include "engine/text/size_text.h"
#include "queue/encoder_checks.h"
#include "queue/media_probe.h"
#include "ui/widgets/log_panel.h"
#include "ui/widgets/path_label.h"

#include "clean_room.h"
#include "page_harness.h"
#include "support/env_guard.h"
#include "ui_test_main.h"

#include <QCheckBox>
#include <QStandardItemModel>

using namespace Qt::StringLiterals;
using namespace quarnel;
using Host = PageHost<ui::Mp4Tab>;

namespace {

// Long enough for the page's pump (every 100 ms) to run a few times.
constexpr int PUMP_RUNS_MS = 400;

// Takes the path the label holds rather than its text, because the label may show a shortened form
// of a long path.
QString out_path(const Host& host) {
    return host.find<ui::PathLabel>("out_label")->path();
}

// True only if each of the seven controls is in the state asked for. `all_enabled(host, false)`
// therefore means that every one of them is disabled, not that some are, and a mixed page gives
// false for both questions.
bool all_enabled(const Host& host, bool enabled) {
    for (const char* name : {"resolution", "goal", "encoder", "output_format", "audio"}) {
        if (host.find<QComboBox>(name)->isEnabled() != enabled) {
            return false;
        }
    }
    return host.find<QPushButton>("export_btn")->isEnabled() == enabled &&
           host.find<QPushButton>("browse_btn")->isEnabled() == enabled;
}

} // namespace

// Each private slot is a test, and a slot ending in `_data` supplies the rows for the test of the
// same name. Qt Test makes one object for the whole run, so anything a row must not inherit has to
// live in the room or in local variables.
class TestMp4Tab : public QObject {
    Q_OBJECT

private:
    CleanRoom room_;

    // Makes the clip on the first call for a name and afterwards returns the same path. The shape
    // counts only on that first call: asking again for "clip.mp4" with another shape in the same
    // room gives back the first file.
    QString clip(const QString& name, const media::ClipShape& shape = {}) {
        const QString path = room_.path(name);
        if (!QFile::exists(path)) {
            media::make_clip(path, shape);
        }
        return path;
    }

private Q_SLOTS:
    // Qt Test calls this before every test row, and `cleanup()` after it, also when the row
    // failed.
    void init() { room_.enter(); }
    void cleanup() { LEAVE_CLEAN_ROOM(room_); }

    // Only the macOS row starts on H.265; the other two start on H.264. The platform is handed to
    // the page as a value, so the three rows can run on one machine.
    void a_new_page_data() {
        QTest::addColumn<Os>("os");
        QTest::addColumn<QString>("encoder");
        QTest::newRow("Linux") << Os::Linux << u"cpu_h264"_s;
        QTest::newRow("Windows") << Os::Windows << u"cpu_h264"_s;
        QTest::newRow("macOS") << Os::MacOS << u"cpu_h265"_s;
    }
    // Builds the page itself, since the row's platform goes in as a constructor argument. Nothing
    // is clicked: what is compared is the state the constructor leaves.
    void a_new_page() {
        QFETCH(Os, os);
        QFETCH(QString, encoder);
        QWidget holder;
        FakeDialogs dialogs;
        config::I18n i18n(u"ko"_s);
        ui::Mp4Tab page(&holder, i18n, dialogs, os);
        // Reads the id stored with the current entry, not its label, so the expected values do not
        // depend on the page being in Korean.
        const auto shown = [&](const char* name) {
            return page.findChild<QComboBox*>(QLatin1String(name))->currentData();
        };
        QCOMPARE(shown("resolution").toString(), u"720"_s);
        QCOMPARE(shown("goal").toString(), u"optimal"_s);
        QCOMPARE(shown("encoder").toString(), encoder);
        QCOMPARE(shown("output_format").toString(), u"same"_s);
        QCOMPARE(shown("audio").toInt(), 128);
        QCOMPARE(page.findChild<QLabel*>(u"status"_s)->text(), u"준비됨"_s);
        QCOMPARE(page.findChild<QProgressBar*>(u"progress"_s)->value(), 0);
        QVERIFY(page.findChild<QPlainTextEdit*>(u"log"_s)->toPlainText().isEmpty());
        QCOMPARE(page.findChild<QLabel*>(u"out_label"_s)->text(), i18n.t(u"output_mp4_hint"_s));
    }

    // On a computer whose checks find one hardware encoder without its GPU, that encoder stays
    // in the list, greyed, with the reason a hover away; the keyboard passes it by, and the
    // others stay as they were.
    void an_encoder_that_fails_here_is_greyed() {
        QDir().mkpath(room_.path(u"tools"_s));
        // `$*` joins the arguments into one string, so the pattern finds the encoder's name
        // wherever it stands in the command line. Such a call writes the driver error to stderr
        // and exits with 1; any other call exits with 0, which lets the other encoders pass their
        // checks.
        const QString ffmpeg = fake_tools::write_script(
            room_.path(u"tools/ffmpeg"_s),
            u"case \"$*\" in *hevc_nvenc*) echo '[hevc_nvenc @ 0x1] Cannot load nvcuda.dll' >&2; "
            u"exit 1;; esac\nexit 0\n"_s);
        // The variable has to be set before `checks.start()` launches its processes. The guard is
        // a local, so the setting lasts until the test returns.
        const EnvGuard tool("QUARNEL_FFMPEG", ffmpeg.toUtf8());
        QWidget holder;
        FakeDialogs dialogs;
        config::I18n i18n(u"en"_s);
        ui::Mp4Tab page(&holder, i18n, dialogs, Os::Windows);
        holder.show();
        queue::EncoderChecks checks;
        page.use_encoder_checks(&checks);
        QList<engine::Encoder> offered;
        // The list gives pairs of id and label. The checks want the enum, so each id is turned
        // into one, with CpuH264 as the value for an id that is not recognised.
        for (const auto& [id, label] : i18n.encoders(Os::Windows)) {
            offered << engine::choice_or(id, engine::Encoder::CpuH264);
        }
        checks.start(offered);
        // The checks are processes that end on their own time; the list may only be judged once
        // none is pending.
        QTRY_COMPARE_WITH_TIMEOUT(checks.pending(), 0, ui_test::PROCESS_WAIT_MS);

        auto* box = page.findChild<QComboBox*>(u"encoder"_s);
        // A combo box has no switch for a single entry, so the greying is read from the items of
        // its model. The cast gives null if the box uses another kind of model, hence the test
        // before the items are touched.
        auto* entries = qobject_cast<QStandardItemModel*>(box->model());
        QVERIFY(entries != nullptr);
        const int failed = box->findData(u"nvenc_hevc"_s);
        const int works = box->findData(u"nvenc_h264"_s);
        QCOMPARE(box->count(), 4);
        QVERIFY(!entries->item(failed)->isEnabled());
        QCOMPARE(entries->item(failed)->toolTip(),
                 u"Not usable on this computer: no NVIDIA GPU or driver found"_s);
        // With four entries and the failed one right after `works`, the positions are 0 and 1 for
        // the first two, 2 for `works` and 3 for `failed`, so this loop covers every entry but the
        // greyed one.
        for (const int usable : {0, 1, works}) {
            QVERIFY(entries->item(usable)->isEnabled());
            QVERIFY(entries->item(usable)->toolTip().isEmpty());
        }
        // The greyed entry is the last: Down from the one before it goes nowhere.
        QCOMPARE(failed, works + 1);
        box->setFocus();
        box->setCurrentIndex(works);
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentData().toString(), u"nvenc_h264"_s);
    }

    // A hardware encoder that passed its check and fails at the job's start anyway: one box
    // tells the failure and offers the processor's encoder; taking it converts the file again
    // with it, declining leaves the failure as it is.
    void a_hardware_failure_offers_the_processor_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("again on the CPU") << true;
        QTest::newRow("declined") << false;
    }
    // Runs up to the question in the same way for both rows; only the fake's prepared answer
    // differs. The page is given no EncoderChecks here, so no check has greyed the entry that is
    // picked.
    void a_hardware_failure_offers_the_processor() {
        QFETCH(bool, accept);
        QDir().mkpath(room_.path(u"tools"_s));
        // Only calls that name h264_nvenc fail. Everything else is passed to the real ffmpeg, so
        // the second export writes a true file. `"$@"` keeps arguments with spaces whole, and
        // `exec` makes ffmpeg take the shell's place, so its exit code is the one the page's
        // process sees.
        const QString ffmpeg = fake_tools::write_script(
            room_.path(u"tools/ffmpeg"_s),
            u"case \"$*\" in *h264_nvenc*)\n"
            u"  echo '[h264_nvenc @ 0x1] OpenEncodeSessionEx failed: out of memory (10)' >&2\n"
            u"  exit 1;;\nesac\nexec '%1' \"$@\"\n"_s.arg(media::system_ffmpeg()));
        const EnvGuard tool("QUARNEL_FFMPEG", ffmpeg.toUtf8());
        QWidget holder;
        FakeDialogs dialogs;
        // The answer must be ready before the export is clicked, because the question is put while
        // the wait loop below is running and the test cannot step in.
        dialogs.confirm_answer = accept;
        config::I18n i18n(u"en"_s);
        ui::Mp4Tab page(&holder, i18n, dialogs, Os::Windows);
        holder.show();
        pick(page.findChild<QComboBox*>(u"encoder"_s),
             i18n.encoders(Os::Windows).at(2).second); // NVENC H.264
        page.choose_file(clip(u"clip.mp4"_s, {160, 120, 1.0, 10, true, true}));
        QTest::mouseClick(page.findChild<QPushButton*>(u"export_btn"_s), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.questions.size(), 1, ui_test::PROCESS_WAIT_MS);
        QVERIFY2(dialogs.questions[0].startsWith(u"Failed\nGPU (NVENC) encoding failed."_s),
                 qPrintable(dialogs.questions[0]));
        QVERIFY(dialogs.questions[0].endsWith(i18n.t(u"hw_try_processor"_s)));
        auto* status = page.findChild<QLabel*>(u"status"_s);
        // Taken, the second export starts once the box is gone: wait for its end.
        QTRY_VERIFY_WITH_TIMEOUT(!page.busy() && (!accept || status->text().startsWith(u"Done"_s)),
                                 ui_test::PROCESS_WAIT_MS);
        // Both encoders lead to this same file name, so its presence alone tells whether the
        // second conversion ran.
        const QString made = room_.path(u"clip_QNo720p.mp4"_s);
        // Accepting also moves the page's own encoder box to the processor's entry; declining
        // leaves the user's choice where it was.
        QCOMPARE(page.findChild<QComboBox*>(u"encoder"_s)->currentData().toString(),
                 accept ? u"cpu_h264"_s : u"nvenc_h264"_s);
        QCOMPARE(media::probe(made).ok, accept);
        // The question has already told of the failure, so declining adds no box. Accepting adds
        // exactly one, from the second export.
        QCOMPARE(dialogs.boxes.size(), accept ? 1 : 0);
        // This compares something only in the declined row. The accepted row's "Done" was already
        // awaited above.
        QCOMPARE(status->text(), accept ? status->text() : u"Failed"_s);
    }

    // "Keep location", ticked with the mouse as a user does, keeps where a phone's clip was
    // filmed; unticked (the default) the result loses only that, and keeps the creation time.
    void keep_location_from_the_page_data() {
        QTest::addColumn<bool>("tick");
        QTest::newRow("left unticked") << false;
        QTest::newRow("ticked") << true;
    }
    // Goes by the tags in the written file, not by what the page says. The creation time must
    // survive in both rows, while the location tag must be there exactly when the box was ticked.
    void keep_location_from_the_page() {
        QFETCH(bool, tick);
        Host host;
        const QString input = room_.path(u"camera.mov"_s);
        QVERIFY(media::make_camera_clip(input));
        auto* keep = host.find<QCheckBox>("keep_location");
        QVERIFY(!keep->isChecked());
        QVERIFY(!keep->toolTip().isEmpty());
        QVERIFY(!host.find<QLabel>("output_title")->toolTip().isEmpty());
        host.dialogs.next_file = input;
        host.find<QPushButton>("browse_btn")->click();
        // The output format starts on "same", so a .mov input gives a .mov result.
        QTRY_VERIFY_WITH_TIMEOUT(out_path(host).endsWith(u"camera_QNo720p.mov"_s),
                                 ui_test::PROCESS_WAIT_MS);
        if (tick) {
            click_in_view(keep);
        }
        // Makes sure the mouse click landed, so that a missing location tag later cannot be due to
        // a click that went astray.
        QCOMPARE(keep->isChecked(), tick);
        host.find<QPushButton>("export_btn")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!host.page->busy(), 60000);
        const media::TagInfo tags = media::probe_tags(room_.path(u"camera_QNo720p.mov"_s));
        QVERIFY(tags.ok);
        QCOMPARE(tags.format.value(u"creation_time"_s), QString(media::camera::CREATION_TIME));
        QCOMPARE(tags.format.contains(u"com.apple.quicktime.location.iso6709"_s), tick);
    }

    // An HDR clip is tone-mapped unless kept; only H.265 on the processor, in a container with
    // colour tags, can keep it. The box says why it cannot, and remembers the choice for when it
    // can again; the card's frame line says what the clip becomes.
    void keep_hdr_follows_the_encoder_and_container() {
        // One page goes through four states in turn, each step building on the one before: not
        // possible with the first encoder, possible and ticked, blocked by the container, possible
        // again.
        Host host(u"en"_s);
        const QString clip = room_.path(u"phone_hlg.mp4"_s);
        QVERIFY(media::make_hdr_clip(clip, media::Hdr::Hlg));
        host.dialogs.next_file = clip;
        host.find<QPushButton>("browse_btn")->click();
        QTRY_VERIFY_WITH_TIMEOUT(host.find<QLabel>("out_frame")->isVisible(),
                                 ui_test::PROCESS_WAIT_MS);
        auto* keep = host.find<QCheckBox>("keep_hdr");
        auto* why = host.find<QLabel>("keep_hdr_note");
        // `pick` selects by the text shown, so the id is first looked up and turned into its
        // label. That keeps the steps below free of labels.
        const auto choose = [&](const char* box_name, const QString& id) {
            auto* box = host.find<QComboBox>(box_name);
            pick(box, box->itemText(box->findData(id)));
        };
        const QString to_sdr = u"Result frame: 480×270 · HDR → SDR for sharing"_s;
        QCOMPARE(host.status("out_frame"), to_sdr);
        QVERIFY(!keep->isEnabled());
        QVERIFY(!keep->isChecked());
        QVERIFY(why->isVisible());
        QCOMPARE(why->text(), u"Only with H.265 (CPU)."_s);

        choose("encoder", u"cpu_h265"_s);
        QVERIFY(keep->isEnabled());
        QVERIFY(!why->isVisible());
        click_in_view(keep);
        QVERIFY(keep->isChecked());
        QCOMPARE(host.status("out_frame"), u"Result frame: 480×270 · stays HDR"_s);

        // The encoder is still H.265 on the processor, so the reason shown must change from the
        // encoder to the container.
        choose("output_format", u"avi"_s);
        QVERIFY(!keep->isEnabled());
        QVERIFY(!keep->isChecked());
        QCOMPARE(why->text(), u"Only in MP4, MOV or MKV."_s);
        QCOMPARE(host.status("out_frame"), to_sdr);

        // Nobody clicks the box again here. That it comes back ticked shows that the tick lost
        // with AVI was only hidden and not forgotten.
        choose("output_format", u"mkv"_s);
        QVERIFY(keep->isEnabled());
        QVERIFY(keep->isChecked());
        QCOMPARE(host.status("out_frame"), u"Result frame: 480×270 · stays HDR"_s);
    }

    // Follows one real conversion on a Korean page from the file dialog to the finished file,
    // checking the page at each stage.
    void a_whole_export() {
        Host host;
        const QString input = clip(u"clip.mp4"_s, {160, 120, 1.0, 10, true, true});
        host.dialogs.next_file = input;
        host.find<QPushButton>("browse_btn")->click();
        QCOMPARE(host.dialogs.file_requests.size(), 1);
        QCOMPARE(host.dialogs.file_requests[0].title, u"비디오 선택"_s);
        QCOMPARE(host.dialogs.file_requests[0].filters.size(), 2);
        QCOMPARE(host.dialogs.file_requests[0].filters[1].patterns, u"*.*"_s);
        // Read straight after the click, without going back to the event loop, so the probe's
        // answer cannot have replaced this text yet.
        QCOMPARE(host.status("status"), u"길이 분석 중…"_s);
        QTRY_COMPARE_WITH_TIMEOUT(host.status("status"), u"파일 선택됨 · 길이 약 0:00:01"_s,
                                  ui_test::PROCESS_WAIT_MS);
        QCOMPARE(host.find<ui::PathLabel>("file_label")->path(), input);
        // The name is built from the choices: "o" stands there with the optimal goal and "720p"
        // comes from the resolution. After the two picks below it turns into "q480p".
        QCOMPARE(out_path(host), room_.path(u"clip_QNo720p.mp4"_s));
        pick(host.find<QComboBox>("resolution"), u"480p (854×480)"_s);
        pick(host.find<QComboBox>("goal"), host.i18n.goals()[1].second);
        // Let the small clip grow, as the resolution asks.
        click_in_view(host.find<QCheckBox>("never_enlarge"));

        host.find<QPushButton>("export_btn")->click();
        QCOMPARE(host.status("status"), u"인코딩 중…"_s);
        QVERIFY(host.page->busy());
        QTRY_VERIFY_WITH_TIMEOUT(!host.page->busy(), 60000);

        // A clip this small grows at 480p: the result is kept, and the box warns and names the
        // choice that would have helped.
        const QString sizes = engine::size_change_text(
            QFileInfo(input).size(), QFileInfo(room_.path(u"clip_QNq480p.mp4"_s)).size());
        // The expected text is worked out from the two files on disk, because the size the encoder
        // produces is not known beforehand.
        QCOMPARE(host.status("status"), u"완료 · "_s + sizes);
        // Compared with the bar's own maximum, so the test holds whatever range the bar uses.
        QCOMPARE(host.find<QProgressBar>("progress")->value(),
                 host.find<QProgressBar>("progress")->maximum());
        const QStringList log = log_lines(host.find<QPlainTextEdit>("log"));
        QVERIFY(log.contains(u"[완료] 인코딩 성공"_s));
        QVERIFY(log.first().startsWith(u"[시작] 입력: "_s));
        QCOMPARE(host.dialogs.boxes.size(), 1);
        QCOMPARE(host.dialogs.boxes[0].title, u"완료"_s);
        QCOMPARE(
            host.dialogs.boxes[0].text,
            u"변환이 완료되었습니다.\n저장된 파일: clip_QNq480p.mp4\n결과 파일이 원본보다 큽니다: "_s +
                sizes + u'\n' + host.i18n.t(u"larger_tip_enlarged"_s) + u' ' +
                host.i18n.t(u"result_kept"_s));
        QCOMPARE(host.dialogs.boxes[0].icon, ui::MessageIcon::Warning);
        QVERIFY(log.contains(u"[크기] "_s + sizes));
        const media::ProbeInfo info = media::probe(room_.path(u"clip_QNq480p.mp4"_s));
        QVERIFY(info.ok);
        QCOMPARE(info.video_codec, u"h264"_s);
        QCOMPARE(info.width, 854);
        // The card names the file just written; a new choice previews the next output, which
        // never overwrites it.
        QCOMPARE(out_path(host), room_.path(u"clip_QNq480p.mp4"_s));
        QVERIFY(all_enabled(host, true));
        QCOMPARE(host.find<QComboBox>("resolution")->currentData().toString(), u"480"_s);
        // 480p is already the current entry, so the test goes to 720p and back to make a real
        // change. The second change computes the name anew, finds the first result in its place
        // and adds " (1)".
        pick(host.find<QComboBox>("resolution"), u"720p (1280×720)"_s);
        pick(host.find<QComboBox>("resolution"), u"480p (854×480)"_s);
        QCOMPARE(out_path(host), room_.path(u"clip_QNq480p (1).mp4"_s));
    }

    // With "Never enlarge" (the default) the resolution bounds the picture's longer side; off,
    // it fixes the width, and the card says when that enlarges.
    void the_card_says_when_the_picture_grows_data() {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<bool>("never_enlarge");
        QTest::addColumn<QString>("frame");
        // 1280 × 528 / 720 is 938.67, and the height expected is the even number below it, 938.
        QTest::newRow("720p, enlarging")
            << u"four_by_three"_s << u"720"_s << false
            << u"Result frame: 1280×938 · the video will be enlarged from 720×528"_s;
        // 854 × 528 / 720 is 626.27, which gives 626.
        QTest::newRow("480p, enlarging")
            << u"four_by_three"_s << u"480"_s << false
            << u"Result frame: 854×626 · the video will be enlarged from 720×528"_s;
        QTest::newRow("original") << u"four_by_three"_s << u"original"_s << false
                                  << u"Result frame: 720×528"_s;
        // The longer side, 720, is already under 1280, so the picture stays as it is and the line
        // has no remark about enlarging.
        QTest::newRow("720p, never enlarging a smaller clip")
            << u"four_by_three"_s << u"720"_s << true << u"Result frame: 720×528"_s;
        QTest::newRow("480p, never enlarging: the width bounds")
            << u"four_by_three"_s << u"480"_s << true << u"Result frame: 720×528"_s;
        // The longer side here is the height: 960 comes down to 854, and the width follows as 540
        // × 854 / 960 = 480.4, so 480.
        QTest::newRow("a phone's portrait clip at 480p: its height bounded")
            << u"portrait"_s << u"480"_s << true << u"Result frame: 480×854"_s;
        // Now the width is fixed at 854 although the clip stands upright, and the height follows
        // as 960 × 854 / 540 = 1518.2, so 1518.
        QTest::newRow("a phone's portrait clip at 480p, enlarging")
            << u"portrait"_s << u"480"_s << false
            << u"Result frame: 854×1518 · the video will be enlarged from 540×960"_s;
    }
    // Only the card's text is checked; nothing is exported.
    void the_card_says_when_the_picture_grows() {
        QFETCH(QString, clip);
        QFETCH(QString, resolution);
        QFETCH(bool, never_enlarge);
        QFETCH(QString, frame);
        Host host(u"en"_s);
        // The row's clip name selects one of two shapes, 540×960 for "portrait" and 720×528 for
        // anything else. The fetched variable hides the method of the same name, which is why the
        // call below needs `this->`.
        const bool portrait = clip == u"portrait"_s;
        host.dialogs.next_file = this->clip(
            clip + u".mp4"_s, {portrait ? 540 : 720, portrait ? 960 : 528, 0.5, 10, true, false});
        host.find<QPushButton>("browse_btn")->click();
        QTRY_VERIFY_WITH_TIMEOUT(host.find<QLabel>("out_frame")->isVisible(),
                                 ui_test::PROCESS_WAIT_MS);
        auto* never = host.find<QCheckBox>("never_enlarge");
        QVERIFY(never->isChecked());
        // The box is ticked on a new page, so only the rows that allow enlarging have to click it.
        if (!never_enlarge) {
            click_in_view(never);
            QVERIFY(!never->isChecked());
        }
        auto* box = host.find<QComboBox>("resolution");
        // The page starts on 720, so the 720 rows leave the box alone.
        if (box->currentData().toString() != resolution) {
            pick(box, box->itemText(box->findData(resolution)));
        }
        QCOMPARE(host.status("out_frame"), frame);
    }

    void failures_show_the_fixed_message_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("damaged") << u"damaged"_s;
        QTest::newRow("sound only") << u"sound"_s;
    }
    // Takes a cut-off file and a file with sound but no picture through a real export. Both must
    // end in the same way: one box with a fixed text, the bar back at 0 and the controls usable
    // again.
    void failures_show_the_fixed_message() {
        QFETCH(QString, kind);
        Host host(u"en"_s);
        QString input;
        if (kind == "damaged"_L1) {
            input = room_.path(u"broken.mp4"_s);
            QVERIFY(media::make_truncated_clip(input, room_.folder()));
        } else {
            input = clip(u"voice.m4a"_s, {160, 120, 1.0, 10, false, true});
        }
        host.dialogs.next_file = input;
        host.find<QPushButton>("browse_btn")->click();
        // Clicked without waiting for the probe, so the export has to cope with a file whose
        // length is not known yet.
        host.find<QPushButton>("export_btn")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!host.page->busy(), 60000);

        QCOMPARE(host.status("status"), u"Failed"_s);
        QCOMPARE(host.find<QProgressBar>("progress")->value(), 0);
        QCOMPARE(host.dialogs.boxes.size(), 1);
        const FakeDialogs::Box box = host.dialogs.boxes[0];
        QCOMPARE(box.title, u"Failed"_s);
        QCOMPARE(box.icon, ui::MessageIcon::Cancel);
        // Either text will do for either row; the test does not tie a kind of damage to a message.
        QVERIFY2(box.text.startsWith(u"This file could not be read"_s) ||
                     box.text.startsWith(u"This video format is not supported"_s),
                 qPrintable(box.text));
        // The user's folder must not turn up in the box. Technical detail belongs in the log,
        // which is checked next.
        QVERIFY(!box.text.contains(room_.folder()));
        const QString log = host.find<QPlainTextEdit>("log")->toPlainText();
        QVERIFY2(log.contains(u"[check failed]"_s) || log.contains(u"[ffmpeg] exit code"_s),
                 qPrintable(log));
        QVERIFY(all_enabled(host, true));
    }

    // Covers the two refusals that come before a job exists: nothing chosen, and a chosen file
    // that was deleted before the export. The boxes are counted without waiting, so both refusals
    // must happen within the click itself.
    void no_file_or_a_vanished_file() {
        Host host;
        host.find<QPushButton>("export_btn")->click();
        QCOMPARE(host.dialogs.boxes.size(), 1);
        QCOMPARE(host.dialogs.boxes[0].title, u"알림"_s);
        QCOMPARE(host.dialogs.boxes[0].text, u"먼저 변환할 파일을 선택해 주세요."_s);
        QCOMPARE(host.dialogs.boxes[0].icon, ui::MessageIcon::Info);

        const QString input = clip(u"gone.mp4"_s);
        host.dialogs.next_file = input;
        host.find<QPushButton>("browse_btn")->click();
        QVERIFY(QFile::remove(input));
        host.find<QPushButton>("export_btn")->click();
        QCOMPARE(host.dialogs.boxes.size(), 2);
        QCOMPARE(host.dialogs.boxes[1].icon, ui::MessageIcon::Info);
        QVERIFY(!host.page->busy());
        // Asks the engine as well as the page, so a job that had started without the page showing
        // it would be noticed.
        QCOMPARE(engine::running_job_count(), 0);
    }

    // `entry` is a position in the box, so these rows depend on the order of the entries.
    // Resolution, goal and format show in the file name, and "original" drops the size from it;
    // encoder and audio leave the name as it was.
    void options_and_the_preview_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("file_name");
        QTest::newRow("resolution") << u"resolution"_s << 2 << u"clip_QNo1080p.mp4"_s;
        QTest::newRow("original") << u"resolution"_s << 3 << u"clip_QNo.mp4"_s;
        QTest::newRow("goal") << u"goal"_s << 1 << u"clip_QNq720p.mp4"_s;
        QTest::newRow("output_format") << u"output_format"_s << 3 << u"clip_QNo720p.mkv"_s;
        QTest::newRow("encoder") << u"encoder"_s << 1 << u"clip_QNo720p.mp4"_s;
        QTest::newRow("audio") << u"audio"_s << 3 << u"clip_QNo720p.mp4"_s;
    }
    void options_and_the_preview() {
        QFETCH(QString, box);
        QFETCH(int, entry);
        QFETCH(QString, file_name);
        Host host;
        host.dialogs.next_file = clip(u"clip.mp4"_s);
        host.find<QPushButton>("browse_btn")->click();
        // The box's name comes from the row as a QString, so the page is searched directly.
        auto* combo = host.page->findChild<QComboBox*>(box);
        pick(combo, combo->itemText(entry));
        QCOMPARE(out_path(host), room_.path(file_name));
        // A language switch keeps the choice and computes the preview again.
        host.i18n.change_language(u"en"_s);
        // The new language has to be set first; this call then makes the page take over its texts.
        // The position is compared instead of the label, as labels may differ between languages.
        host.page->apply_language();
        QCOMPARE(combo->currentIndex(), entry);
        QCOMPARE(out_path(host), room_.path(file_name));
        QCOMPARE(host.find<ui::PathLabel>("file_label")->path(), room_.path(u"clip.mp4"_s));
    }

    // The slow fake keeps the job alive long enough to look at the page in the middle of it.
    void busy_state_and_a_language_switch_during_a_job() {
        const QString fake = fake_tools::fake_ffmpeg(room_.path(u"tools"_s), SLOW_FFMPEG);
        const EnvGuard override_guard("QUARNEL_FFMPEG", fake.toUtf8());
        Host host;
        host.dialogs.next_file = clip(u"clip.mp4"_s);
        host.find<QPushButton>("browse_btn")->click();
        host.find<QPushButton>("export_btn")->click();
        QVERIFY(host.page->busy());
        QVERIFY(all_enabled(host, false));
        // Waiting for a line of the tool's own output proves that the process is running and that
        // its output reaches the page before the checks go on.
        QTRY_VERIFY_WITH_TIMEOUT(log_lines(host.find<QPlainTextEdit>("log")).contains(u"frame 3"_s),
                                 ui_test::PROCESS_WAIT_MS);

        host.find<QPushButton>("export_btn")->click(); // disabled: nothing happens
        QCOMPARE(engine::running_job_count(), 1);
        host.i18n.change_language(u"en"_s);
        host.page->apply_language();
        QCOMPARE(host.status("status"), u"인코딩 중…"_s);
        // The button changes language at once, while the status line above still has the words of
        // the running job.
        QCOMPARE(host.find<QPushButton>("export_btn")->text(), u"Export"_s);
        // The job keeps the language it started in until it ends, pump after pump.
        QTest::qWait(PUMP_RUNS_MS);
        QCOMPARE(host.status("status"), u"인코딩 중…"_s);

        host.page->stop_job(false);
        QTRY_VERIFY_WITH_TIMEOUT(!host.page->busy(), 10000);
        // The stop is reported in English, the language chosen during the job, whereas the status
        // had stayed Korean until then.
        QCOMPARE(host.status("status"), u"Stopped"_s);
        // The user asked for the stop, so no box announces it, and no half-written result may stay
        // behind.
        QVERIFY(host.dialogs.boxes.isEmpty());
        QVERIFY(!QFile::exists(room_.path(u"clip_QNo720p.mp4"_s)));
        QVERIFY(all_enabled(host, true));
    }

    void only_the_chosen_files_probe_speaks() {
        // ffprobe answers slowly for a.mp4 and at once for b.mp4.
        const QString tools = fake_tool_folder(
            room_.path(u"tools"_s),
            u"case \"$last\" in *a.mp4) sleep 1; echo '{\"format\":{\"duration\":\"100\"}}';; "
            u"*) echo '{\"format\":{\"duration\":\"7.5\"}}';; esac\n"_s);
        const EnvGuard override_guard("QUARNEL_FFMPEG", tools.toUtf8());
        Host host;
        host.dialogs.next_file = clip(u"a.mp4"_s);
        host.find<QPushButton>("browse_btn")->click();
        // The second file is chosen while the probe of the first is still sleeping, so two probes
        // overlap. An answer from the first would be easy to see: 100 s would read 0:01:40 instead
        // of 0:00:07.
        host.dialogs.next_file = clip(u"b.mp4"_s);
        host.find<QPushButton>("browse_btn")->click();
        QTRY_COMPARE_WITH_TIMEOUT(host.status("status"), u"파일 선택됨 · 길이 약 0:00:07"_s,
                                  ui_test::PROCESS_WAIT_MS);
        // Once a.mp4's probe has ended too, nothing of it reaches the page.
        QTRY_COMPARE_WITH_TIMEOUT(queue::running_probe_count(), 0, ui_test::PROCESS_WAIT_MS);
        // A probe that has ended may still have an answer waiting to be handed over, so the pump
        // gets time to run before the status is read again.
        QTest::qWait(PUMP_RUNS_MS);
        QCOMPARE(host.status("status"), u"파일 선택됨 · 길이 약 0:00:07"_s);
    }

    // The probe answers after 1 s and the job would sleep for 30 s, so the answer surely arrives
    // in the middle of the job.
    void a_late_probe_does_not_replace_the_job_status() {
        const QString tools = fake_tool_folder(room_.path(u"tools"_s), u"sleep 1\necho 42\n"_s,
                                               u"#!/bin/sh\nsleep 30\nexit 1\n"_s);
        const EnvGuard override_guard("QUARNEL_FFMPEG", tools.toUtf8());
        Host host;
        host.dialogs.next_file = clip(u"clip.mp4"_s);
        host.find<QPushButton>("browse_btn")->click();
        host.find<QPushButton>("export_btn")->click();
        QVERIFY(host.page->busy());
        QTRY_COMPARE_WITH_TIMEOUT(queue::running_probe_count(), 0, ui_test::PROCESS_WAIT_MS);
        QTest::qWait(PUMP_RUNS_MS);
        QVERIFY(host.page->busy());
        QCOMPARE(host.status("status"), u"인코딩 중…"_s);
        host.page->stop_job(true);
        // The limit of 10 s is well below the job's 30 s sleep, so passing means that the stop
        // ended it and not the script itself.
        QTRY_VERIFY_WITH_TIMEOUT(!host.page->busy(), 10000);
        QCOMPARE(host.status("status"), u"중지됨"_s);
    }

    // The reverse order: here the job is over first, and the late length must not cover the
    // failure. Only the query for the duration is slow; other probe calls print 0 at once.
    void a_probe_slower_than_the_job_leaves_the_job_status() {
        // The job fails at once; the probe of the same file answers a second later.
        const QString tools = fake_tool_folder(room_.path(u"tools"_s),
                                               u"case \"$*\" in *format=duration*) sleep 1; "
                                               u"echo 42;; *) echo 0;; esac\n"_s,
                                               u"#!/bin/sh\nexit 1\n"_s);
        const EnvGuard override_guard("QUARNEL_FFMPEG", tools.toUtf8());
        Host host;
        host.dialogs.next_file = clip(u"clip.mp4"_s);
        host.find<QPushButton>("browse_btn")->click();
        host.find<QPushButton>("export_btn")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!host.page->busy(), 10000);
        QCOMPARE(host.status("status"), u"실패"_s);
        QTRY_COMPARE_WITH_TIMEOUT(queue::running_probe_count(), 0, ui_test::PROCESS_WAIT_MS);
        // Without this pause the status might be read before the late answer had its chance to
        // spoil it.
        QTest::qWait(PUMP_RUNS_MS);
        QCOMPARE(host.status("status"), u"실패"_s);
    }

    void probed_lengths_data() {
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("status");
        // 3725.9 s is 1 h (3600), 2 min (120) and 5.9 s; the fraction is dropped, not rounded,
        // which gives 1:02:05.
        QTest::newRow("3725.9 s") << u"3725.9"_s << u"File selected · approx. 1:02:05"_s;
        QTest::newRow("60 s") << u"60"_s << u"File selected · approx. 0:01:00"_s;
        // From here on the value is no usable length, and the page leaves the length out instead
        // of showing an error.
        QTest::newRow("zero") << u"0"_s << u"File selected"_s;
        QTest::newRow("negative") << u"-5"_s << u"File selected"_s;
        QTest::newRow("not a number") << u"N/A"_s << u"File selected"_s;
        QTest::newRow("nan") << u"nan"_s << u"File selected"_s;
        // This one is a valid positive number, so only an upper limit on the length can turn it
        // away.
        QTest::newRow("absurd") << u"1e12"_s << u"File selected"_s;
    }
    void probed_lengths() {
        QFETCH(QString, printed);
        QFETCH(QString, status);
        // The value stands in quotes inside the JSON, so even "N/A" and "nan" make well-formed
        // output and it is the number itself that gets judged.
        const QString tools = fake_tool_folder(
            room_.path(u"tools"_s), u"echo '{\"format\":{\"duration\":\"%1\"}}'\n"_s.arg(printed));
        const EnvGuard override_guard("QUARNEL_FFMPEG", tools.toUtf8());
        Host host(u"en"_s);
        host.dialogs.next_file = clip(u"clip.mp4"_s);
        host.find<QPushButton>("browse_btn")->click();
        QTRY_COMPARE_WITH_TIMEOUT(host.status("status"), status, ui_test::PROCESS_WAIT_MS);
    }

    // The name has 204 characters, within the 255 that common file systems allow for one name but
    // far too long to show in full.
    void a_long_name_never_widens_the_page() {
        Host host;
        const QString name = QString(200, u'x') + u".mp4"_s;
        host.dialogs.next_file = clip(name);
        // Measured before the file is chosen, as the value to compare with afterwards.
        const int width_before = host.holder.sizeHint().width();
        host.find<QPushButton>("browse_btn")->click();
        auto* label = host.find<ui::PathLabel>("file_label");
        // The tooltip keeps the whole path, since the label's own text is cut with an ellipsis.
        QCOMPARE(label->toolTip(), room_.path(name));
        QVERIFY(label->text().contains(u"…"_s));
        QVERIFY(host.page->minimumSizeHint().width() < 600);
        QCOMPARE(host.holder.sizeHint().width(), width_before);
    }
};

// The class has Q_OBJECT in a .cpp file, so its moc output must be included here, after the class
// is defined; without it the meta-object code would be missing at link time.
QUARNEL_UI_TEST_MAIN(TestMp4Tab, 1920, 1080)

#include "test_mp4_tab.moc"
