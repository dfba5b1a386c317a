/*
 * Switches Qt's translation between Korean and English and reads the captions of standard buttons
 * to see which language they show. One test follows widgets that stay open across the switches,
 * the other asks for Korean from a folder that holds no translations.
 */
#include "config/qt_translations.h"
#include "ui/desktop/dialogs.h"

#include "ui_test_main.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quarnel;

// Qt's own texts (the standard buttons of message boxes and button boxes, the file dialog)
// follow the interface language, also in windows that are open while it changes. The Korean
// texts come from Qt's translations, which scripts/ensure-deps installs.
class TestQtTranslations : public QObject {
    Q_OBJECT

private:
    // The box must have an Ok button, since button() returns null for one it lacks.
    static QString ok_text(QMessageBox& box) { return box.button(QMessageBox::Ok)->text(); }
    static QString cancel_text(QDialogButtonBox& buttons) {
        return buttons.button(QDialogButtonBox::Cancel)->text();
    }

private Q_SLOTS:
    // Runs after a failed check too, so Korean does not leak into the next test.
    void cleanup() { config::use_qt_translation(u"en"_s); }

    void standard_buttons_speak_the_interface_language() {
        QVERIFY2(config::use_qt_translation(u"ko"_s),
                 "Qt's Korean translation (qt6-translations-l10n) is not installed");
        auto box = ui::make_message_box(nullptr, u"Quarnel"_s, u"text"_s, ui::MessageIcon::Info);
        box->show();
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        buttons.show();
        QCOMPARE(ok_text(*box), u"확인"_s);
        QCOMPARE(cancel_text(buttons), u"취소"_s);

        QVERIFY(config::use_qt_translation(u"en"_s));
        // Open widgets learn of the change through events, so these checks poll while the event
        // loop runs.
        QTRY_COMPARE(ok_text(*box), u"OK"_s);
        QTRY_COMPARE(cancel_text(buttons), u"Cancel"_s);

        QVERIFY(config::use_qt_translation(u"ko"_s));
        QTRY_COMPARE(ok_text(*box), u"확인"_s);
        QTRY_COMPARE(cancel_text(buttons), u"취소"_s);
    }

    void without_a_translation_qt_stays_english() {
        QTemporaryDir empty;
        // Korean is loaded first, so the failed load below must also drop it: "Cancel", not "취소".
        QVERIFY(config::use_qt_translation(u"ko"_s));
        QVERIFY(!config::use_qt_translation(u"ko"_s, empty.path()));
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(cancel_text(buttons), u"Cancel"_s);
        // English succeeds even with an empty folder.
        QVERIFY(config::use_qt_translation(u"en"_s, empty.path()));
    }
};

QUARNEL_UI_TEST_MAIN(TestQtTranslations, 1920, 1080)

#include "test_qt_translations.moc"
