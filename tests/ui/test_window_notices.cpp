// Word from the desktop when a job or a list ends out of the user's sight: the real window, a
// real job (or a fake ffmpeg that fails), and a notification service of the test's own on a
// private bus, which records what it is given and clicks as a user would.

#include "engine/text/size_text.h"
#include "ui/desktop/window_notices.h"
#include "ui/pages/mp4_tab.h"
#include "ui/window/main_app.h"

#include "clean_room.h"
#include "page_harness.h"
#include "support/bus/fake_notifications.h"
#include "support/bus/private_bus.h"
#include "support/env_guard.h"
#include "ui_test_main.h"

#include <QFileInfo>
#include <QUuid>

#include <memory>

using namespace Qt::StringLiterals;
using namespace quarnel;

namespace {

// Long enough for a notice that should not come to have come.
constexpr int NO_NOTICE_WAIT_MS = 500;

// Where the user looks while the job runs.
enum class Sight { Elsewhere, Minimised, AtTheWindow };

qint64 size_of(const QString& path) {
    return QFileInfo(path).size();
}

} // namespace

Q_DECLARE_METATYPE(Sight)
Q_DECLARE_METATYPE(FakeNotifications::Order)

class TestWindowNotices : public QObject {
    Q_OBJECT

private:
    CleanRoom room_;
    std::unique_ptr<PrivateBus> bus_;
    std::optional<EnvGuard> bus_address_;
    // Another window of the program's desktop, which takes the focus from the main window.
    std::unique_ptr<QWidget> elsewhere_;

    // The clips of a run, made in the room.
    QStringList clips(int count) {
        QStringList made;
        for (int i = 0; i < count; ++i) {
            made << room_.path(count == 1 ? u"clip.mp4"_s : u"clip%1.mp4"_s.arg(i + 1));
            if (!media::make_clip(made.last())) {
                return {};
            }
        }
        return made;
    }

    void look(ui::MainApp& w, Sight sight) {
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        if (sight == Sight::Elsewhere) {
            elsewhere_ = std::make_unique<QWidget>();
            elsewhere_->show();
            elsewhere_->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(elsewhere_.get()));
            QVERIFY(!w.isActiveWindow());
        } else if (sight == Sight::Minimised) {
            w.showMinimized();
            QTRY_VERIFY(w.isMinimized());
        }
    }

    // Converts the files on the video page as the user does, and waits for the run's end.
    static void run_video_page(ui::MainApp& w, FakeDialogs& dialogs, const QStringList& files) {
        auto* page = w.page<ui::Mp4Tab>();
        dialogs.next_files = files;
        page->findChild<QPushButton*>(u"browse_btn"_s)->click();
        page->findChild<QPushButton*>(u"export_btn"_s)->click();
        QVERIFY(page->busy());
        QTRY_VERIFY_WITH_TIMEOUT(!page->busy(), ui_test::PROCESS_WAIT_MS);
    }

private Q_SLOTS:
    void initTestCase() {
        if (PrivateBus::daemon_program().isEmpty()) {
            QSKIP("dbus-daemon is not installed (scripts/ensure-deps installs it)");
        }
    }

    void init() {
        room_.enter();
        bus_ = std::make_unique<PrivateBus>();
        QVERIFY2(!bus_->address().isEmpty(), qPrintable(bus_->error()));
        bus_address_.emplace("DBUS_SESSION_BUS_ADDRESS", bus_->address().toUtf8());
    }

    void cleanup() {
        elsewhere_.reset();
        bus_address_.reset();
        bus_.reset(); // the daemon is the test's child: gone before the room counts children
        LEAVE_CLEAN_ROOM(room_);
    }

    // A run that ends out of sight is told once, in the run's language, with the texts of the
    // result box and of the list's summary.
    void a_run_out_of_sight_is_told_once_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("files");
        QTest::addColumn<Sight>("sight");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("body"); // {sizes}: the run's sizes before and after
        QTest::newRow("one file, Korean") << u"ko"_s << 1 << Sight::Elsewhere
                                          << u"완료 \u00B7 clip_QNo720p.mp4"_s << u"{sizes}"_s;
        QTest::newRow("one file, English, minimised")
            << u"en"_s << 1 << Sight::Minimised << u"Done \u00B7 clip_QNo720p.mp4"_s
            << u"{sizes}"_s;
        QTest::newRow("a list, Korean")
            << u"ko"_s << 2 << Sight::Elsewhere << u"목록 변환 완료"_s
            << u"완료 2개 \u00B7 실패 0개 \u00B7 중지 0개\n합계: {sizes}"_s;
        QTest::newRow("a list, English")
            << u"en"_s << 2 << Sight::Elsewhere << u"List finished"_s
            << u"2 done \u00B7 0 failed \u00B7 0 stopped\nIn total: {sizes}"_s;
    }
    void a_run_out_of_sight_is_told_once() {
        QFETCH(QString, lang);
        QFETCH(int, files);
        QFETCH(Sight, sight);
        QFETCH(QString, summary);
        QFETCH(QString, body);
        FakeNotifications service(bus_->address());
        QVERIFY(service.serving());
        const QStringList inputs = clips(files);
        QVERIFY(!inputs.isEmpty());
        auto dialogs = std::make_shared<FakeDialogs>();
        ui::MainApp w(dialogs);
        w.i18n().change_language(lang);
        look(w, sight);

        run_video_page(w, *dialogs, inputs);
        QTRY_COMPARE_WITH_TIMEOUT(service.notices().size(), 1, ui_test::PROCESS_WAIT_MS);
        QTest::qWait(NO_NOTICE_WAIT_MS);
        QCOMPARE(service.notices().size(), 1);

        qint64 before = 0;
        qint64 after = 0;
        for (const QString& input : inputs) {
            before += size_of(input);
            after += size_of(QString(input).replace(u".mp4"_s, u"_QNo720p.mp4"_s));
        }
        const FakeNotifications::Notice notice = service.notices().constFirst();
        QCOMPARE(notice.summary, summary);
        QCOMPARE(
            notice.body,
            body.replace(u"{sizes}"_s, engine::size_change_text(before, after)).toHtmlEscaped());
        QCOMPARE(notice.actions,
                 (QStringList{u"default"_s, lang == u"ko"_s ? u"창 보기"_s : u"Show window"_s}));
        // The page's own box is there all the same, for when the user comes back.
        QCOMPARE(dialogs->boxes.size(), 1);
    }

    // A failure is told by the message's first line, the one the box starts with.
    void a_failure_out_of_sight_is_told() {
        FakeNotifications service(bus_->address());
        const QString fake = fake_tools::fake_ffmpeg(room_.path(u"tools"_s),
                                                     u"echo 'Conversion failed!' >&2\nexit 1\n"_s);
        const EnvGuard ffmpeg("QUARNEL_FFMPEG", fake.toUtf8());
        const QString input = room_.path(u"clip.mp4"_s);
        QVERIFY(media::make_clip(input));
        auto dialogs = std::make_shared<FakeDialogs>();
        ui::MainApp w(dialogs);
        w.i18n().change_language(u"en"_s);
        look(w, Sight::Elsewhere);

        run_video_page(w, *dialogs, {input});
        QTRY_COMPARE_WITH_TIMEOUT(service.notices().size(), 1, ui_test::PROCESS_WAIT_MS);
        QCOMPARE(dialogs->boxes.size(), 1);
        const FakeNotifications::Notice notice = service.notices().constFirst();
        QCOMPARE(notice.summary, u"Failed \u00B7 clip.mp4"_s);
        QVERIFY(!notice.body.isEmpty());
        QCOMPARE(notice.body,
                 dialogs->boxes.constFirst().text.section(u'\n', 0, 0).toHtmlEscaped());
    }

    // While the user looks at the window, the page's box is enough.
    void a_run_in_sight_is_not_told() {
        FakeNotifications service(bus_->address());
        const QStringList inputs = clips(2);
        auto dialogs = std::make_shared<FakeDialogs>();
        ui::MainApp w(dialogs);
        look(w, Sight::AtTheWindow);

        run_video_page(w, *dialogs, inputs.mid(0, 1));
        run_video_page(w, *dialogs, inputs);
        QTest::qWait(NO_NOTICE_WAIT_MS);
        QCOMPARE(service.notices().size(), 0);
        QCOMPARE(dialogs->boxes.size(), 2);
    }

    // A click on the notice brings the window back: no longer minimised, on top and active.
    void a_click_brings_the_window_back_data() {
        QTest::addColumn<Sight>("sight");
        QTest::addColumn<FakeNotifications::Order>("order");
        QTest::newRow("another window active")
            << Sight::Elsewhere << FakeNotifications::Order::ClickThenClose;
        QTest::newRow("minimised") << Sight::Minimised << FakeNotifications::Order::ClickThenClose;
        QTest::newRow("minimised, the notice closed before its click")
            << Sight::Minimised << FakeNotifications::Order::CloseThenClick;
    }
    void a_click_brings_the_window_back() {
        QFETCH(Sight, sight);
        QFETCH(FakeNotifications::Order, order);
        FakeNotifications service(bus_->address());
        const QStringList inputs = clips(1);
        auto dialogs = std::make_shared<FakeDialogs>();
        ui::MainApp w(dialogs);
        look(w, sight);
        run_video_page(w, *dialogs, inputs);
        QTRY_COMPARE_WITH_TIMEOUT(service.notices().size(), 1, ui_test::PROCESS_WAIT_MS);
        QVERIFY(!w.isActiveWindow() || w.isMinimized());

        service.click(service.notices().constFirst().id, QString(), order);
        QTRY_VERIFY(!w.isMinimized());
        QTRY_VERIFY(w.isActiveWindow());
        QVERIFY(w.isVisible());
    }

    // Without a session bus nothing is told, and none is started for it: no dbus-launch, no
    // dbus-daemon left behind.
    void no_bus_no_notice_data() {
        QTest::addColumn<QByteArray>("address"); // null: unset
        QTest::newRow("no address") << QByteArray();
        QTest::newRow("the bus turned off") << QByteArray("disabled:");
    }
    void no_bus_no_notice() {
        QFETCH(QByteArray, address);
        FakeNotifications service(bus_->address());
        QTemporaryDir runtime; // no socket of a running session in it
        bus_address_.reset();
        const EnvGuard no_bus = address.isNull() ? EnvGuard::unset("DBUS_SESSION_BUS_ADDRESS")
                                                 : EnvGuard("DBUS_SESSION_BUS_ADDRESS", address);
        const EnvGuard empty_runtime("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        // Every process started from here on carries the mark.
        const QByteArray mark = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        const EnvGuard marked("QUARNEL_NOTICE_TEST_MARK", mark);

        const QStringList inputs = clips(1);
        auto dialogs = std::make_shared<FakeDialogs>();
        ui::MainApp w(dialogs);
        QCOMPARE(w.findChild<ui::WindowNotices*>()->road(), session::NoticeRoad::None);
        look(w, Sight::Elsewhere);
        run_video_page(w, *dialogs, inputs);
        QCOMPARE(dialogs->boxes.size(), 1);
        QTest::qWait(NO_NOTICE_WAIT_MS);
        QCOMPARE(service.notices().size(), 0);

        QList<qint64> left = process_watch::processes_marked("QUARNEL_NOTICE_TEST_MARK=" + mark);
        left.removeAll(QCoreApplication::applicationPid());
        QStringList described;
        for (const qint64 pid : left) {
            described << process_watch::process_description(pid);
        }
        QVERIFY2(left.isEmpty(), qPrintable(u"still running: "_s + described.join(u"; "_s)));
    }
};

QUARNEL_UI_TEST_MAIN(TestWindowNotices, 1920, 1080)
#include "test_window_notices.moc"
