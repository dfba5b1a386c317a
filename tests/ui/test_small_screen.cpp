/*
 * Opens the main window on a small screen and checks that it fits, frame included, and that four
 * controls of its Mp4Tab page lie wholly inside it.
 */
#include "ui/pages/mp4_tab.h"
#include "ui/window/main_app.h"

#include "support/temp_home.h"
#include "ui/fake_dialogs.h"
#include "ui_test_main.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quarnel;

// A 1366 x 768 laptop screen: the window must fit and keep what matters within reach.
class TestSmallScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void the_window_fits_and_its_controls_show() {
        const TempHome home;
        const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
        // The later checks mean something only at this size, so another screen ends the test here.
        QCOMPARE(available, QSize(1366, 768));
        ui::MainApp w(std::make_shared<FakeDialogs>());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // height() leaves out the window frame, so room for it comes off the screen's height.
        QVERIFY(w.height() <= available.height() - ui::detail::FRAME_ALLOWANCE.height());
        QVERIFY(w.minimumHeight() <= w.height());
        const QRect inside = w.rect();
        for (const char* name : {"export_btn", "progress", "log", "browse_btn"}) {
            auto* widget = w.page<ui::Mp4Tab>()->findChild<QWidget*>(QLatin1String(name));
            QVERIFY2(widget != nullptr, name);
            QVERIFY2(widget->isVisible(), name);
            const QRect box(widget->mapTo(&w, QPoint(0, 0)), widget->size());
            // isVisible stays true for a widget beyond the window's edge, so its mapped rectangle
            // is checked as well.
            QVERIFY2(inside.contains(box), name);
            QVERIFY2(widget->height() > 0, name);
        }
    }
};

QUARNEL_UI_TEST_MAIN(TestSmallScreen, 1366, 768)

#include "test_small_screen.moc"
