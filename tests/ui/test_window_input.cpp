#include "engine/jobs/thread.h"
#include "ui/look/theme.h"
#include "ui/pages/gif_tab.h"
#include "ui/pages/mp4_tab.h"
#include "ui/window/main_app.h"

#include "clean_room.h"
#include "page_harness.h"
#include "support/env_guard.h"
#include "ui_test_main.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpontaneKeyEvent>
#include <QStyleHints>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
using namespace quarnel;

namespace {

// The window's point at the middle of a widget.
QPoint centre_in_window(const QWidget* widget) {
    return widget->mapTo(widget->window(), widget->rect().center());
}

// A turn of the mouse wheel over a point of the window, delivered as the window system does:
// to the widget under the pointer, from where it may travel up to the widgets that hold it.
void turn_wheel(QWidget* window, QPoint at, int notches) {
    QWidget* target = window->childAt(at);
    QVERIFY(target != nullptr);
    const QPointF local = target->mapFrom(window, at);
    QWheelEvent wheel(local, window->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // As it comes from the window system, and delivered as QTest delivers keys: only such a
    // wheel travels up to the parents.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(target, &wheel);
}

QPushButton* segment(ui::MainApp& w, int index) {
    QList<QPushButton*> found;
    for (QPushButton* button : w.findChildren<QPushButton*>()) {
        if (button->property("role").toString() == "segment"_L1) {
            found.append(button);
        }
    }
    return found.value(index);
}

// How many pixels of the widget change, and clearly, when it takes the keyboard focus.
// Scrolls the page's card until the widget is in view, as focusing it would.
void bring_into_view(QWidget* widget) {
    for (QWidget* holder = widget->parentWidget(); holder != nullptr;
         holder = holder->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(holder)) {
            scroll->ensureWidgetVisible(widget);
            QApplication::processEvents();
            return;
        }
    }
}

int pixels_changed_by_focus(QWidget* widget) {
    // As the window shows it, over whatever the widget lets through.
    bring_into_view(widget);
    QWidget* window = widget->window();
    const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
    window->setFocus();
    QApplication::processEvents();
    const QImage before = window->grab(area).toImage();
    widget->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const QImage after = window->grab(area).toImage();
    int changed = 0;
    for (int y = 0; y < std::min(before.height(), after.height()); ++y) {
        for (int x = 0; x < std::min(before.width(), after.width()); ++x) {
            const QColor a = before.pixelColor(x, y);
            const QColor b = after.pixelColor(x, y);
            const int difference =
                std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                          std::abs(a.blue() - b.blue())});
            changed += difference >= 60 ? 1 : 0;
        }
    }
    return changed;
}

} // namespace

// The window as the mouse, the wheel and the keyboard use it.
class TestWindowInput : public QObject {
    Q_OBJECT

private:
    CleanRoom room_;
    std::shared_ptr<FakeDialogs> dialogs_;
    std::unique_ptr<ui::MainApp> window_;
    int double_click_interval_ = 0;

    ui::MainApp& open_window() {
        window_ = std::make_unique<ui::MainApp>(dialogs_);
        window_->show();
        window_->activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(window_.get())); }();
        return *window_;
    }

    QString clip() {
        const QString path = room_.path(u"clip.mp4"_s);
        if (!QFile::exists(path)) {
            media::make_clip(path);
        }
        return path;
    }

private Q_SLOTS:
    void initTestCase() {
        double_click_interval_ = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    }
    void init() {
        room_.enter();
        dialogs_ = std::make_shared<FakeDialogs>();
        ui::theme::set_appearance_mode(u"light"_s);
        // Long enough that no delay of a loaded machine lets a click slip past the guard.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(3000);
    }
    void cleanup() {
        window_.reset();
        dialogs_.reset();
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(double_click_interval_);
        LEAVE_CLEAN_ROOM(room_);
    }

    void a_double_click_on_export_never_stops_its_job() {
        const QString fake = fake_tools::fake_ffmpeg(room_.path(u"tools"_s), SLOW_FFMPEG);
        const EnvGuard override_guard("QUARNEL_FFMPEG", fake.toUtf8());
        ui::MainApp& w = open_window();
        auto* page = w.page<ui::Mp4Tab>();
        page->choose_file(clip());
        auto* exp = page->findChild<QPushButton*>(u"export_btn"_s);
        auto* stop = page->findChild<QPushButton*>(u"stop_btn"_s);
        const QPoint spot = centre_in_window(exp);

        // The two halves of a double click, with the moment between them in which the window
        // lays Stop out where Export was.
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, spot);
        QCoreApplication::processEvents();
        QCOMPARE(w.childAt(spot)->objectName(), u"stop_btn"_s);
        QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, spot);

        QVERIFY(page->busy());
        QVERIFY(stop->isVisible());
        QCOMPARE(w.childAt(spot)->objectName(), u"stop_btn"_s); // the same spot
        QVERIFY(stop->isEnabled());                             // nobody asked it to stop
        QTRY_VERIFY_WITH_TIMEOUT(
            log_lines(page->findChild<QPlainTextEdit*>(u"log"_s)).contains(u"frame 3"_s),
            ui_test::PROCESS_WAIT_MS);
        QVERIFY(page->busy());
        page->stop_job(true);
        QTRY_VERIFY_WITH_TIMEOUT(!page->busy(), ui_test::PROCESS_WAIT_MS);
    }

    void a_click_right_after_stop_never_starts_a_job() {
        const QString fake = fake_tools::fake_ffmpeg(room_.path(u"tools"_s), SLOW_FFMPEG);
        const EnvGuard override_guard("QUARNEL_FFMPEG", fake.toUtf8());
        ui::MainApp& w = open_window();
        auto* page = w.page<ui::Mp4Tab>();
        page->choose_file(clip());
        auto* exp = page->findChild<QPushButton*>(u"export_btn"_s);
        const QPoint spot = centre_in_window(exp);
        exp->click();
        QTRY_VERIFY_WITH_TIMEOUT(
            log_lines(page->findChild<QPlainTextEdit*>(u"log"_s)).contains(u"frame 3"_s),
            ui_test::PROCESS_WAIT_MS);

        // Stop, a while after it appeared; then Export comes back to the same spot.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, spot);
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(3000);
        QTRY_VERIFY_WITH_TIMEOUT(!page->busy(), ui_test::PROCESS_WAIT_MS);
        QVERIFY(exp->isVisible());
        // The second click of a double click lands on Export, back in its place: nothing starts.
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, spot);
        QVERIFY(!page->busy());
        QCOMPARE(engine::running_job_count(), 0);

        // Once the moment has passed, Export works as ever.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, spot);
        QVERIFY(page->busy());
        page->stop_job(true);
        QTRY_VERIFY_WITH_TIMEOUT(!page->busy(), ui_test::PROCESS_WAIT_MS);
    }

    void the_wheel_scrolls_past_options_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("control");
        QTest::newRow("resolution box") << 0 << u"resolution"_s;
        QTest::newRow("encoder box") << 0 << u"encoder"_s;
        QTest::newRow("frame-rate slider") << 1 << u"gif_fps"_s;
    }
    void the_wheel_scrolls_past_options() {
        QFETCH(int, page);
        QFETCH(QString, control);
        ui::MainApp& w = open_window();
        QTest::mouseClick(segment(w, page), Qt::LeftButton);
        QWidget* shown = w.pages().at(page);
        auto* option = shown->findChild<QWidget*>(control);
        QScrollBar* scroll = shown->findChild<QScrollArea*>()->verticalScrollBar();
        QVERIFY(scroll->maximum() > 0); // the card scrolls at the window's first size
        // The options may lie below the card's first view: the user scrolls to them.
        bring_into_view(option);
        const int start = scroll->value();
        QVERIFY(start < scroll->maximum());
        const auto value = [&] {
            if (auto* box = qobject_cast<QComboBox*>(option)) {
                return box->currentIndex();
            }
            return qobject_cast<QSlider*>(option)->value();
        };
        const int before = value();

        // Passing over the option while scrolling the page down changes nothing of it.
        turn_wheel(&w, centre_in_window(option), -1);
        QCOMPARE(value(), before);
        QVERIFY(scroll->value() > start);

        // Tabbed into, it takes the wheel as usual, and the page stays.
        option->setFocus(Qt::TabFocusReason);
        const int scrolled = scroll->value();
        turn_wheel(&w, centre_in_window(option), -1);
        QVERIFY(value() != before);
        QCOMPARE(scroll->value(), scrolled);
    }

    void return_presses_the_focused_button() {
        ui::MainApp& w = open_window();
        auto* browse = w.page<ui::Mp4Tab>()->findChild<QPushButton*>(u"browse_btn"_s);
        browse->setFocus(Qt::TabFocusReason);
        QTest::keyClick(browse, Qt::Key_Return);
        QTRY_COMPARE(dialogs_->file_requests.size(), 1);
        QTest::keyClick(browse, Qt::Key_Enter);
        QTRY_COMPARE(dialogs_->file_requests.size(), 2);
        QTest::keyClick(browse, Qt::Key_Space);
        QTRY_COMPARE(dialogs_->file_requests.size(), 3);

        // The arrows move between the tabs, Return picks the one focused.
        segment(w, 0)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(segment(w, 0), Qt::Key_Right);
        QTRY_VERIFY(segment(w, 1)->hasFocus());
        QTest::keyClick(segment(w, 1), Qt::Key_Return);
        QTRY_VERIFY(w.page<ui::GifTab>()->isVisible());
        QVERIFY(segment(w, 1)->font().bold());
    }

    void tab_runs_from_the_header_down_the_page_to_the_footer() {
        ui::MainApp& w = open_window();
        w.findChild<QWidget*>(u"lang_box"_s)->setFocus(Qt::TabFocusReason);
        QStringList visited;
        for (int i = 0; i < 14; ++i) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused != nullptr);
            visited << (focused->objectName().isEmpty() ? focused->property("role").toString()
                                                        : focused->objectName());
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        // The tab selector is one stop (its arrows move between the tabs), as a radio group is.
        QCOMPARE(visited,
                 (QStringList{u"lang_box"_s, u"appearance_box"_s, u"segment"_s, u"browse_btn"_s,
                              u"resolution"_s, u"never_enlarge"_s, u"goal"_s, u"encoder"_s,
                              u"output_format"_s, u"audio"_s, u"keep_location"_s, u"export_btn"_s,
                              u"log"_s, u"support_link"_s}));
    }

    void the_focus_is_seen_in_both_appearances_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("control");
        for (const QString& mode : {u"light"_s, u"dark"_s}) {
            for (const QString& control : {u"lang_box"_s, u"browse_btn"_s, u"resolution"_s,
                                           u"export_btn"_s, u"support_link"_s, u"log"_s}) {
                QTest::addRow("%s, %s", qPrintable(mode), qPrintable(control)) << mode << control;
            }
        }
    }
    void the_focus_is_seen_in_both_appearances() {
        QFETCH(QString, mode);
        QFETCH(QString, control);
        ui::theme::set_appearance_mode(mode);
        ui::MainApp& w = open_window();
        // The page's controls are those of the page on screen; the header's and footer's are
        // the window's own.
        QWidget* widget = w.page<ui::Mp4Tab>()->findChild<QWidget*>(control);
        if (widget == nullptr) {
            widget = w.findChild<QWidget*>(control);
        }
        QVERIFY(widget != nullptr && widget->isVisible());
        const int changed = pixels_changed_by_focus(widget);
        QVERIFY2(changed >= 40, qPrintable(QString::number(changed)));
    }

    void the_focus_is_seen_on_the_tab_selector_and_the_gif_options_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("light") << u"light"_s;
        QTest::newRow("dark") << u"dark"_s;
    }
    void the_focus_is_seen_on_the_tab_selector_and_the_gif_options() {
        QFETCH(QString, mode);
        ui::theme::set_appearance_mode(mode);
        ui::MainApp& w = open_window();
        QVERIFY2(pixels_changed_by_focus(segment(w, 0)) >= 40, "selected segment");
        QVERIFY2(pixels_changed_by_focus(segment(w, 1)) >= 40, "other segment");
        QTest::mouseClick(segment(w, 1), Qt::LeftButton);
        for (const char* name : {"gif_fps", "start_sec"}) {
            auto* widget = w.page<ui::GifTab>()->findChild<QWidget*>(QLatin1String(name));
            QVERIFY2(pixels_changed_by_focus(widget) >= 40, name);
        }
    }
};

QUARNEL_UI_TEST_MAIN(TestWindowInput, 1920, 1080)

#include "test_window_input.moc"
