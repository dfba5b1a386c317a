/*
 * Checks a choice box against real lists from the catalogue: one test refills it in another
 * language and then presses a key, the other refills it with an id the list lacks. In the first,
 * the signal spy serves both halves: it must be empty after two fills and hold one entry after the
 * key.
 */
#include "config/i18n.h"
#include "ui/widgets/choice_box.h"

#include "ui_test_main.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quarnel;

// A combo box of ids: filled from code it reports nothing; a user's pick reports the id.
class TestChoiceBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refills_are_silent_and_picks_report_ids() {
        QWidget window;
        auto* box = new ui::ChoiceBox(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy picks(box, &ui::ChoiceBox::picked);

        box->fill(ui::choices_of(config::I18n(u"ko"_s).resolutions()), u"720"_s);
        QCOMPARE(box->current_id().toString(), u"720"_s);
        // The same choices in the other language: the shown entry follows the id.
        box->fill(ui::choices_of(config::I18n(u"en"_s).resolutions()), box->current_id());
        QCOMPARE(box->current_id().toString(), u"720"_s);
        QVERIFY(picks.isEmpty());

        box->setFocus();
        // Down on a closed combo box moves to the next entry and counts as the user's pick, unlike
        // an index set from code.
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(picks.size(), 1);
        QCOMPARE(picks[0][0].toString(), box->current_id().toString());
        QVERIFY(box->current_id().toString() != u"720"_s);
    }

    void an_unknown_id_keeps_the_shown_position() {
        ui::ChoiceBox box;
        const ui::Choices numbers = ui::choices_of(config::I18n(u"en"_s).audio());
        box.fill(numbers, 96);
        const int shown = box.currentIndex();
        // 1000 is not among the choices, so the index stays where 96 put it.
        box.fill(numbers, 1000);
        QCOMPARE(box.currentIndex(), shown);
        QCOMPARE(box.current_id().toInt(), 96);
    }
};

QUARNEL_UI_TEST_MAIN(TestChoiceBox, 1920, 1080)

#include "test_choice_box.moc"
