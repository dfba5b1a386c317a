#include "queue/media_probe.h"
#include "queue/size_estimates.h"
#include "queue/video_recipe.h"

#include "support/media.h"
#include "support/option_ids.h"
#include "support/process_watch.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The sizes a page shows before Export, worked out in the background: an answer for options
// that have changed since is never delivered, a cancel leaves no answer, and the object may go
// mid-estimate without leaving a thread or an ffmpeg behind.

using namespace quarnel;

namespace {

std::shared_ptr<const queue::Recipe> video_recipe(const QString& resolution, const QString& goal) {
    engine::EncodeOptions opts;
    opts.resolution = quarnel::engine::choice_or(QString(resolution), opts.resolution);
    quarnel::test_ids::take_goal(opts, QString(goal));
    opts.never_enlarge = true;
    return std::make_shared<queue::VideoRecipe>(opts);
}

bool make(const QString& path, const QString& size, double seconds) {
    QProcess ffmpeg;
    ffmpeg.start(media::system_ffmpeg(),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("testsrc2=s=%1:r=25,noise=alls=20:allf=t").arg(size),
                  QStringLiteral("-t"), QString::number(seconds), QStringLiteral("-c:v"),
                  QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
                  QStringLiteral("-g"), QStringLiteral("25"), QStringLiteral("-pix_fmt"),
                  QStringLiteral("yuv420p"), path});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0;
}

} // namespace

class TestSizeEstimates : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QTemporaryDir temp_;
    QString small_;
    QString large_;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid() && temp_.isValid());
        process_watch::isolate_temp_dir(temp_.path());
        small_ = dir_.filePath(QStringLiteral("small.mp4"));
        large_ = dir_.filePath(QStringLiteral("large.mp4"));
        QVERIFY(make(small_, QStringLiteral("320x180"), 6.0));
        QVERIFY(make(large_, QStringLiteral("1280x720"), 40.0));
    }
    void cleanup() {
        QTRY_COMPARE_WITH_TIMEOUT(queue::running_probe_count(), 0, 10000);
        QCOMPARE(process_watch::child_process_count(), 0);
        QVERIFY(QDir(temp_.path()).isEmpty());
    }

    void an_answer_for_changed_options_is_dropped() {
        const std::shared_ptr<const queue::Recipe> before =
            video_recipe(QStringLiteral("original"), QStringLiteral("quality"));
        const std::shared_ptr<const queue::Recipe> now =
            video_recipe(QStringLiteral("480"), QStringLiteral("optimal"));
        const std::optional<engine::SizeEstimate> expected =
            now->estimate(small_, std::nullopt, engine::StopToken(), {});
        QVERIFY(expected);
        queue::SizeEstimates estimates;
        QSignalSpy told(&estimates, &queue::SizeEstimates::estimated);
        estimates.estimate(7, small_, before);
        estimates.estimate(7, small_, now);
        QCOMPARE(estimates.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, 60000);
        QCOMPARE(told.at(0).at(0).value<quint64>(), quint64{7});
        QCOMPARE(told.at(0).at(1).value<qint64>(), expected->bytes);
        QVERIFY(!estimates.estimating(7));
        // The first request's answer, had it been on its way, stays unheard.
        QTest::qWait(500);
        QCOMPARE(told.size(), 1);
    }

    void the_early_figure_comes_before_the_same_answer() {
        const std::shared_ptr<const queue::Recipe> recipe =
            video_recipe(QStringLiteral("480"), QStringLiteral("optimal"));
        const std::optional<engine::SizeEstimate> alone =
            recipe->estimate(small_, std::nullopt, engine::StopToken(), {});
        QVERIFY(alone);
        queue::SizeEstimates estimates;
        QStringList heard;
        qint64 early = 0;
        qint64 answer = 0;
        connect(&estimates, &queue::SizeEstimates::estimated_early, this,
                [&](quint64, qint64 bytes) {
                    heard << QStringLiteral("early");
                    early = bytes;
                });
        connect(&estimates, &queue::SizeEstimates::estimated, this, [&](quint64, qint64 bytes) {
            heard << QStringLiteral("answer");
            answer = bytes;
        });
        estimates.estimate(5, small_, recipe);
        QTRY_VERIFY_WITH_TIMEOUT(!estimates.estimating(5), 60000);
        QCOMPARE(heard, QStringList({QStringLiteral("early"), QStringLiteral("answer")}));
        QVERIFY(early > 0);
        // Telling the early figure changes nothing of the answer.
        QCOMPARE(answer, alone->bytes);
    }

    void a_cancel_at_the_early_figure_leaves_no_answer() {
        queue::SizeEstimates estimates;
        QSignalSpy told(&estimates, &queue::SizeEstimates::estimated);
        int early = 0;
        connect(&estimates, &queue::SizeEstimates::estimated_early, this, [&] {
            ++early;
            estimates.cancel_all();
        });
        estimates.estimate(2, large_,
                           video_recipe(QStringLiteral("original"), QStringLiteral("quality")));
        QTRY_COMPARE_WITH_TIMEOUT(early, 1, 120000);
        QCOMPARE(estimates.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(queue::running_probe_count(), 0, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(process_watch::child_process_count(), 0, 5000);
        QTest::qWait(200);
        QCOMPARE(told.size(), 0);
    }

    void a_file_that_cannot_be_read_is_unavailable() {
        queue::SizeEstimates estimates;
        QSignalSpy told(&estimates, &queue::SizeEstimates::estimated);
        QSignalSpy unavailable(&estimates, &queue::SizeEstimates::unavailable);
        estimates.estimate(3, dir_.filePath(QStringLiteral("missing.mp4")),
                           video_recipe(QStringLiteral("720"), QStringLiteral("optimal")));
        QTRY_COMPARE_WITH_TIMEOUT(unavailable.size(), 1, 20000);
        QCOMPARE(unavailable.at(0).at(0).value<quint64>(), quint64{3});
        QCOMPARE(told.size(), 0);
    }

    void a_cancel_leaves_no_answer_and_nothing_running_data() {
        QTest::addColumn<bool>("delete_object");
        QTest::newRow("cancel all, as Export does") << false;
        QTest::newRow("the object goes") << true;
    }
    void a_cancel_leaves_no_answer_and_nothing_running() {
        QFETCH(bool, delete_object);
        auto estimates = std::make_unique<queue::SizeEstimates>();
        QSignalSpy told(estimates.get(), &queue::SizeEstimates::estimated);
        QSignalSpy unavailable(estimates.get(), &queue::SizeEstimates::unavailable);
        estimates->estimate(1, large_,
                            video_recipe(QStringLiteral("original"), QStringLiteral("quality")));
        QTRY_VERIFY_WITH_TIMEOUT(process_watch::child_process_count() > 0, 20000);
        if (delete_object) {
            estimates.reset();
        } else {
            estimates->cancel_all();
            QCOMPARE(estimates->count(), 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(queue::running_probe_count(), 0, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(process_watch::child_process_count(), 0, 5000);
        QTest::qWait(200);
        QCOMPARE(told.size() + unavailable.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSizeEstimates)
#include "test_size_estimates.moc"
