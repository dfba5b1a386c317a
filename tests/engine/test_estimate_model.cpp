#include "engine/estimate/picture_changes.h"
#include "engine/estimate/sample_model.h"

#include <QTest>

// From the samples' frames to the whole clip: where each sample opens, what its opening costs
// and how often the whole pays it; and the changes of picture seen between key frames.

using namespace quarnel::engine::detail;

namespace {

// Samples of `each` frames at 25 a second, one after the other; each opens with `opening` bytes
// then one frame of `second` bytes, then frames of `settled` bytes. `shift`: the frames that
// each sample after the first comes short, as a sample cut from a key frame may.
QList<CodedFrame> samples(int count, int each, qint64 opening, qint64 second, qint64 settled,
                          int shift = 0) {
    QList<CodedFrame> frames;
    int at = 0;
    for (int s = 0; s < count; ++s) {
        const int length = s == 0 ? each : each - shift;
        for (int i = 0; i < length; ++i) {
            CodedFrame frame;
            frame.seconds = at++ / 25.0;
            frame.duration = 1.0 / 25.0;
            frame.bytes = i == 0 ? opening : i == 1 ? second : settled;
            frame.key = i == 0 && s == 0;
            frames << frame;
        }
    }
    return frames;
}

QByteArray thumbnail(uchar level) {
    return QByteArray(KEY_THUMB_BYTES, static_cast<char>(level));
}

} // namespace

class TestEstimateModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void a_sample_opens_at_its_largest_frame_near_its_place_data() {
        QTest::addColumn<int>("shift");
        QTest::newRow("full length") << 0;
        QTest::newRow("a frame short") << 1;
        QTest::newRow("two frames short") << 2;
    }
    void a_sample_opens_at_its_largest_frame_near_its_place() {
        QFETCH(int, shift);
        const QList<CodedFrame> frames = samples(4, 25, 50'000, 1'000, 200, shift);
        const QList<qsizetype> firsts = sample_first_frames(frames, SampleLayout{4, 1.0});
        QCOMPARE(firsts, (QList<qsizetype>{0, 25, 50 - shift, 75 - 2 * shift}));
    }

    // An opening need not be a key frame: x264 codes a cut between samples as a whole picture in
    // a P frame when it finds no scene cut there.
    void the_openings_are_counted_as_often_as_the_whole_has_them_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("changes");
        QTest::addColumn<double>("openings");
        QTest::newRow("12 s, changes not counted") << 12.0 << -1 << 2.0;
        QTest::newRow("12 s, 3 changes") << 12.0 << 3 << 5.0;
        QTest::newRow("600 s, no change") << 600.0 << 0 << 61.0;
    }
    void the_openings_are_counted_as_often_as_the_whole_has_them() {
        QFETCH(double, seconds);
        QFETCH(int, changes);
        QFETCH(double, openings);
        const QList<CodedFrame> frames = samples(4, 25, 50'000, 1'000, 200);
        const std::optional<int> counted = changes < 0 ? std::nullopt : std::optional<int>(changes);
        const double bytes =
            whole_video_bytes(frames, SampleLayout{4, 1.0}, seconds, 25.0, counted);
        // An opening: its two frames above two settled ones.
        const double excess = 50'000 + 1'000 - 2 * 200;
        QCOMPARE(bytes, 200.0 * seconds * 25.0 + openings * excess);
    }

    // Samples coded in two runs: each run's first sample opens on an encoder just started, which
    // gives its first picture more than a new picture in the middle of a run gets.
    void the_clips_start_costs_a_runs_start_and_a_change_a_picture_mid_run() {
        const QList<CodedFrame> first_run = samples(2, 25, 60'000, 1'000, 200);
        const QList<CodedFrame> second_run = samples(2, 25, 60'000, 1'000, 200);
        QList<CodedFrame> frames = frames_one_after_other(first_run, second_run);
        for (const qsizetype mid_run : {25, 75}) {
            frames[mid_run].bytes = 50'000;
        }
        const double bytes = whole_video_bytes(frames, SampleLayout{4, 1.0, 2}, 12.0, 25.0, 3);
        // The start, then the regular key frame at the 250th frame and the three changes.
        QCOMPARE(bytes, 200.0 * 300 + (60'000 + 1'000 - 400) + 4 * (50'000 + 1'000 - 400));
        // Read as one run, the second run's fresh start would raise what each change costs.
        const double one_run = whole_video_bytes(frames, SampleLayout{4, 1.0}, 12.0, 25.0, 3);
        QVERIFY(one_run > bytes);
    }

    void a_second_run_follows_the_first_frame_for_frame() {
        QList<CodedFrame> then = samples(2, 25, 50'000, 1'000, 200);
        for (CodedFrame& frame : then) {
            frame.seconds += 7.0; // a run whose times do not start at nought
        }
        const QList<CodedFrame> joined =
            frames_one_after_other(samples(2, 25, 50'000, 1'000, 200), then);
        QCOMPARE(joined.size(), 100);
        for (qsizetype i = 0; i < joined.size(); ++i) {
            QCOMPARE(joined.at(i).seconds, static_cast<double>(i) / 25.0);
        }
        QCOMPARE(sample_first_frames(joined, SampleLayout{4, 1.0, 2}),
                 (QList<qsizetype>{0, 25, 50, 75}));
    }

    void a_change_inside_a_sample_is_left_to_the_count_of_changes() {
        QList<CodedFrame> frames = samples(4, 25, 50'000, 1'000, 200);
        frames[60].bytes = 40'000;
        const SampleLayout layout{4, 1.0};
        const std::optional<VideoSampleSplit> counted = split_video_samples(frames, layout, true);
        QVERIFY(counted);
        QCOMPARE(counted->settled_per_frame, 200.0);
        QVERIFY(openings_dominate(*counted));
        // Not counted by other means, the change is a part of the samples' rate.
        QVERIFY(split_video_samples(frames, layout, false)->settled_per_frame > 200.0);
    }

    void a_gif_pays_a_whole_picture_for_each_change() {
        // First pictures of 30 000 bytes, then frames of 100 (a pointer).
        const QList<CodedFrame> frames = samples(4, 10, 30'000, 100, 100);
        const SampleLayout layout{4, 0.4};
        const double bytes =
            whole_gif_bytes(frames, 4 * 30'000 + 36 * 100 + 800, layout, 12.0, 25.0, 3);
        // The header and palette once, the first picture, 299 settled frames, 3 changes.
        QCOMPARE(bytes, 800.0 + 30'000.0 + 299 * 100.0 + 3 * (30'000.0 - 100.0));
    }

    void busy_pictures_are_not_dominated_by_their_openings() {
        const QList<CodedFrame> frames = samples(4, 25, 60'000, 12'000, 10'000);
        const std::optional<VideoSampleSplit> split =
            split_video_samples(frames, SampleLayout{4, 1.0}, false);
        QVERIFY(split);
        QVERIFY(!openings_dominate(*split));
    }

    void changes_are_counted_between_key_frames_data() {
        QTest::addColumn<QByteArray>("thumbnails");
        QTest::addColumn<int>("key_frames");
        QTest::addColumn<int>("changes");
        QTest::newRow("none") << QByteArray() << 0 << 0;
        QTest::newRow("still") << thumbnail(90) + thumbnail(90) + thumbnail(90) << 3 << 0;
        // A pointer's few pixels are no change of picture; a new page is.
        QByteArray pointer = thumbnail(90);
        pointer[10] = static_cast<char>(200);
        QTest::newRow("a pointer moves") << thumbnail(90) + pointer << 2 << 0;
        QTest::newRow("two pages")
            << thumbnail(90) + thumbnail(90) + thumbnail(120) + thumbnail(90) << 4 << 2;
        QTest::newRow("a partial thumbnail is ignored")
            << thumbnail(90) + thumbnail(120) + QByteArray(5, 'x') << 2 << 1;
    }
    void changes_are_counted_between_key_frames() {
        QFETCH(QByteArray, thumbnails);
        QFETCH(int, key_frames);
        QFETCH(int, changes);
        const KeyFrameChanges found = key_frame_changes(thumbnails);
        QCOMPARE(found.key_frames, key_frames);
        QCOMPARE(found.changes, changes);
    }
};

QTEST_GUILESS_MAIN(TestEstimateModel)
#include "test_estimate_model.moc"
