/*
 * Drives the main window the way a user and a desktop would, with clicks, combo box picks and
 * theme events, and checks what it shows, stores and asks of the dialogs. Tests that need a window
 * build their own on a temporary home folder and fake dialogs, so message boxes are recorded
 * instead of shown. The appearance mode belongs to the process and not to a window, which is why
 * it is set again before each test. Some styling and the about box arrive later through the event
 * loop, hence the waiting checks.
 */
#include "config/i18n.h"
#include "config/settings.h"
#include "ui/look/theme.h"
#include "ui/pages/gif_tab.h"
#include "ui/pages/mp4_tab.h"
#include "ui/window/main_app.h"

#include "support/env_guard.h"
#include "support/temp_home.h"
#include "ui/fake_dialogs.h"
#include "ui_test_main.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quarnel;
using ui::MainApp;

namespace {

// A file that cannot be opened gives the same result as an empty one, so comparing two readings
// says something only once settings have been stored.
QByteArray settings_bytes() {
    QFile file(config::settings_path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QComboBox* box(MainApp& w, const char* name) {
    return w.findChild<QComboBox*>(QLatin1String(name));
}

// Finds the buttons by their dynamic property. Callers count on the order: 0 is the video page and
// 1 the GIF page.
QList<QPushButton*> segments(MainApp& w) {
    QList<QPushButton*> found;
    for (QPushButton* button : w.findChildren<QPushButton*>()) {
        if (button->property("role").toString() == "segment"_L1) {
            found.append(button);
        }
    }
    return found;
}

// Picks an entry of a combo box the way a user does: only the user's signal fires.
void pick(QComboBox* combo, const QString& label) {
    // findText gives -1 for an unknown label. QVERIFY2 then leaves pick() but not the calling
    // test, which runs on with the failure recorded.
    const int index = combo->findText(label);
    QVERIFY2(index >= 0, qPrintable(label));
    // The index is set before the signals go out, so a slot that reads the current entry sees the
    // new one. setCurrentIndex does not emit activated, which Qt keeps for choices made by the
    // user, so both signals are sent by hand.
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
    Q_EMIT combo->textActivated(label);
}

// Renders the widget into an image, so colours are checked as painted and not as configured.
QColor pixel(QWidget& w, QPoint at) {
    return w.grab().toImage().pixelColor(at);
}

} // namespace

class TestMainApp : public QObject {
    Q_OBJECT

private:
    std::optional<TempHome> home_;
    std::shared_ptr<FakeDialogs> dialogs_;

private Q_SLOTS:
    void init() {
        // QTest calls init before and cleanup after each test function, and for each data row. The
        // home folder comes first, so that it is in place before a window or a test reads or
        // writes settings.
        home_.emplace();
        QVERIFY(home_->is_valid());
        dialogs_ = std::make_shared<FakeDialogs>();
        ui::theme::set_appearance_mode(u"light"_s);
    }
    void cleanup() {
        dialogs_.reset();
        home_.reset();
    }

    void title_and_sizes_on_a_large_screen() {
        // Guards the sizes below: on a smaller screen the window would be cut down, and the size
        // checks would fail for a reason that has nothing to do with the window.
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1920, 1080));
        MainApp w(dialogs_);
        QCOMPARE(w.windowTitle(), u"Quarnel: Video & GIF Resizer  v1.6.3"_s);
        QCOMPARE(w.minimumSize(), QSize(560, 780));
        QCOMPARE(w.size(), QSize(600, 820));
        QCOMPARE(w.findChild<QLabel*>(u"title_label"_s)->text(), u"Quarnel"_s);
    }

    void the_icon_shows_in_the_header_and_on_the_window() {
        MainApp w(dialogs_);
        auto* icon = w.findChild<QLabel*>(u"header_icon_label"_s);
        QVERIFY(!icon->isHidden());
        const QPixmap picture = icon->pixmap();
        QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(40, 40));
        // The grey matte around the artwork is gone; its middle is not.
        const QImage image = picture.toImage();
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(image.pixelColor(20, 20).alpha(), 255);
        QVERIFY(!w.windowIcon().isNull());
        QVERIFY(w.windowIcon().availableSizes().contains(QSize(32, 32)));
    }

    void sizes_fit_the_screen_data() {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("initial");
        // The expected sizes leave 16 of the width and 48 of the height free, capped at the full
        // sizes. 728 - 48 = 680 lowers both heights, 500 - 16 = 484 lowers both widths, and 900 -
        // 48 = 852 leaves 780 and 820 alone. A screen of size zero is ignored and gives the full
        // sizes.
        QTest::newRow("1920x1040") << QSize(1920, 1040) << QSize(560, 780) << QSize(600, 820);
        QTest::newRow("1366x768 with a panel")
            << QSize(1366, 728) << QSize(560, 680) << QSize(600, 680);
        QTest::newRow("1080p at 150%") << QSize(1280, 680) << QSize(560, 632) << QSize(600, 632);
        QTest::newRow("narrow") << QSize(500, 900) << QSize(484, 780) << QSize(484, 820);
        QTest::newRow("nonsense") << QSize(0, 0) << QSize(560, 780) << QSize(600, 820);
    }
    void sizes_fit_the_screen() {
        QFETCH(QSize, available);
        QFETCH(QSize, minimum);
        QFETCH(QSize, initial);
        const ui::WindowSizes sizes = ui::detail::window_sizes(available);
        QCOMPARE(sizes.minimum, minimum);
        QCOMPARE(sizes.initial, initial);
    }

    void starts_in_the_stored_choices_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("mode");
        QTest::newRow("en dark") << u"en"_s << u"dark"_s;
        QTest::newRow("ko light") << u"ko"_s << u"light"_s;
        QTest::newRow("en system") << u"en"_s << u"system"_s;
    }
    void starts_in_the_stored_choices() {
        QFETCH(QString, lang);
        QFETCH(QString, mode);
        config::set_language(lang);
        config::set_appearance(mode);
        // Read after both choices are stored and before the window exists, so a later difference
        // can only come from what follows.
        const QByteArray stored = settings_bytes();
        ui::theme::init_appearance(config::get_appearance());

        MainApp w(dialogs_);
        w.show();
        // The deferred restyle runs too.
        QTRY_VERIFY(segments(w)[0]->font().bold());

        const config::I18n tr(lang);
        QCOMPARE(w.i18n().lang(), lang);
        QCOMPARE(box(w, "lang_box")->currentData().toString(), lang);
        QCOMPARE(box(w, "lang_box")->count(), 2);
        QCOMPARE(box(w, "lang_box")->itemText(0), u"한국어"_s);
        QCOMPARE(box(w, "lang_box")->itemText(1), u"English"_s);
        QCOMPARE(box(w, "appearance_box")->currentData().toString(), mode);
        QCOMPARE(w.findChild<QLabel*>(u"subtitle"_s)->text(), tr.t(u"app_subtitle"_s));
        QCOMPARE(ui::theme::appearance_mode(), mode);
        // Filling the selectors from code must not store anything over the stored choices.
        QCOMPARE(settings_bytes(), stored);
        QVERIFY(dialogs_->boxes.isEmpty());
    }

    void language_switch_keeps_the_gif_page_selected() {
        MainApp w(dialogs_);
        w.show();
        // These pointers are used again after the language switch, so the window must give the
        // same buttons new texts and not replace them.
        const QList<QPushButton*> segs = segments(w);
        QCOMPARE(segs.size(), 2);
        segs[1]->click();
        QVERIFY(w.page<ui::GifTab>()->isVisible());

        pick(box(w, "lang_box"), u"English"_s);

        QCOMPARE(segs[0]->text(), u"Resize Video"_s);
        QCOMPARE(segs[1]->text(), u"Make GIF"_s);
        QVERIFY(w.page<ui::GifTab>()->isVisible());
        QVERIFY(!w.page<ui::Mp4Tab>()->isVisible());
        QVERIFY(segs[1]->font().bold());
        QVERIFY(!segs[0]->font().bold());
        QCOMPARE(segs[1]->palette().color(QPalette::ButtonText),
                 ui::theme::color(ui::theme::TAB_SELECTED_TEXT));
        QCOMPARE(config::get_language(), u"en"_s);
        QCOMPARE(w.findChild<QLabel*>(u"title_label"_s)->text(), u"Quarnel"_s);
        // The support link's '&' is shown, not taken as a keyboard mnemonic.
        QCOMPARE(w.findChild<QPushButton*>(u"support_link"_s)->text(), u"Support && feedback"_s);
    }

    void tab_change_restyles_the_segments() {
        MainApp w(dialogs_);
        w.show();
        const QList<QPushButton*> segs = segments(w);
        // Waits for the deferred first styling. The checks after the click do not wait, so a tab
        // change has to restyle the segments at once.
        QTRY_VERIFY(segs[0]->font().bold());
        segs[1]->click();
        QVERIFY(segs[1]->font().bold());
        QVERIFY(!segs[0]->font().bold());
        QCOMPARE(segs[0]->palette().color(QPalette::ButtonText),
                 ui::theme::color(ui::theme::TEXT_PRIMARY));
    }

    void appearance_switch_stores_and_recolours() {
        MainApp w(dialogs_);
        w.show();
        QTRY_VERIFY(segments(w)[0]->font().bold());
        const QPoint corner(3, 3); // window background, left of the header
        QCOMPARE(pixel(w, corner), QColor(ui::theme::BODY_BG.light));

        // The entries are system, light and dark in that order, and second is the label. The
        // window starts in Korean here, so the Korean label is the one to look for.
        pick(box(w, "appearance_box"), config::I18n(u"ko"_s).appearance_modes()[2].second);

        QCOMPARE(config::get_appearance(), u"dark"_s);
        QCOMPARE(ui::theme::current_scheme(), ui::theme::Scheme::Dark);
        QCOMPARE(pixel(w, corner), QColor(ui::theme::BODY_BG.dark));
        // The segments are styled again after the switch.
        QTRY_VERIFY(segments(w)[0]->font().bold());
    }

    void system_mode_follows_the_desktop() {
        MainApp w(dialogs_);
        w.show();
        pick(box(w, "appearance_box"), config::I18n(u"ko"_s).appearance_modes()[0].second);
        QCOMPARE(ui::theme::appearance_mode(), u"system"_s);
        const QPoint corner(3, 3);

        ui::theme::desktop_changed(true);
        QCOMPARE(pixel(w, corner), QColor(ui::theme::BODY_BG.dark));
        ui::theme::desktop_changed(false);
        QCOMPARE(pixel(w, corner), QColor(ui::theme::BODY_BG.light));

        // A fixed mode ignores the desktop.
        pick(box(w, "appearance_box"), config::I18n(u"ko"_s).appearance_modes()[1].second);
        ui::theme::desktop_changed(true);
        QCOMPARE(pixel(w, corner), QColor(ui::theme::BODY_BG.light));
        // Leaves the desktop reported as light again, because the theme is shared by the process
        // and later tests run in it.
        ui::theme::desktop_changed(false);
    }

    void a_desktop_theme_change_is_read_from_the_desktop() {
        MainApp w(dialogs_);
        w.show();
        pick(box(w, "appearance_box"), config::I18n(u"ko"_s).appearance_modes()[0].second);
        ui::theme::desktop_changed(true);
        QCOMPARE(pixel(w, QPoint(3, 3)), QColor(ui::theme::BODY_BG.dark));

        // The desktop (the offscreen platform's light palette) reports a change: the window
        // reads the desktop's palette, not its own dark one, and turns light again.
        QEvent change(QEvent::ThemeChange);
        // show() has created the native window, so windowHandle() is not null here. The event is
        // delivered at once, but the palette may be read later, so the next check waits.
        QCoreApplication::sendEvent(w.windowHandle(), &change);
        QTRY_COMPARE(ui::theme::current_scheme(), ui::theme::Scheme::Light);
        QCOMPARE(pixel(w, QPoint(3, 3)), QColor(ui::theme::BODY_BG.light));
        QCOMPARE(QGuiApplication::palette().color(QPalette::Window),
                 ui::theme::detail::blue_palette(ui::theme::Scheme::Light).color(QPalette::Window));
    }

    void a_choice_that_cannot_be_stored_still_applies() {
        // The settings folder's place is taken by a file: nothing can be stored.
        QDir(home_->path()).mkpath(u".config"_s);
        QFile blocker(home_->path() + u"/.config/Quarnel"_s);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        MainApp w(dialogs_);
        w.show();
        pick(box(w, "lang_box"), u"English"_s);
        QCOMPARE(w.i18n().lang(), u"en"_s);
        QCOMPARE(w.findChild<QLabel*>(u"subtitle"_s)->text(),
                 config::I18n(u"en"_s).t(u"app_subtitle"_s));
        QCOMPARE(dialogs_->boxes.size(), 1);
        // The message is in English although the window started in Korean: the new language
        // applies before the failure is told.
        QCOMPARE(dialogs_->boxes[0].text, config::I18n(u"en"_s).t(u"settings_not_saved"_s));

        // Picked by its English label, since the selector was translated by the language switch
        // above.
        pick(box(w, "appearance_box"), u"Dark"_s);
        QCOMPARE(ui::theme::current_scheme(), ui::theme::Scheme::Dark);
        QCOMPARE(dialogs_->boxes.size(), 1); // told once
    }

    void about_box_without_a_support_host() {
        QVERIFY(ui::support_url().isEmpty());
        MainApp w(dialogs_);
        w.findChild<QPushButton*>(u"support_link"_s)->click();
        // The box carries ffmpeg's version text, so it can appear only after a process has
        // answered. An ffmpeg that runs must be present for this test.
        QTRY_COMPARE_WITH_TIMEOUT(dialogs_->boxes.size(), 1, ui_test::PROCESS_WAIT_MS);
        const QString text = dialogs_->boxes[0].text;
        QCOMPARE(dialogs_->boxes[0].title, u"Quarnel 정보"_s);
        QVERIFY2(text.contains(u"1.6.3"_s), qPrintable(text));
        QVERIFY2(text.contains(u"ffmpeg version"_s), qPrintable(text));
        QVERIFY2(text.contains(QString::fromLatin1(qVersion())), qPrintable(text));
        QVERIFY2(text.contains(u"LGPL"_s), qPrintable(text));
        QVERIFY(dialogs_->opened_urls.isEmpty());
    }

    void about_box_without_ffmpeg() {
        // Declared before the window so that it is destroyed after it: the path that leads nowhere
        // stays in force for the window's whole life.
        const EnvGuard missing("QUARNEL_FFMPEG", "/nonexistent/ffmpeg");
        MainApp w(dialogs_);
        w.findChild<QPushButton*>(u"support_link"_s)->click();
        QTRY_COMPARE_WITH_TIMEOUT(dialogs_->boxes.size(), 1, ui_test::PROCESS_WAIT_MS);
        QVERIFY(
            dialogs_->boxes[0].text.contains(config::I18n(u"ko"_s).t(u"about_ffmpeg_missing"_s)));
    }
};

// The two numbers are the screen size that the first test checks for.
QUARNEL_UI_TEST_MAIN(TestMainApp, 1920, 1080)

#include "test_main_app.moc"
