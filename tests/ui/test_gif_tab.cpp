#include "ui/pages/gif_tab.h"

#include "engine/job_thread.h"
#include "ui/widgets/path_label.h"

#include "clean_room.h"
#include "page_harness.h"
#include "support/env_guard.h"
#include "ui_test_main.h"

#include <QLineEdit>
#include <QLocale>
#include <QSlider>

#include <clocale>
#include <limits>

using namespace Qt::StringLiterals;
using namespace quarnel;
using Host = PageHost<ui::GifTab>;

namespace {

bool controls_enabled(const Host& host, bool enabled) {
    for (const char* name : {"gif_width", "gif_colors", "gif_goal", "gif_fps", "start_sec",
                             "duration_sec", "export_btn", "browse_btn"}) {
        if (host.find<QWidget>(name)->isEnabled() != enabled) {
            return false;
        }
    }
    return true;
}

QString out_path(const Host& host) {
    return host.find<ui::PathLabel>("out_label")->path();
}

} // namespace

class TestGifTab : public QObject {
    Q_OBJECT

private:
    CleanRoom room_;

    QString clip(const QString& name, double seconds = 2.0) {
        const QString path = room_.path(name);
        if (!QFile::exists(path)) {
            media::make_clip(path, {160, 120, seconds, 10, true, true});
        }
        return path;
    }

private Q_SLOTS:
    void init() { room_.enter(); }
    void cleanup() { LEAVE_CLEAN_ROOM(room_); }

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
        host.dialogs.next_file = input;
        host.find<QPushButton>("browse_btn")->click();
        QCOMPARE(host.dialogs.file_requests[0].title, u"동영상 선택"_s);
        QCOMPARE(host.status("status"), u"준비됨"_s); // no probe on this page
        const QString output = room_.path(u"clip_QNo480.gif"_s);
        QCOMPARE(out_path(host), output);

        host.find<QSlider>("gif_fps")->setValue(8);
        host.find<QLineEdit>("start_sec")->setText(u" 0,5 "_s);
        host.find<QLineEdit>("duration_sec")->setText(u"1"_s);
        host.find<QPushButton>("export_btn")->click();
        QVERIFY(host.page->busy());
        QVERIFY(controls_enabled(host, false));
        QCOMPARE(host.status("status"), u"인코딩 중…"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!host.page->busy(), 60000);

        QVERIFY(host.status("status").startsWith(u"완료 · "_s));
        QCOMPARE(host.dialogs.boxes.size(), 1);
        QCOMPARE(host.dialogs.boxes[0].icon, ui::MessageIcon::Check);
        const QStringList log = log_lines(host.find<QPlainTextEdit>("log"));
        QVERIFY(log.contains(u"[설정] 목표=최적(빠르고 작게) · 가로=480px · fps=8 · 색=256"_s));
        QVERIFY(log.contains(u"[설정] 시작=0.5s"_s));
        QVERIFY(log.contains(u"[설정] 길이=1.0s"_s));
        const media::ProbeInfo info = media::probe(output, true);
        QVERIFY(info.ok);
        QCOMPARE(info.video_codec, u"gif"_s);
        QCOMPARE(info.width, 480);
        QCOMPARE(info.frames, 8);
        // The preview still names the file just written.
        QCOMPARE(out_path(host), output);
        QVERIFY(controls_enabled(host, true));
        // Choosing a file afterwards leaves the status alone.
        const QString done_text = host.status("status");
        host.find<QPushButton>("browse_btn")->click();
        QCOMPARE(host.status("status"), done_text);
        QCOMPARE(out_path(host), room_.path(u"clip_QNo480 (1).gif"_s));
    }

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
        if (auto* combo = host.page->findChild<QComboBox*>(control)) {
            pick(combo, combo->itemText(1 - qMin(1, combo->currentIndex())));
        } else {
            host.find<QSlider>("gif_fps")->setValue(25);
        }
        QCOMPARE(out_path(host), room_.path(file_name));
    }

    void entries_are_read_the_same_under_every_locale_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << u"1,5"_s << 1.5;
        QTest::newRow("spaces") << u"  2.25 "_s << 2.25;
        QTest::newRow("negative") << u"-3"_s << 0.0;
        QTest::newRow("letters") << u"abc"_s << 7.0;
        QTest::newRow("empty") << QString() << 7.0;
        QTest::newRow("two points") << u"1,000.5"_s << 7.0;
        QTest::newRow("exponent") << u"1e2"_s << 100.0;
        QTest::newRow("leading point") << u".5"_s << 0.5;
        QTest::newRow("trailing point") << u"5."_s << 5.0;
        QTest::newRow("plus") << u"+2"_s << 2.0;
        QTest::newRow("lone point") << u"."_s << 7.0;
        QTest::newRow("inf") << u"inf"_s << 7.0;
        QTest::newRow("nan") << u"nan"_s << 7.0;
        QTest::newRow("overflow") << u"1e999"_s << 7.0;
        QTest::newRow("hex") << u"0x10"_s << 7.0;
        QTest::newRow("thousands") << u"1 000"_s << 7.0;
    }
    void entries_are_read_the_same_under_every_locale() {
        QFETCH(QString, text);
        QFETCH(double, value);
        for (const char* name : {"C", "de_DE", "ko_KR"}) {
            QLocale::setDefault(QLocale(QLatin1String(name)));
            std::setlocale(LC_ALL, (QByteArray(name) + ".UTF-8").constData());
            QCOMPARE(ui::detail::parse_float(text, 7.0), value);
        }
        QLocale::setDefault(QLocale::c());
        std::setlocale(LC_ALL, "C");
    }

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
        QVERIFY(host.dialogs.boxes[1].text.startsWith(u"This video format is not supported"_s));
        QVERIFY(!QFile::exists(room_.path(u"clip_QNo480.gif"_s)));
    }
};

QUARNEL_UI_TEST_MAIN(TestGifTab, 1920, 1080)

#include "test_gif_tab.moc"
