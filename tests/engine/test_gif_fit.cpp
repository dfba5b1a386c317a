#include "engine/media/output_naming.h"
#include "engine/text/fit_texts.h"

#include "job_harness.h"
#include "support/media.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

using namespace quarnel;
using namespace quarnel::engine;

namespace {

// A clip from a lavfi source, written at a high quality.
bool make(const QString& path, const QString& source) {
    QProcess ffmpeg;
    ffmpeg.start(media::system_ffmpeg(),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), source,
                  QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                  QStringLiteral("ultrafast"), QStringLiteral("-crf"), QStringLiteral("16"),
                  QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), path});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0;
}

GifOptions fit_options(qint64 limit) {
    GifOptions opts;
    opts.goal_id = QStringLiteral("fit");
    opts.fit_limit_bytes = limit;
    return opts; // 480 px, 15 fps, 256 colours: the page's defaults
}

} // namespace

class TestGifFit : public QObject {
    Q_OBJECT

private:
    JobRoom room_;
    QString grain_;   // 640x360, 8 s of moving grain: large as a GIF
    QString pattern_; // 640x360, 3 s of an easy test pattern

    QString output_for(const QString& input, const GifOptions& opts) const {
        return unique_output_path(
            gif_output_path_for(input, opts.goal_id, opts.width_id, opts.fit_limit_bytes));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(room_.enter());
        grain_ = room_.path(QStringLiteral("grain.mp4"));
        pattern_ = room_.path(QStringLiteral("pattern.mp4"));
        QVERIFY(make(grain_, QStringLiteral("testsrc2=s=640x360:r=25:d=8,noise=alls=40:allf=t")));
        QVERIFY(make(pattern_, QStringLiteral("testsrc2=s=640x360:r=25:d=3")));
    }

    void cleanup() { QVERIFY(process_watch::leftover_progress_files().isEmpty()); }

    // A GIF far over the limit at the chosen settings gives way, stays under the limit and
    // uses most of it; the box's note names what was used.
    void a_large_gif_steps_down_and_stays_under() {
        const qint64 limit = 1'500'000;
        const GifOptions opts = fit_options(limit);
        const QString output = output_for(grain_, opts);
        const Recorder rec = start_gif(grain_, output, opts, QStringLiteral("en"));
        FINISH_JOB(rec);
        QVERIFY2(!rec->message(), qPrintable(rec->log_text()));
        const qint64 size = QFileInfo(output).size();
        QVERIFY2(size <= limit && size >= limit * 7 / 10,
                 qPrintable(QStringLiteral("%1 of %2\n").arg(size).arg(limit) + rec->log_text()));
        const QString notes = rec->outcome().notes.join(QLatin1Char('\n'));
        QVERIFY2(notes.startsWith(QStringLiteral("Settings that fit: width ")), qPrintable(notes));
        QCOMPARE(rec->outcome().size_limit, limit);
        const media::ProbeInfo info = media::probe(output);
        QVERIFY(info.width < 480 || notes.contains(QStringLiteral("fps")));
        // The samples are an estimate before the plan: one pass makes the GIF, and any GIF
        // made again is one more try after it.
        const QList<JobStep> steps = rec->steps();
        QVERIFY(steps.size() >= 2);
        QCOMPARE(steps.at(0).kind, JobStep::Kind::Estimate);
        QCOMPARE(steps.at(1),
                 (JobStep{JobStep::Kind::Pass, 1, 1, QStringLiteral("making the GIF")}));
        for (qsizetype i = 2; i < steps.size(); ++i) {
            QCOMPARE(steps.at(i).kind, JobStep::Kind::Retry);
        }
        // The stretch's length, so that the percentages measure real progress from the start.
        QCOMPARE(rec->lengths().value(0), 8.0);
    }

    // A GIF that fits at the chosen settings is made at them: the same GIF as the goal's own.
    void a_gif_that_fits_is_made_as_chosen() {
        const GifOptions opts = fit_options(8'000'000);
        const QString output = output_for(pattern_, opts);
        const Recorder rec = start_gif(pattern_, output, opts, QStringLiteral("en"));
        FINISH_JOB(rec);
        QVERIFY2(!rec->message(), qPrintable(rec->log_text()));
        QVERIFY(rec->outcome()
                    .notes.join(QLatin1Char('\n'))
                    .startsWith(QStringLiteral("The goal's quality already fits")));
        GifOptions plain_opts;
        const QString plain = room_.path(QStringLiteral("plain.gif"));
        const Recorder plain_rec = start_gif(pattern_, plain, plain_opts);
        FINISH_JOB(plain_rec);
        QCOMPARE(QFileInfo(output).size(), QFileInfo(plain).size());
    }

    // Even the smallest settings cannot fit: refused before the whole GIF is made.
    void an_impossible_limit_is_refused() {
        const GifOptions opts = fit_options(100'000);
        const QString output = output_for(grain_, opts);
        const Recorder rec = start_gif(grain_, output, opts, QStringLiteral("en"));
        FINISH_JOB(rec);
        const std::optional<QString> message = rec->message();
        QVERIFY2(message && message->contains(QStringLiteral("cannot fit under 100 KB")),
                 qPrintable(rec->lines_starting(QStringLiteral("[fit")).join(QLatin1Char('\n')) +
                            message.value_or(QString())));
        QVERIFY(!QFileInfo::exists(output));
    }

    // A stop while the samples are made, while they are judged, or while the whole GIF is made
    // leaves nothing behind.
    void a_stop_anywhere_leaves_nothing_data() {
        QTest::addColumn<int>("pass");
        QTest::newRow("the samples") << 1;
        QTest::newRow("a sample GIF") << 3;
        QTest::newRow("the whole GIF") << 0; // the last ffmpeg run
    }

    void a_stop_anywhere_leaves_nothing() {
        QFETCH(int, pass);
        const GifOptions opts = fit_options(1'500'000);
        const QString output = output_for(grain_, opts) + QStringLiteral(".stop.gif");
        const QString started = QStringLiteral("[ffmpeg] process started");
        auto seen = std::make_shared<std::atomic<int>>(0);
        const LineHook stop = [seen, pass, started](const QString& line, RecordedJob& job) {
            const bool whole = pass == 0 && line.startsWith(QStringLiteral("[encode]")) &&
                               line.contains(QStringLiteral("grain.mp4")) &&
                               line.contains(QStringLiteral("paletteuse"));
            if ((line.startsWith(started) && ++*seen == pass) || whole) {
                job.job().stop();
            }
        };
        const Recorder rec = start_gif(grain_, output, opts, QStringLiteral("en"), stop);
        FINISH_JOB(rec);
        QVERIFY(rec->was_stopped());
        QVERIFY(!QFileInfo::exists(output));
    }
};

QTEST_GUILESS_MAIN(TestGifFit)
#include "test_gif_fit.moc"
