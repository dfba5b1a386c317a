#include "ui/widgets/path_label.h"

#include "ui_test_main.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace quarnel;

namespace {

constexpr QChar BREAK{0x200B};
// The longest stretch a tooltip line may have to hold without a break, in UTF-16 units.
constexpr qsizetype MAX_UNBROKEN = 80;

// What a tooltip reads as, with its break opportunities taken out.
QString read_back(const QString& rich) {
    QTextDocument document;
    document.setHtml(rich);
    return document.toPlainText().remove(BREAK);
}

QLabel* shown_tip() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "qtooltip_label"_L1 && widget->isVisible()) {
            return qobject_cast<QLabel*>(widget);
        }
    }
    return nullptr;
}

} // namespace

class TestPathLabel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QToolTip::hideText(); }

    // The tooltip reads back to the exact path, whatever it holds, and can break after every
    // separator and inside long names, never inside a character: no stretch without a break
    // opportunity is longer than a short name.
    void tooltips_read_back_to_the_path_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("short") << u"/tmp/a.mp4"_s;
        QTest::newRow("Windows") << u"C:\\Users\\me\\a.mp4"_s;
        QTest::newRow("folders") << u"/home/me/Videos/Holidays 2026/Jeju island/day 3/drone.mp4"_s;
        QTest::newRow("one long name") << u"/v/"_s + QString(300, u'x') + u".mp4"_s;
        QTest::newRow("markup and spaces") << u"/tmp/<b>a &amp; b</b>  \"c\" 'd'\t.mp4"_s;
        QTest::newRow("accents that follow their letter")
            << u"/tmp/"_s + QString(u"e\u0301"_s).repeated(100);
        QTest::newRow("Korean") << u"/home/나/동영상/"_s + QString(u"여름휴가"_s).repeated(30);
    }
    void tooltips_read_back_to_the_path() {
        QFETCH(QString, path);
        const QString tip = ui::detail::wrapping_path_tooltip(path);
        QVERIFY(Qt::mightBeRichText(tip));
        QCOMPARE(read_back(tip), path);

        QTextDocument document;
        document.setHtml(tip);
        const QString shown = document.toPlainText();
        for (const QString& stretch : shown.split(BREAK)) {
            QVERIFY2(stretch.size() <= MAX_UNBROKEN, qPrintable(stretch));
            QVERIFY(!stretch.startsWith(u'\u0301'));
        }
        const qsizetype separators = path.count(u'/') + path.count(u'\\');
        QVERIFY(shown.count(BREAK) >= separators);
        QCOMPARE(shown.count(u"/"_s + BREAK) + shown.count(u"\\"_s + BREAK), separators);
    }

    // Hovering a long path shows it on several lines, well within the screen. As plain text
    // this path is one line wider than half the screen.
    void the_tip_of_a_long_path_wraps() {
        QWidget window;
        auto* label = new ui::PathLabel(&window);
        (new QVBoxLayout(&window))->addWidget(label);
        window.resize(400, 60);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QString path = u"/home/me"_s;
        for (int i = 0; i < 3; ++i) {
            path += u"/a_folder_with_a_rather_long_name_%1"_s.arg(i);
        }
        path += u'/' + QString(40, u'x') + u".mp4"_s;
        label->set_path(path);
        QCOMPARE(label->toolTip(), path);

        QTest::mouseMove(label, label->rect().center());
        QTRY_VERIFY(shown_tip() != nullptr);
        QLabel* tip = shown_tip();
        QCOMPARE(read_back(tip->text()), path);
        const int screen_width = label->screen()->geometry().width();
        QVERIFY2(tip->width() <= screen_width / 2, qPrintable(QString::number(tip->width())));
        QVERIFY(tip->height() >= 2 * tip->fontMetrics().lineSpacing());
    }
};

QUARNEL_UI_TEST_MAIN(TestPathLabel, 1920, 1080)

#include "test_path_label.moc"
