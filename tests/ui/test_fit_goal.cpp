#include "ui/pages/gif_tab.h"
#include "ui/pages/mp4_tab.h"

#include "engine/media/size_limit.h"
#include "ui/widgets/path_label.h"

#include "clean_room.h"
#include "page_harness.h"
#include "ui_test_main.h"

#include <type_traits>

#include <QLineEdit>

using namespace Qt::StringLiterals;
using namespace quarnel;

namespace {

template <typename Page> QString fit_label(const PageHost<Page>& host);
template <> QString fit_label(const PageHost<ui::Mp4Tab>& host) {
    return host.i18n.goals().last().second;
}
template <> QString fit_label(const PageHost<ui::GifTab>& host) {
    return host.i18n.gif_goals().last().second;
}

template <typename Page> const char* goal_box() {
    return std::is_same_v<Page, ui::Mp4Tab> ? "goal" : "gif_goal";
}

// Types into the size entry as a user does: everything selected, then the new text.
void type_size(QComboBox* box, const QString& text) {
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(box->lineEdit(), text);
}

QString out_name(const QString& path) {
    return QFileInfo(path).fileName();
}

} // namespace

class TestFitGoal : public QObject {
    Q_OBJECT

private:
    CleanRoom room_;

    // The size entry comes with the goal, names the output, refuses text that is no size, and
    // goes with the goal, its text then counting for nothing.
    template <typename Page> void size_entry_follows_the_goal(const QString& name_with_limit) {
        PageHost<Page> host;
        host.holder.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host.holder));
        const QString input = room_.path(u"clip.mp4"_s);
        media::make_clip(input);
        host.page->choose_file(input);
        auto* size = host.template find<QComboBox>("size_limit");
        QVERIFY(size != nullptr);
        QVERIFY(!size->isVisible());

        pick(host.template find<QComboBox>(goal_box<Page>()), fit_label(host));
        QVERIFY(size->isVisible());
        QCOMPARE(size->count(), 5);
        QCOMPARE(size->itemText(0), u"8 MB"_s);
        auto* out_label = host.template find<ui::PathLabel>("out_label");
        type_size(size, u"2,5 mb"_s);
        QCOMPARE(out_name(out_label->path()), name_with_limit);
        // Text that is no size, or one below the smallest limit, names no result: never one of
        // a limit the user did not type.
        for (const QString& bad : {u"5 XB"_s, u"50KB"_s, u""_s}) {
            type_size(size, bad);
            QVERIFY2(out_label->path().isEmpty(), qPrintable(bad + u": "_s + out_label->path()));
            QCOMPARE(out_label->text(), host.i18n.t(u"preview_needs_limit"_s));
        }
        type_size(size, u"2,5 mb"_s);
        QCOMPARE(out_name(out_label->path()), name_with_limit);

        type_size(size, u"ten"_s);
        host.template find<QPushButton>("export_btn")->click();
        QVERIFY(!host.page->busy());
        QCOMPARE(host.status("status"), host.i18n.t(u"size_limit_unreadable"_s));
        QVERIFY(size->property("problem").toBool());
        QVERIFY(size->hasFocus());

        pick(host.template find<QComboBox>(goal_box<Page>()),
             host.template find<QComboBox>(goal_box<Page>())->itemText(0));
        QVERIFY(!size->isVisible());
        host.template find<QPushButton>("export_btn")->click();
        QVERIFY(host.page->busy());
        QTRY_VERIFY_WITH_TIMEOUT(!host.page->busy(), ui_test::PROCESS_WAIT_MS);
    }

private Q_SLOTS:
    void init() { room_.enter(); }
    void cleanup() { LEAVE_CLEAN_ROOM(room_); }

    void the_size_entry_follows_the_goal_on_the_video_page() {
        size_entry_follows_the_goal<ui::Mp4Tab>(u"clip_QNf2.5MB.mp4"_s);
    }

    void the_size_entry_follows_the_goal_on_the_gif_page() {
        size_entry_follows_the_goal<ui::GifTab>(u"clip_QNf2.5MB.gif"_s);
    }

    // A whole fit from the page: the status line names the pass, the box the result against
    // the limit, and the result is under it.
    void a_fit_from_the_video_page() {
        PageHost<ui::Mp4Tab> host;
        const QString input = room_.path(u"grain.mp4"_s);
        QVERIFY(media::make_grain_clip(input, 480, 270, 3.0));
        host.page->choose_file(input);
        pick(host.find<QComboBox>("goal"), fit_label(host));
        type_size(host.find<QComboBox>("size_limit"), u"400 KB"_s);
        QTest::keyClick(host.find<QComboBox>("size_limit"), Qt::Key_Tab);
        QTRY_VERIFY_WITH_TIMEOUT(host.status("status").startsWith(u"파일 선택됨"_s),
                                 ui_test::PROCESS_WAIT_MS);

        host.find<QPushButton>("export_btn")->click();
        QVERIFY(host.page->busy());
        QTRY_VERIFY_WITH_TIMEOUT(host.status("status").startsWith(u"패스 "_s),
                                 ui_test::PROCESS_WAIT_MS);
        QTRY_VERIFY_WITH_TIMEOUT(!host.page->busy(), 120000);

        const QString output = room_.path(u"grain_QNf400KB.mp4"_s);
        const qint64 size = QFileInfo(output).size();
        QVERIFY2(size > 0 && size <= 400'000, qPrintable(QString::number(size)));
        const engine::SizeBesideLimit shown = engine::size_beside_limit(size, 400'000);
        const QString against = shown.size + u" (제한 "_s + shown.limit + u')';
        QCOMPARE(host.status("status"), u"완료 · "_s + against);
        QCOMPARE(host.dialogs.boxes.size(), 1);
        QVERIFY2(host.dialogs.boxes[0].text.contains(u"\n"_s + against),
                 qPrintable(host.dialogs.boxes[0].text));
    }

    // A GIF fit picks a narrower picture than the width chosen: the card then shows the frame
    // the file has, not the one the options would have made.
    void a_gif_fit_shows_the_frame_it_made() {
        PageHost<ui::GifTab> host(u"en"_s);
        const QString input = room_.path(u"grain.mp4"_s);
        QVERIFY(media::make_grain_clip(input, 480, 352, 2.0));
        host.page->choose_file(input);
        auto* frame = host.find<QLabel>("out_frame");
        QTRY_COMPARE_WITH_TIMEOUT(frame->text(), u"Result frame: 480×352"_s,
                                  ui_test::PROCESS_WAIT_MS);
        pick(host.find<QComboBox>("gif_goal"), fit_label(host));
        type_size(host.find<QComboBox>("size_limit"), u"250 KB"_s);
        QTest::keyClick(host.find<QComboBox>("size_limit"), Qt::Key_Tab);

        host.find<QPushButton>("export_btn")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!host.page->busy(), 120000);
        const media::ProbeInfo made = media::probe(room_.path(u"grain_QNf250KB.gif"_s));
        QVERIFY2(made.ok, qPrintable(host.dialogs.boxes.value(0).text));
        QVERIFY2(made.width < 480, qPrintable(QString::number(made.width)));
        QCOMPARE(frame->text(), u"Result frame: %1×%2"_s.arg(made.width).arg(made.height));
    }
};

QUARNEL_UI_TEST_MAIN(TestFitGoal, 1920, 1080)
#include "test_fit_goal.moc"
