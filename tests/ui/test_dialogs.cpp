#include "ui/desktop/dialogs.h"

#include "engine/output_naming.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quarnel;
using ui::FileFilter;

class TestDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void file_dialog_filters_data() {
        QTest::addColumn<Os>("os");
        QTest::addColumn<QList<FileFilter>>("filters");
        QTest::addColumn<QString>("expected");
        const QList<FileFilter> pages{{u"Video"_s, u"*.mp4 *.mov"_s}, {u"All files"_s, u"*.*"_s}};
        // Linux names are case-sensitive: Trip.MOV must match too, and "*.*" would hide
        // names without a dot.
        QTest::newRow("Linux") << Os::Linux << pages
                               << u"Video (*.mp4 *.MP4 *.mov *.MOV);;All files (*)"_s;
        QTest::newRow("Windows") << Os::Windows << pages << u"Video (*.mp4 *.mov);;All files (*)"_s;
        QTest::newRow("macOS") << Os::MacOS << pages << u"Video (*.mp4 *.mov);;All files (*)"_s;
        QTest::newRow("already upper")
            << Os::Linux << QList<FileFilter>{{u"X"_s, u"*.MP4 *"_s}} << u"X (*.MP4 *)"_s;
    }
    void file_dialog_filters() {
        QFETCH(Os, os);
        QFETCH(QList<FileFilter>, filters);
        QFETCH(QString, expected);
        QCOMPARE(ui::detail::file_dialog_filter(filters, os), expected);
    }

    void the_video_filter_lists_every_pattern_in_both_cases() {
        const QString filter = ui::detail::file_dialog_filter(
            {{u"Video"_s, engine::VIDEO_FILE_DIALOG_GLOB}}, Os::Linux);
        for (const QString& pattern : engine::VIDEO_FILE_DIALOG_GLOB.split(u' ')) {
            QVERIFY2(filter.contains(pattern + u' ') || filter.contains(pattern + u')'),
                     qPrintable(pattern));
            QVERIFY2(filter.contains(pattern.toUpper()), qPrintable(pattern));
        }
    }
};

QTEST_GUILESS_MAIN(TestDialogs)

#include "test_dialogs.moc"
