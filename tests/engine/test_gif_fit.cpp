#include "engine/fit/gif_frame_bytes.h"
#include "engine/media/output_naming.h"
#include "engine/text/fit_texts.h"

#include "job_harness.h"
#include "support/env_guard.h"
#include "support/fake_tools.h"
#include "support/media.h"
#include "support/option_ids.h"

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
    quarnel::test_ids::take_goal(opts, QStringLiteral("fit"));
    opts.size_limit = limit;
    return opts; // 480 px, 15 fps, 256 colours: the page's defaults
}

} // namespace

class TestGifFit : public QObject {
    Q_OBJECT

private:
    JobRoom room_;
    QString grain_;   // 640x360, 8 s of moving grain: large as a GIF
    QString pattern_; // 640x360, 3 s of an easy test pattern
    QString pan_;     // 640x360, 8 s of a test pattern panning sideways

    QString output_for(const QString& input, const GifOptions& opts) const {
        return unique_output_path(
            gif_output_path_for(input, opts.goal, opts.width, opts.size_limit));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(room_.enter());
        grain_ = room_.path(QStringLiteral("grain.mp4"));
        pattern_ = room_.path(QStringLiteral("pattern.mp4"));
        QVERIFY(make(grain_, QStringLiteral("testsrc2=s=640x360:r=25:d=8,noise=alls=40:allf=t")));
        QVERIFY(make(pattern_, QStringLiteral("testsrc2=s=640x360:r=25:d=3")));
        pan_ = room_.path(QStringLiteral("pan.mp4"));
        QVERIFY(make(pan_, QStringLiteral("testsrc2=s=640x360:r=25:d=8,scroll=horizontal=0.004")));
    }

    void cleanup() { QVERIFY(process_watch::leftover_progress_files().isEmpty()); }

    // A GIF far over the limit at the chosen settings gives way, stays under the limit and
    // fills it; the box's note names what was used.
    void a_large_gif_steps_down_and_stays_under_data() {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<qint64>("limit");
        QTest::newRow("grain, the width gives way") << QStringLiteral("grain") << qint64(1'500'000);
        QTest::newRow("a pan, the width gives way") << QStringLiteral("pan") << qint64(1'000'000);
        QTest::newRow("a pan, the rate gives way") << QStringLiteral("pan") << qint64(400'000);
    }

    void a_large_gif_steps_down_and_stays_under() {
        QFETCH(QString, clip);
        QFETCH(qint64, limit);
        const QString input = clip == QLatin1String("grain") ? grain_ : pan_;
        const GifOptions opts = fit_options(limit);
        const QString output = output_for(input, opts);
        const Recorder rec = start_gif(input, output, opts, QStringLiteral("en"));
        FINISH_JOB(rec);
        QVERIFY2(!rec->message(), qPrintable(rec->log_text()));
        const qint64 size = QFileInfo(output).size();
        QVERIFY2(size <= limit && size >= limit * 85 / 100,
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
        QVERIFY(QFile::remove(output));
    }

    // A GIF that fits but fills little of the limit is made once more, wider; the wider one is
    // kept only when it fits, else the one before it is. Here the samples' GIFs are made to
    // overstate by a third of the limit, so that the first whole GIF comes out thin, and the
    // second whole GIF is made to be over the limit or not.
    void a_thin_gif_is_made_wider_only_to_fit_data() {
        QTest::addColumn<bool>("wider_over");
        QTest::newRow("the wider GIF fits") << false;
        QTest::newRow("the wider GIF is over the limit") << true;
    }

    void a_thin_gif_is_made_wider_only_to_fit() {
        QFETCH(bool, wider_over);
        const qint64 limit = 1'000'000;
        const QString dir = room_.path(QStringLiteral("padding-%1").arg(wider_over));
        const QString ffmpeg = fake_tools::fake_ffmpeg(
            dir,
            QStringLiteral("'%1' \"$@\" || exit $?\n"
                           "case \"$out\" in *.gif) ;; *) exit 0 ;; esac\n"
                           "case \"$(basename \"$out\")\" in\n"
                           "kxfit_*) head -c %3 /dev/zero >> \"$out\" ;;\n"
                           "*) n=$(($(cat '%2/wholes' 2>/dev/null || echo 0) + 1))\n"
                           "   echo $n > '%2/wholes'\n"
                           "   if [ $n -ge 2 ] && [ %4 = 1 ]; then\n"
                           "     head -c %5 /dev/zero >> \"$out\"\n"
                           "   fi ;;\n"
                           "esac\n")
                .arg(media::system_ffmpeg(), dir, QString::number(limit / 3),
                     QString::number(wider_over ? 1 : 0), QString::number(limit)),
            QStringLiteral("exec '%1' \"$@\"\n").arg(media::system_ffprobe()));
        const EnvGuard fake("QUARNEL_FFMPEG", QFile::encodeName(ffmpeg));
        const GifOptions opts = fit_options(limit);
        const QString output = output_for(pan_, opts);
        const Recorder rec = start_gif(pan_, output, opts, QStringLiteral("en"));
        FINISH_JOB(rec);
        QVERIFY2(!rec->message(), qPrintable(rec->log_text()));
        const QList<JobStep> steps = rec->steps();
        QCOMPARE(steps.size(), 3); // the estimate, the GIF, the wider GIF
        QCOMPARE(steps.last().kind, JobStep::Kind::Retry);
        const QStringList measured = rec->lines_starting(QStringLiteral("[fit] result"));
        QCOMPARE(measured.size(), 2);
        const qint64 size = QFileInfo(output).size();
        QVERIFY2(size <= limit, qPrintable(rec->log_text()));
        QVERIFY2(rec->log_text().contains(
                     fit_text(FitText::GifKeptThinner, QStringLiteral("en"))) == wider_over,
                 qPrintable(rec->lines_starting(QStringLiteral("[fit")).join(QLatin1Char('\n'))));
        if (wider_over) {
            QVERIFY2(size < limit * 9 / 10, qPrintable(rec->log_text()));
        } else {
            QVERIFY2(size >= limit * 85 / 100, qPrintable(rec->log_text()));
        }
        // The note names the settings of the GIF that was kept.
        const media::ProbeInfo info = media::probe(output);
        QVERIFY2(rec->outcome()
                     .notes.join(QLatin1Char('\n'))
                     .contains(QStringLiteral("width %1 px").arg(info.width)),
                 qPrintable(rec->outcome().notes.join(QLatin1Char('\n'))));
        QVERIFY(QFile::remove(output));
    }

    // FFmpeg's GIF is read frame by frame: every byte is in the head, a frame or the tail, and
    // the frames' delays add up to the GIF's length.
    void a_gif_is_read_frame_by_frame() {
        const QString gif = room_.path(QStringLiteral("read.gif"));
        QProcess ffmpeg;
        ffmpeg.start(media::system_ffmpeg(),
                     {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                      QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc2=s=160x90:r=10:d=2"), gif});
        QVERIFY(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
        const std::optional<GifLayout> layout = read_gif_layout_file(gif);
        QVERIFY(layout);
        QCOMPARE(layout->frames.size(), 20);
        qint64 bytes = layout->head + layout->tail;
        int hundredths = 0;
        for (const GifFrameBytes& frame : layout->frames) {
            QVERIFY(frame.bytes > 0);
            bytes += frame.bytes;
            hundredths += frame.delay_cs;
        }
        QCOMPARE(bytes, QFileInfo(gif).size());
        QCOMPARE(hundredths, 200);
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
