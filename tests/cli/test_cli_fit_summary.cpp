// A file fitted under a size, as the command line's summary tells it to people: the result
// beside the limit, with the digits that show on which side of it the result lies, as the
// window and the fit's log show it.

#include "cli_room.h"

#include "engine/media/size_limit.h"

#include "support/media.h"

#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quarnel;

class TestCliFitSummary : public QObject {
    Q_OBJECT

private:
    CliRoom room_;

private Q_SLOTS:
    void init() { room_.enter(); }
    void cleanup() {
        QCOMPARE(room_.temp_files(), QStringList());
        room_.leave();
    }

    void a_fitted_file_is_shown_against_its_limit_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("made");
        QTest::addColumn<qint64>("limit");
        QTest::newRow("video") << QStringList{u"video"_s, u"--fit"_s, u"300KB"_s}
                               << u"grain_QNf300KB.mp4"_s << qint64(300'000);
        QTest::newRow("GIF") << QStringList{u"gif"_s, u"--fit=0.5mb"_s} << u"grain_QNf500KB.gif"_s
                             << qint64(500'000);
    }
    void a_fitted_file_is_shown_against_its_limit() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, made);
        QFETCH(qint64, limit);
        QVERIFY(media::make_grain_clip(room_.path(u"grain.mp4"_s), 480, 270, 3.0));
        const CliRun run =
            room_.run(QStringList{u"--lang"_s, u"en"_s} + arguments + QStringList{u"grain.mp4"_s});
        QCOMPARE(run.exit_code, 0);
        const qint64 size = QFileInfo(room_.path(made)).size();
        QVERIFY(size > 0 && size <= limit);
        const engine::SizeBesideLimit shown = engine::size_beside_limit(size, limit);
        const QString line = u"grain.mp4 \u2192 "_s + made + u" \u00B7 "_s + shown.size +
                             u" (limit "_s + shown.limit + u')';
        QVERIFY2(run.out.split(u'\n').filter(line).size() == 1, qPrintable(run.out));
    }
};

QTEST_GUILESS_MAIN(TestCliFitSummary)
#include "test_cli_fit_summary.moc"
