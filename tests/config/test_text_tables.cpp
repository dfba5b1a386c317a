#include "config/catalogue_rows.h"

#include "support/table_checks.h"

#include <QTest>

using namespace quarnel;
using namespace quarnel::config::detail;
using namespace table_checks;

class TestTextTables : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every row has both texts and no key has two rows. The window's and the command line's
    // texts are looked up as one catalogue, so a key may not be in both; a choice's identifier
    // must lead back to one entry of its list.
    void tables_are_whole_data() {
        QTest::addColumn<QStringList>("faults");
        const OptionLists& lists = option_lists();
        QTest::newRow("catalogue") << table_faults<QStringView>({window_texts(), cli_texts()});
        QTest::newRow("resolutions") << table_faults(lists.resolutions);
        QTest::newRow("goals") << table_faults(lists.goals);
        QTest::newRow("audio") << table_faults(lists.audio);
        QTest::newRow("gif widths") << table_faults(lists.gif_widths);
        QTest::newRow("gif colours") << table_faults(lists.gif_colors);
        QTest::newRow("gif goals") << table_faults(lists.gif_goals);
        QTest::newRow("appearance modes") << table_faults(lists.appearance_modes);
        QTest::newRow("output formats") << table_faults(lists.output_formats);
        QTest::newRow("encoders on macOS") << table_faults(lists.encoders_macos);
        QTest::newRow("encoders on Windows") << table_faults(lists.encoders_windows);
        QTest::newRow("languages") << table_faults(lists.lang_labels);
    }
    void tables_are_whole() {
        QFETCH(QStringList, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestTextTables)
#include "test_text_tables.moc"
