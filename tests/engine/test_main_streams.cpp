// A file of several video streams converts its main one in every mode: the probe picks it, and
// the job, the fit and the estimate all take it through the one plan they make of the options and
// the probe. A phone's motion photo is the case in point: its still is the larger picture, which
// FFmpeg left to itself would take.

#include "job_harness.h"

#include "engine/estimate/size_estimate.h"
#include "engine/gif/gif_command.h"
#include "engine/tools/input_checks.h"
#include "engine/video/video_command.h"

#include "support/media.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace quarnel;
using namespace quarnel::engine;
using namespace Qt::StringLiterals;

// Lets StreamPick travel through a test table, in addColumn and QFETCH. The macro has to stand
// outside every namespace, hence the full name.
Q_DECLARE_METATYPE(quarnel::engine::StreamPick)

namespace {

// The size an estimate may be off the real result.
constexpr double ESTIMATE_SLACK = 0.15;

// ffprobe's JSON for these streams.
QByteArray probe_json(const QStringList& streams) {
    // Joining with commas keeps the JSON valid for one stream as well as for several. The duration
    // is fixed at 3.0 and written as a string, so rows differ in their streams alone.
    return (u"{\"streams\":["_s + streams.join(u',') + u"],\"format\":{\"duration\":\"3.0\"}}"_s)
        .toUtf8();
}

// The height follows from the width in whole numbers at 4:3, so 320 gives 240 and 1280 gives 960.
// The cover flag is off unless a row asks for it.
QString video_stream(int index, int width, int frames, const QString& rate, bool marked,
                     bool cover = false) {
    // Each arg call fills the lowest placeholder left, so the order of the calls must match %1 to
    // %7.
    return uR"({"index":%1,"codec_type":"video","codec_name":"h264","width":%2,"height":%3,)"
           uR"("avg_frame_rate":"%4","nb_frames":"%5","disposition":{"default":%6,)"
           uR"("attached_pic":%7}})"_s.arg(index)
               .arg(width)
               .arg(width * 3 / 4)
               .arg(rate)
               .arg(frames)
               .arg(marked ? 1 : 0)
               .arg(cover ? 1 : 0);
}

QString sound_stream(int index, bool marked) {
    return uR"({"index":%1,"codec_type":"audio","codec_name":"aac","disposition":{"default":%2}})"_s
        .arg(index)
        .arg(marked ? 1 : 0);
}

} // namespace

// The photo is made and probed once, and the tests then only read photo_ and facts_. Plans, jobs
// and estimates all start from those same facts, so a wrong pick by the probe would show in each
// of them.
class TestMainStreams : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString photo_;
    MediaFacts facts_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    // The job the recipe makes: of the plan of the options and the probe, the probe's facts
    // with the files.
    Recorder start_video_job(const QString& output, const EncodeOptions& opts) {
        const JobFiles files{photo_, output, facts_};
        const VideoPlan plan = plan_video(opts, facts_);
        // The lambda holds references to files, plan and opts, so it has to run before this
        // function returns. Storing it for later would leave them dangling.
        return start_recorded_job(
            [&]() -> std::unique_ptr<Job> {
                // The size limit alone decides between the fitting job and the plain one; both
                // receive the same files and the same plan.
                if (opts.size_limit) {
                    return std::make_unique<VideoFitJob>(files, plan, u"en"_s);
                }
                return std::make_unique<VideoJob>(files, plan, u"en"_s);
            },
            {});
    }

    Recorder start_gif_job(const QString& output, const GifOptions& opts) {
        const JobFiles files{photo_, output, facts_};
        const GifPlan plan = plan_gif(opts, facts_);
        // Works as in start_video_job, with the same rule that the lambda must not outlive this
        // call.
        return start_recorded_job(
            [&]() -> std::unique_ptr<Job> {
                if (opts.size_limit) {
                    return std::make_unique<GifFitJob>(files, plan, u"en"_s);
                }
                return std::make_unique<GifJob>(files, plan, u"en"_s);
            },
            {});
    }

    // Accepts a deviation of 15% either way: for a real size of 1,000,000 bytes, estimates from
    // about 850,000 to 1,150,000 pass. The first check also keeps the division from a zero. A
    // failed QVERIFY returns from this helper only, so the calling test goes on although it is
    // marked as failed.
    static void check_near(qint64 estimate, qint64 real) {
        QVERIFY(real > 0);
        const double ratio = static_cast<double>(estimate) / static_cast<double>(real);
        QVERIFY2(qAbs(ratio - 1.0) <= ESTIMATE_SLACK,
                 qPrintable(u"estimate %1, result %2"_s.arg(estimate).arg(real)));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        photo_ = path(u"motion.mp4"_s);
        QVERIFY(media::make_motion_photo(photo_));
        facts_ = probe_media(photo_);
    }

    void the_main_streams_are_picked_data() {
        QTest::addColumn<QStringList>("streams");
        QTest::addColumn<StreamPick>("picked");
        // The still has everything else in its favour: it comes first, is larger and carries the
        // default mark. Its single frame against 90 still rules it out.
        QTest::newRow("a motion photo's still, first and marked, is passed over")
            << QStringList{video_stream(0, 1280, 1, u"1/1"_s, true),
                           video_stream(1, 320, 90, u"30/1"_s, false), sound_stream(2, true)}
            << StreamPick{1, 2};
        QTest::newRow("a still of two frames too")
            << QStringList{video_stream(0, 320, 90, u"30/1"_s, false),
                           video_stream(1, 4000, 2, u"30/1"_s, true)}
            << StreamPick{0, std::nullopt};
        // Both streams last 12 seconds, 12 frames at 1 per second and 300 at 25, so the length
        // cannot tell them apart; the frame rate and count can.
        QTest::newRow("a picture far slower than the others is a still")
            << QStringList{video_stream(0, 1920, 12, u"1/1"_s, false),
                           video_stream(1, 640, 300, u"25/1"_s, false)}
            << StreamPick{1, std::nullopt};
        QTest::newRow("a cover picture is no video")
            << QStringList{video_stream(0, 600, 1, u"0/0"_s, false, true),
                           video_stream(1, 320, 90, u"30/1"_s, false)}
            << StreamPick{1, std::nullopt};
        // Among moving pictures the mark outweighs the frame count: 100 marked frames win over 300
        // unmarked ones.
        QTest::newRow("the marked one among moving pictures")
            << QStringList{video_stream(0, 320, 300, u"30/1"_s, false),
                           video_stream(1, 320, 100, u"30/1"_s, true)}
            << StreamPick{1, std::nullopt};
        QTest::newRow("else the one with most frames")
            << QStringList{video_stream(0, 320, 100, u"30/1"_s, false),
                           video_stream(1, 320, 300, u"30/1"_s, false)}
            << StreamPick{1, std::nullopt};
        QTest::newRow("the marked sound")
            << QStringList{video_stream(0, 320, 90, u"30/1"_s, true), sound_stream(1, false),
                           sound_stream(2, true)}
            << StreamPick{0, 2};
        // The stream's index is 3 though it is the only one listed, so the pick must be the index
        // that ffprobe reports and not the position in the list. With no moving picture to prefer,
        // a still is accepted.
        QTest::newRow("only stills: the first")
            << QStringList{video_stream(3, 640, 1, u"1/1"_s, false)} << StreamPick{3, std::nullopt};
        QTest::newRow("sound alone")
            << QStringList{sound_stream(0, false)} << StreamPick{std::nullopt, 0};
    }
    void the_main_streams_are_picked() {
        QFETCH(QStringList, streams);
        QFETCH(StreamPick, picked);
        // Feeds the JSON straight to the parser, so these rows need neither a media file nor a run
        // of ffprobe.
        const MediaFacts facts = detail::media_facts_from_json(probe_json(streams));
        QCOMPARE(facts.picked, picked);
        // Asks whether a sound stream was picked, not for its number: index 0 is a valid stream,
        // as in the row with sound alone.
        QCOMPARE(facts.has_audio, picked.audio.has_value());
    }

    // The probe of a real motion photo, and the plan's command line that takes its motion.
    void the_motion_photo_is_probed_as_its_motion() {
        QCOMPARE(facts_.picked.video, std::optional(media::MOTION_PHOTO_MOTION_STREAM));
        QCOMPARE(facts_.frame, std::optional(FrameSize{320, 240}));
        // The test for a value comes first, so an unknown duration fails the check instead of
        // being dereferenced.
        QVERIFY(facts_.seconds && qAbs(*facts_.seconds - 3.0) < 0.1);
        const QStringList args =
            build_ffmpeg_args(photo_, path(u"o.mp4"_s), EncodeOptions(), path(u"p.txt"_s));
        QVERIFY(!args.contains(u"0:1"_s)); // the options alone name no stream
        const QStringList planned = video_args(plan_video(EncodeOptions(), facts_), photo_,
                                               path(u"o.mp4"_s), path(u"p.txt"_s));
        // Takes the first -map and the three arguments after it, which fixes the order too: the
        // picture first, then the sound.
        QCOMPARE(planned.mid(planned.indexOf(u"-map"_s), 4),
                 (QStringList{u"-map"_s, u"0:1"_s, u"-map"_s, u"0:2"_s}));
    }

    void every_mode_converts_the_motion_data() {
        QTest::addColumn<bool>("gif");
        QTest::addColumn<bool>("fit");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("frames");
        QTest::newRow("video") << false << false << 320 << 90;
        QTest::newRow("video fitted") << false << true << 320 << 90;
        // The motion has 90 frames in 3 seconds, 30 per second. The GIF is expected at half of
        // that, 15 per second, hence 45 frames.
        QTest::newRow("gif") << true << false << 320 << 45;
        QTest::newRow("gif fitted") << true << true << 320 << 45;
    }
    void every_mode_converts_the_motion() {
        QFETCH(bool, gif);
        QFETCH(bool, fit);
        QFETCH(int, width);
        QFETCH(int, frames);
        // Gives the four rows their own files: video.mp4, video_fit.mp4, gif.gif and gif_fit.gif.
        const QString output = path(u"%1%2.%3"_s.arg(
            gif ? u"gif"_s : u"video"_s, fit ? u"_fit"_s : QString(), gif ? u"gif"_s : u"mp4"_s));
        Recorder job;
        if (gif) {
            GifOptions opts;
            opts.never_enlarge = true;
            if (fit) {
                // Setting a limit is what makes start_gif_job choose the fitting job; the video
                // branch works the same way.
                opts.size_limit = 8'000'000;
            }
            job = start_gif_job(output, opts);
        } else {
            EncodeOptions opts;
            opts.never_enlarge = true;
            if (fit) {
                opts.size_limit = 10'000'000;
            }
            job = start_video_job(output, opts);
        }
        const QString problem = finish_job(*job);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(job->ending(), std::optional(JobRecorder::Ending::Succeeded));
        // The log names the stream it converts, and the one it leaves out.
        QVERIFY2(
            job->log_lines().contains(u"[settings] video stream #1 (h264, 320×240, 90 frames)"_s),
            qPrintable(job->log_text()));
        QVERIFY2(
            job->log_lines().contains(u"[note] the other video streams are not converted: #0"_s),
            qPrintable(job->log_text()));
        const media::ProbeInfo result = media::probe(output, true);
        QCOMPARE(result.width, width);
        // One frame of tolerance, so 89 to 91 pass for video and 44 to 46 for GIF.
        QVERIFY2(qAbs(result.frames - frames) <= 1, qPrintable(QString::number(result.frames)));

        // The estimate codes samples of the same plan.
        std::optional<SizeEstimate> estimate;
        if (gif) {
            estimate = estimate_size(photo_, GifOptions{.never_enlarge = true}, facts_);
        } else {
            estimate = estimate_size(photo_, EncodeOptions{.never_enlarge = true}, facts_);
        }
        QVERIFY(estimate);
        // The estimate is made from options without a size limit, so it is comparable only to the
        // unfitted results. In the fitted rows it merely has to exist.
        if (!fit) {
            check_near(estimate->bytes, QFileInfo(output).size());
        }
    }
};

// A QCoreApplication is enough for these tests, and the moc include serves the Q_OBJECT class
// defined above.
QTEST_GUILESS_MAIN(TestMainStreams)
#include "test_main_streams.moc"
