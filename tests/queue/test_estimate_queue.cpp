#include "queue/estimate_queue.h"
#include "queue/media_probe.h"
#include "queue/video_recipe.h"

#include "support/env_guard.h"
#include "support/fake_tools.h"
#include "support/media.h"
#include "support/process_watch.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// A page's estimates in turn: no more run at once than allowed, in the order of the files, a file
// that leaves the list is stopped, a pause stops them all and starts none until the resume, and
// options changing drop every figure at once. An ffmpeg that never ends holds each estimate
// where the test can see it; one that codes the first run of samples and then never ends holds
// an estimate between its early figure and its answer.

using namespace Qt::StringLiterals;
using namespace quarnel;

namespace {

using State = queue::SizeGuess::State;

std::shared_ptr<const queue::Recipe> recipe() {
    return std::make_shared<queue::VideoRecipe>(engine::EncodeOptions{});
}

} // namespace

class TestEstimateQueue : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QTemporaryDir temp_;
    std::optional<EnvGuard> tools_;
    QStringList clips_;

    // The files 1, 2 and 3 in that order.
    QList<queue::EstimateQueue::File> files(const QList<quint64>& ids) const {
        QList<queue::EstimateQueue::File> list;
        for (const quint64 id : ids) {
            list.append({id, clips_.at(static_cast<int>(id) - 1)});
        }
        return list;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid() && temp_.isValid());
        process_watch::isolate_temp_dir(temp_.path());
        for (const QString& name : {u"a.mp4"_s, u"b.mp4"_s, u"c.mp4"_s}) {
            clips_ << dir_.filePath(name);
            QVERIFY(media::make_clip(clips_.last()));
        }
        const QString ffmpeg =
            fake_tools::fake_ffmpeg(dir_.filePath(u"tools"_s), u"exec sleep 600\n"_s,
                                    u"exec '%1' \"$@\"\n"_s.arg(media::system_ffprobe()));
        tools_.emplace("QUARNEL_FFMPEG", ffmpeg.toUtf8());
    }
    void cleanup() {
        QTRY_COMPARE_WITH_TIMEOUT(queue::running_probe_count(), 0, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(process_watch::child_process_count(), 0, 10000);
    }

    void one_at_a_time_in_the_files_order() {
        queue::EstimateQueue estimates(1);
        estimates.set_files(files({1, 2, 3}));
        // Without a recipe, nothing is asked for.
        QCOMPARE(estimates.running(), 0);
        QCOMPARE(estimates.guess(1).state, State::None);
        estimates.set_recipe(recipe(), u"720"_s);
        QCOMPARE(estimates.running(), 1);
        QCOMPARE(queue::running_probe_count(), 1);
        for (const quint64 id : {1, 2, 3}) {
            QCOMPARE(estimates.guess(id).state, State::Pending);
            QCOMPARE(estimates.guess(id).input_bytes, QFileInfo(clips_.at(int(id) - 1)).size());
        }
        // The first file leaves the list: its estimate stops and the second one's turn comes.
        estimates.set_files(files({2, 3}));
        QCOMPARE(estimates.running(), 1);
        QCOMPARE(estimates.guess(1).state, State::None);
        QTRY_COMPARE_WITH_TIMEOUT(queue::running_probe_count(), 1, 5000);
    }

    void a_pause_stops_everything_until_the_resume() {
        queue::EstimateQueue estimates(2);
        estimates.set_files(files({1, 2, 3}));
        estimates.set_recipe(recipe(), u"720"_s);
        QCOMPARE(estimates.running(), 2);
        estimates.pause();
        QCOMPARE(estimates.running(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(queue::running_probe_count(), 0, 5000);
        // Files coming meanwhile wait too.
        estimates.set_files(files({3, 2, 1}));
        QCOMPARE(estimates.running(), 0);
        estimates.resume();
        QCOMPARE(estimates.running(), 2);
    }

    void an_early_figure_shows_until_its_estimate_stops_data() {
        QTest::addColumn<bool>("settle");
        QTest::newRow("the options settle") << true;
        QTest::newRow("Export pauses the estimates") << false;
    }
    void an_early_figure_shows_until_its_estimate_stops() {
        QFETCH(bool, settle);
        QTemporaryDir tools_dir;
        QVERIFY(tools_dir.isValid());
        const QString once = tools_dir.filePath(u"coded"_s);
        // The first ffmpeg codes; every later one hangs, as a long second run would.
        const QString ffmpeg = fake_tools::fake_ffmpeg(
            tools_dir.filePath(u"tools"_s),
            u"if [ -e '%1' ]; then exec sleep 600; fi\n: > '%1'\nexec '%2' \"$@\"\n"_s.arg(
                once, media::system_ffmpeg()),
            u"exec '%1' \"$@\"\n"_s.arg(media::system_ffprobe()));
        const EnvGuard tools("QUARNEL_FFMPEG", ffmpeg.toUtf8());
        const QString clip = dir_.filePath(u"six_seconds.mp4"_s);
        QVERIFY(QFileInfo::exists(clip) || media::make_clip(clip, {.seconds = 6.0}));
        queue::EstimateQueue estimates(1);
        QSignalSpy answered(&estimates, &queue::EstimateQueue::answered);
        estimates.set_files({{9, clip}});
        estimates.set_recipe(recipe(), u"720"_s);
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 1, 60000);
        QCOMPARE(estimates.guess(9).state, State::Known);
        QVERIFY(estimates.guess(9).bytes > 0);
        QCOMPARE(estimates.running(), 1);
        if (settle) {
            estimates.settle();
            estimates.set_recipe(recipe(), u"720"_s);
        } else {
            estimates.pause();
        }
        // The stopped estimate's early figure is not kept as if it were the answer.
        QCOMPARE(estimates.guess(9).state, State::Pending);
        if (!settle) {
            estimates.resume();
            QCOMPARE(estimates.guess(9).state, State::Pending);
        }
        estimates.set_files({});
        QTRY_COMPARE_WITH_TIMEOUT(queue::running_probe_count(), 0, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(process_watch::child_process_count(), 0, 5000);
    }

    void settling_options_drop_every_figure() {
        queue::EstimateQueue estimates(1);
        estimates.set_files(files({1}));
        estimates.set_recipe(recipe(), u"720"_s);
        estimates.settle();
        QVERIFY(estimates.settling());
        QCOMPARE(estimates.running(), 0);
        QCOMPARE(estimates.guess(1).state, State::Pending);
        // Options that give nothing to estimate.
        estimates.set_recipe(nullptr, u"720"_s);
        QCOMPARE(estimates.guess(1).state, State::None);
        QCOMPARE(estimates.running(), 0);
    }
};

QTEST_GUILESS_MAIN(TestEstimateQueue)
#include "test_estimate_queue.moc"
