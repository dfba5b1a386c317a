// --estimate tells the size each file would come to and writes nothing: one line per file for
// people, one JSON event per file for programs, the job's own message for a file that cannot be
// converted, and the usual exit codes.

#include "cli_room.h"

#include "engine/text/failure_texts.h"
#include "engine/text/size_text.h"
#include "engine/tools/ffmpeg_errors.h"

#include "support/media.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quarnel;

class TestCliEstimate : public QObject {
    Q_OBJECT

private:
    CliRoom room_;
    media::ClipStock clips_;

    // A 320x240 clip of 6 seconds with sound, made once and copied into each room.
    QString clip(const QString& name = u"clip.mp4"_s) {
        clips_.copy_to(room_.path(name), u"clip.mp4"_s, {320, 240, 6.0, 25, true, true});
        return name;
    }

    CliRun run(const QStringList& arguments) const {
        return room_.run(QStringList{u"--lang"_s, u"en"_s} + arguments);
    }

private Q_SLOTS:
    void init() { room_.enter(); }
    void cleanup() {
        QVERIFY(room_.temp_files().isEmpty());
        room_.leave();
    }

    void people_read_one_line_per_file_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("shape");
        // A change below the original's size shows as a percentage, a growth says so.
        const QString change = u"(larger than the original \\(\\+[0-9]+ %\\)|−[0-9]+ %|0 %)$"_s;
        QTest::newRow("video") << QStringList{u"video"_s, u"--resolution"_s, u"480p"_s}
                               << u"^clip\\.mp4 → ≈ [0-9.]+ [KM]?B · "_s + change;
        QTest::newRow("gif") << QStringList{u"gif"_s, u"--length"_s, u"3"_s}
                             << u"^clip\\.mp4 → ≈ [0-9.]+ [KM]?B · "_s + change;
        QTest::newRow("fit") << QStringList{u"gif"_s, u"--fit"_s, u"200KB"_s}
                             << u"^clip\\.mp4 → at most 200 KB \\(the size limit\\)$"_s;
        // As in the window's size entry, a number without a unit is megabytes.
        QTest::newRow("fit, a bare number")
            << QStringList{u"gif"_s, u"--fit=0.2"_s}
            << u"^clip\\.mp4 → at most 200 KB \\(the size limit\\)$"_s;
    }
    void people_read_one_line_per_file() {
        QFETCH(QStringList, options);
        QFETCH(QString, shape);
        clip();
        const QStringList before = room_.entries();
        const CliRun run = this->run(options + QStringList{u"--estimate"_s, u"clip.mp4"_s});
        QVERIFY2(run.finished && run.exit_code == 0, qPrintable(run.err));
        const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(QRegularExpression(shape).match(lines.first()).hasMatch(),
                 qPrintable(lines.first()));
        // Nothing is written, beside the input or in the temporary folder.
        QCOMPARE(room_.entries(), before);
    }

    void json_events_per_file_and_the_exit_code() {
        clip();
        clip(u"second.mp4"_s);
        const CliRun run = this->run({u"video"_s, u"--estimate"_s, u"--json"_s, u"clip.mp4"_s,
                                      u"gone.mp4"_s, u"second.mp4"_s});
        QCOMPARE(run.exit_code, 1);
        const auto events = json_lines(run.out);
        QVERIFY2(events, qPrintable(run.out));
        QCOMPARE(events->size(), 3);
        QStringList files;
        for (const QJsonObject& event : *events) {
            const QString file = event.value(u"file"_s).toString();
            files << file;
            if (file == u"gone.mp4"_s) {
                QCOMPARE(event.value(u"event"_s).toString(), u"failed"_s);
                QCOMPARE(event.value(u"message"_s).toString(),
                         engine::detail::t(QString(engine::message_keys::FILE_MISSING), u"en"_s));
                continue;
            }
            QCOMPARE(event.value(u"event"_s).toString(), u"estimate"_s);
            QCOMPARE(event.value(u"input_bytes"_s).toInteger(), QFileInfo(room_.path(file)).size());
            QVERIFY(event.value(u"estimate_bytes"_s).toInteger() > 0);
        }
        QCOMPARE(files, (QStringList{u"clip.mp4"_s, u"gone.mp4"_s, u"second.mp4"_s}));
        QCOMPARE(room_.entries(), (QStringList{u"clip.mp4"_s, u"second.mp4"_s}));
    }

    void without_ffmpeg_no_figure_is_made_up() {
        clip();
        room_.use_ffmpeg(room_.path(u"no-such-ffmpeg"_s));
        const CliRun run = this->run({u"video"_s, u"--estimate"_s, u"clip.mp4"_s});
        QCOMPARE(run.exit_code, 1);
        QVERIFY2(run.err.contains(u"clip.mp4 → no estimate: "_s), qPrintable(run.err));
        QVERIFY(!run.out.contains(u"≈"_s));
    }
};

QTEST_GUILESS_MAIN(TestCliEstimate)
#include "test_cli_estimate.moc"
