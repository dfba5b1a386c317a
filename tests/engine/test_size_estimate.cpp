/*
 * Makes short clips with the system's ffmpeg, asks estimate_size what a conversion of them would
 * weigh, then runs the same conversion and holds the two byte counts against each other. The
 * estimate comes first and the job second, both from one set of options, so that they speak of the
 * same work. The tests share one folder, room_, and reuse file names in it; real_size takes the
 * output away once it is measured. After every row, cleanup looks for child processes and
 * temporary entries left behind.
 */
#include "engine/estimate/size_estimate.h"

#include "job_harness.h"
#include "support/media.h"
#include "support/option_ids.h"
#include "support/process_watch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <atomic>
#include <functional>

// The size told before a conversion: near what the job then makes, on clips of a few kinds;
// nothing for a file that cannot be converted; a stop that ends it at once, leaving no child and
// no file. The tight accuracy is the benchmark's (bench/size_estimate.cpp).

using namespace quarnel;
using namespace quarnel::engine;

namespace {

// A clip from a lavfi picture, with a tone when `audio`, coded at a high quality as a camera's
// would be.
bool make(const QString& path, const QString& picture, double seconds, bool audio) {
    // The -y matters: rows of one test write the same file name again, and ffmpeg would otherwise
    // not overwrite it.
    QStringList args{QStringLiteral("-v"),
                     QStringLiteral("error"),
                     QStringLiteral("-y"),
                     QStringLiteral("-f"),
                     QStringLiteral("lavfi"),
                     QStringLiteral("-i"),
                     picture};
    // No -map is needed for the tone: by default ffmpeg takes one video and one audio stream from
    // its inputs.
    if (audio) {
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("sine=f=440:sample_rate=48000");
    }
    // Both lavfi sources are endless, so -t, placed after the inputs to act on the output, is what
    // ends the clip. With -g 25 at 25 frames a second, a key frame comes at least once a second.
    args << QStringLiteral("-t") << QString::number(seconds) << QStringLiteral("-c:v")
         << QStringLiteral("libx264") << QStringLiteral("-preset") << QStringLiteral("ultrafast")
         << QStringLiteral("-crf") << QStringLiteral("16") << QStringLiteral("-g")
         << QStringLiteral("25") << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p") << path;
    QProcess ffmpeg;
    ffmpeg.start(media::system_ffmpeg(), args);
    // waitForFinished is false when ffmpeg did not start or ran past two minutes, so the exit code
    // is read only from a run that ended.
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0;
}

// The noise differs from frame to frame (allf=t), so little can be predicted from the frame before
// and the clip costs many bytes.
const QString GRAIN = QStringLiteral("testsrc2=s=480x270:r=25,noise=alls=24:allf=t");
// The same picture without noise, which codes far smaller: the estimate has to hold at both ends.
const QString PATTERN = QStringLiteral("testsrc2=s=480x270:r=25");
// A new still picture every second, as slides: what the clip costs is mostly its changes.
const QString SLIDES = QStringLiteral("testsrc2=s=480x270:r=1,fps=25");

} // namespace

class TestSizeEstimate : public QObject {
    Q_OBJECT

private:
    // Entered once in initTestCase and shared by the tests, so an input stays in place until a
    // later row writes over it or removes it.
    JobRoom room_;

    // The size of what the job makes, measured; 0 when it failed.
    qint64 real_size(Recorder rec, const QString& output) {
        // An empty text from finish_job means success; otherwise it tells what went wrong and goes
        // to the test's output.
        const QString wrong = finish_job(*rec);
        if (!wrong.isEmpty()) {
            qWarning("%s", qPrintable(wrong));
            return 0;
        }
        // Measured before the removal below. A missing file has size 0 here, which check_near
        // refuses just as it does a failed job.
        const qint64 bytes = QFileInfo(output).size();
        QFile::remove(output);
        return bytes;
    }

    // A failed check returns from this helper and not from the test that called it; the test is
    // still recorded as failed.
    void check_near(qint64 estimate, qint64 real) {
        // Must come before the division: real_size gives 0 for a failed job.
        QVERIFY(real > 0);
        const double ratio = static_cast<double>(estimate) / static_cast<double>(real);
        qInfo("estimate %lld, real %lld (%.2f)", static_cast<long long>(estimate),
              static_cast<long long>(real), ratio);
        // Both ends are excluded: for a real size of 1,000,000 bytes, 700,000 passes (0.70) and
        // 1,600,000 does not (1.60).
        QVERIFY2(ratio > 0.6 && ratio < 1.6, qPrintable(QString::number(ratio)));
    }

private Q_SLOTS:
    // When this fails, QTest runs none of the tests, which could not do without the folder.
    void initTestCase() { QVERIFY(room_.enter()); }
    void cleanup() {
        // Runs after each row, so a process left running is charged to the row that left it.
        QCOMPARE(process_watch::child_process_count(), 0);
        // Folders and hidden entries are counted too, not just plain files.
        QVERIFY(QDir(QDir::tempPath())
                    .entryList({QStringLiteral("kxest_*")}, QDir::AllEntries | QDir::Hidden)
                    .isEmpty());
    }

    void a_video_estimate_is_near_the_result_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("audio");
        QTest::addColumn<QString>("goal");
        // Sampled: longer than the samples together, with an early figure from half of them;
        // whole: as short as they are, its answer alone.
        QTest::newRow("grain, sampled, sound") << GRAIN << 9.0 << true << QStringLiteral("optimal");
        QTest::newRow("pattern, sampled") << PATTERN << 9.0 << false << QStringLiteral("quality");
        QTest::newRow("grain, whole") << GRAIN << 3.0 << false << QStringLiteral("optimal");
        QTest::newRow("slides, sampled") << SLIDES << 12.0 << false << QStringLiteral("optimal");
    }
    void a_video_estimate_is_near_the_result() {
        QFETCH(QString, picture);
        QFETCH(double, seconds);
        QFETCH(bool, audio);
        QFETCH(QString, goal);
        const QString input = room_.path(QStringLiteral("v.mp4"));
        QVERIFY(make(input, picture, seconds, audio));
        // These options go unchanged to the estimate and to the job below; a difference between
        // them would make the comparison meaningless.
        EncodeOptions opts;
        opts.resolution = quarnel::engine::Resolution::P480;
        quarnel::test_ids::take_goal(opts, QString(goal));
        opts.never_enlarge = true;
        // Filled by the callback while the estimate runs, and read after estimate_size has
        // returned.
        QList<SizeEstimate> early;
        const std::optional<SizeEstimate> estimate =
            estimate_size(input, opts, std::nullopt, StopToken(),
                          [&](const SizeEstimate& figure) { early << figure; });
        QVERIFY(estimate);
        QVERIFY(!estimate->bound);
        QVERIFY(estimate->took.count() >= 0);
        // Nothing written beside the input.
        QCOMPARE(QDir(room_.folder()).entryList(QDir::Files).size(), 1);
        const QString output = room_.path(QStringLiteral("v_out.mp4"));
        const qint64 real = real_size(start_video(input, output, opts), output);
        check_near(estimate->bytes, real);
        // Tells the rows apart by length: 9 and 12 seconds are sampled, 3 seconds is made whole
        // and must give no early figure.
        const bool sampled = seconds > 4.0;
        QCOMPARE(early.size(), sampled ? 1 : 0);
        if (sampled) {
            // The comparison of counts above has already left the test if the list were empty, so
            // first() has an element. The early figure may not claim more time than the final one.
            QVERIFY(early.first().took <= estimate->took);
            QVERIFY(!early.first().bound);
            // The early figure has to keep within the same range as the final one.
            check_near(early.first().bytes, real);
        }
    }

    void a_stop_at_the_early_figure_ends_it() {
        const QString input = room_.path(QStringLiteral("v.mp4"));
        // Nine seconds, as in the sampled rows above, because a clip made whole gives no early
        // figure to stop at.
        QVERIFY(make(input, GRAIN, 9.0, false));
        const StopToken stop;
        int early = 0;
        const std::optional<SizeEstimate> estimate =
            estimate_size(input, EncodeOptions{}, std::nullopt, stop, [&](const SizeEstimate&) {
                ++early;
                // The stop is asked for from inside the callback, while estimate_size is still
                // running.
                stop.request_stop();
            });
        QCOMPARE(early, 1);
        // A stopped estimate gives nothing at all, although a usable figure had already been told.
        QVERIFY(!estimate);
        QCOMPARE(process_watch::child_process_count(), 0);
    }

    void a_gif_estimate_is_near_the_result_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<double>("length");
        QTest::addColumn<QString>("goal");
        QTest::newRow("grain, sampled") << GRAIN << 0.0 << QStringLiteral("optimal");
        QTest::newRow("pattern, sampled, smallest") << PATTERN << 0.0 << QStringLiteral("smallest");
        QTest::newRow("pattern, made whole") << PATTERN << 3.0 << QStringLiteral("quality");
    }
    void a_gif_estimate_is_near_the_result() {
        QFETCH(QString, picture);
        QFETCH(double, length);
        QFETCH(QString, goal);
        const QString input = room_.path(QStringLiteral("g.mp4"));
        QVERIFY(make(input, picture, 8.0, false));
        GifOptions opts;
        quarnel::test_ids::take_goal(opts, QString(goal));
        opts.duration_sec = length;
        // A length of 3.0 takes seconds 1 to 4 of the 8-second clip, so the start offset is tested
        // as well; a length of 0.0 leaves start and duration both at zero.
        opts.start_sec = length > 0.0 ? 1.0 : 0.0;
        opts.never_enlarge = true;
        const std::optional<SizeEstimate> estimate = estimate_size(input, opts, std::nullopt);
        QVERIFY(estimate);
        const QString output = room_.path(QStringLiteral("g_out.gif"));
        check_near(estimate->bytes, real_size(start_gif(input, output, opts), output));
    }

    void a_fit_is_estimated_at_its_limit() {
        const QString input = room_.path(QStringLiteral("f.mp4"));
        QVERIFY(make(input, GRAIN, 3.0, false));
        EncodeOptions video;
        quarnel::test_ids::take_goal(video, QStringLiteral("fit"));
        video.size_limit = 100'000;
        const std::optional<SizeEstimate> at_limit = estimate_size(input, video, std::nullopt);
        // The value is tested for before bound is read, as reading an empty optional is undefined.
        QVERIFY(at_limit && at_limit->bound);
        QCOMPARE(at_limit->bytes, qint64{100'000});
        // Fitting never makes a file larger than the one it came from.
        video.size_limit = 1'000'000'000;
        // The limit of 1,000,000,000 bytes is far above a three-second clip, so the answer is the
        // input's own size, to the byte.
        QCOMPARE(estimate_size(input, video, std::nullopt)->bytes, QFileInfo(input).size());
    }

    void a_file_that_cannot_be_converted_has_no_estimate_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        // A null array means that no file is made.
        QTest::newRow("missing") << QStringLiteral("missing.mp4") << QByteArray();
        QTest::newRow("text named .mp4") << QStringLiteral("notes.mp4") << QByteArray("hello\n");
        // An empty string literal gives an array that is empty but not null, so a file of zero
        // bytes is made, unlike in the row "missing".
        QTest::newRow("empty") << QStringLiteral("empty.mp4") << QByteArray("");
    }
    void a_file_that_cannot_be_converted_has_no_estimate() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString input = room_.path(name);
        if (!content.isNull()) {
            // The file is closed at the end of this block, which puts its bytes on disk before the
            // estimates read it.
            QFile file(input);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QVERIFY(!estimate_size(input, EncodeOptions{}, std::nullopt));
        QVERIFY(!estimate_size(input, GifOptions{}, std::nullopt));
        // Facts that claim a length do not make a number of an unreadable file.
        MediaFacts claimed;
        claimed.seconds = 10.0;
        QVERIFY(!estimate_size(input, EncodeOptions{}, claimed));
        QFile::remove(input);
    }

    void a_stop_ends_it_at_once_data() {
        QTest::addColumn<bool>("gif");
        QTest::newRow("video") << false;
        QTest::newRow("gif") << true;
    }
    void a_stop_ends_it_at_once() {
        QFETCH(bool, gif);
        const QString input = room_.path(QStringLiteral("long.mp4"));
        // Large, noisy and 30 seconds long, so that work is still going on when the stop comes.
        QVERIFY(make(input, QStringLiteral("testsrc2=s=1280x720:r=25,noise=alls=20:allf=t"), 30.0,
                     false));
        const StopToken stop;
        // Atomic because the worker writes it while this thread polls it. The estimate itself
        // needs no such care: it is read after wait() has seen the thread end.
        std::atomic<bool> answered{false};
        std::optional<SizeEstimate> estimate;
        QThread* worker = QThread::create([&] {
            EncodeOptions video;
            video.resolution = quarnel::engine::Resolution::Original;
            video.goal = quarnel::engine::Goal::Quality;
            GifOptions picture;
            picture.width = quarnel::engine::GifWidth::W1080;
            estimate = gif ? estimate_size(input, picture, std::nullopt, stop)
                           : estimate_size(input, video, std::nullopt, stop);
            answered = true;
        });
        worker->start();
        // Once its ffmpeg runs.
        QTRY_VERIFY_WITH_TIMEOUT(process_watch::child_process_count() > 0 || answered, 20000);
        // Lets ffmpeg get into its work, so that the stop meets a running process and not one just
        // starting.
        QThread::msleep(300);
        QElapsedTimer clock;
        clock.start();
        stop.request_stop();
        // False when the thread has not ended within five seconds, which is the bound this test
        // sets on a stop.
        QVERIFY(worker->wait(5000));
        qInfo("ended %lld ms after the stop", static_cast<long long>(clock.elapsed()));
        // Allowed only after the wait above: destroying a QThread that still runs ends the
        // program.
        delete worker;
        QVERIFY(!estimate);
        QCOMPARE(process_watch::child_process_count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSizeEstimate)
#include "test_size_estimate.moc"
