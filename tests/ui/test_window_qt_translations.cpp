/*
 * Keeps one message box open while the main window goes from Korean to English and back, and
 * checks that the box's OK button is retranslated in place each time.
 */
#include "config/qt_translations.h"
#include "config/settings.h"
#include "ui/desktop/dialogs.h"
#include "ui/window/main_app.h"

#include "support/temp_home.h"
#include "ui/fake_dialogs.h"
#include "ui_test_main.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace quarnel;

// The window switches Qt's own texts (standard buttons, the file dialog) with its language.
class TestWindowQtTranslations : public QObject {
    Q_OBJECT

private:
    // Needs a box with a standard Ok button, as button() returns null otherwise.
    static QString ok_text(QMessageBox& box) { return box.button(QMessageBox::Ok)->text(); }

private Q_SLOTS:
    // Translators belong to the whole application, and the test ends in Korean, so English is put
    // back even after a failed check.
    void cleanup() { config::use_qt_translation(u"en"_s); }

    // The language box of the window, worked from the keyboard, switches Qt's texts too.
    void the_window_switches_qt_texts_with_its_language() {
        TempHome home;
        QVERIFY(home.is_valid());
        config::set_language(u"ko"_s);
        QVERIFY(config::use_qt_translation(u"ko"_s)); // as the program does at start
        ui::MainApp window(std::make_shared<FakeDialogs>());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto box = ui::make_message_box(&window, u"Quarnel"_s, u"text"_s, ui::MessageIcon::Info);
        box->show();
        QCOMPARE(ok_text(*box), u"확인"_s);

        auto* languages = window.findChild<QComboBox*>(u"lang_box"_s);
        QVERIFY(languages != nullptr);
        QCOMPARE(languages->currentData().toString(), u"ko"_s);
        languages->setFocus(Qt::TabFocusReason);
        // Relies on English coming directly after Korean in the list.
        QTest::keyClick(languages, Qt::Key_Down);
        QCOMPARE(languages->currentData().toString(), u"en"_s);
        // Qt posts the language change to top-level widgets, so the new text may need the event
        // loop, which QTRY_COMPARE runs while it waits.
        QTRY_COMPARE(ok_text(*box), u"OK"_s);

        QTest::keyClick(languages, Qt::Key_Up);
        QTRY_COMPARE(ok_text(*box), u"확인"_s);
    }
};

QUARNEL_UI_TEST_MAIN(TestWindowQtTranslations, 1920, 1080)

#include "test_window_qt_translations.moc"
