#include "queue/gif_recipe.h"
#include "queue/job_queue.h"
#include "queue/media_probe.h"
#include "queue/refusals.h"
#include "queue/video_recipe.h"

#include "engine/jobs/thread.h"

#include "support/env_guard.h"
#include "support/fake_tools.h"
#include "support/media.h"
#include "support/option_ids.h"
#include "support/process_watch.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

// The queue every front end shares, with the real ffmpeg on generated clips: each file runs
// once, every refusal is made before a file's job starts, a file is probed only when the run or
// the front end needs it, the next file starts as soon as the last one ends, and a stop or a
// queue let go of leaves nothing behind. ffprobe is wrapped so that the test can count its runs;
// a file whose name holds "slow" goes to a stand-in ffmpeg that takes half a minute, unless a
// file named "quick" lies beside the clips.

using namespace Qt::StringLiterals;
using namespace quarnel;
using queue::FileRow;
using queue::JobQueue;
using queue::Refusal;
using queue::RowState;

namespace {

constexpr int RUN_WAIT_MS = 120000;

engine::GifOptions gif_from(double start, const QString& goal = u"optimal"_s) {
    engine::GifOptions opts;
    opts.start_sec = start;
    quarnel::test_ids::take_goal(opts, QString(goal));
    return opts;
}

// Runs the queue to its end; false when it did not end in time.
bool run_to_end(JobQueue& queue, std::shared_ptr<const queue::Recipe> recipe) {
    QSignalSpy ended(&queue, &JobQueue::run_ended);
    return queue.start(std::move(recipe), u"en"_s) && ended.wait(RUN_WAIT_MS);
}

} // namespace

Q_DECLARE_METATYPE(std::shared_ptr<const quarnel::queue::Recipe>)

class TestJobQueue : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QTemporaryDir tmp_;
    std::optional<EnvGuard> tools_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    QString clip(const QString& name, double seconds = 1.0) {
        const QString file = path(name);
        if (!QFileInfo::exists(file)) {
            media::ClipShape shape;
            shape.seconds = seconds;
            media::make_clip(file, shape);
        }
        return file;
    }

    // The files ffprobe was asked about, in order, since the last call.
    QStringList probed() {
        QFile log(path(u"probed.log"_s));
        QStringList files;
        if (log.open(QIODevice::ReadOnly)) {
            files = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
            log.close();
            log.remove();
        }
        return files;
    }

    const FileRow& row(const JobQueue& queue, int index) { return queue.files().rows().at(index); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(tmp_.isValid());
        process_watch::isolate_temp_dir(tmp_.path());
        const QString tools = path(u"tools"_s);
        QDir().mkpath(tools);
        fake_tools::write_script(
            tools + u"/ffprobe"_s,
            u"for last in \"$@\"; do :; done\necho \"$last\" >> '%1'\n"
            u"exec '%2' \"$@\"\n"_s.arg(path(u"probed.log"_s), media::system_ffprobe()));
        const QString ffmpeg = fake_tools::write_script(
            tools + u"/ffmpeg"_s,
            u"for out in \"$@\"; do :; done\n"
            u"case \"$out\" in *slow*) [ -e '%2' ] || exec sleep 30;; esac\n"
            u"exec '%1' \"$@\"\n"_s.arg(media::system_ffmpeg(), path(u"quick"_s)));
        tools_.emplace("QUARNEL_FFMPEG", ffmpeg.toUtf8());
    }

    void cleanup() {
        QTRY_COMPARE_WITH_TIMEOUT(engine::running_job_count(), 0, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(queue::running_probe_count(), 0, 10000);
        QCOMPARE(process_watch::child_process_count(), 0);
        QVERIFY(process_watch::leftover_progress_files().isEmpty());
        for (const QString& made : QDir(dir_.path()).entryList({u"*_QN*"_s})) {
            QFile::remove(path(made));
        }
        probed();
    }

    // A file is probed once: by its job's own check when nobody asked before, or by the front
    // end that shows its length, whose answer spares the job the question.
    void one_probe_per_file_data() {
        QTest::addColumn<bool>("ahead");
        QTest::newRow("the command line: nobody asks before the job") << false;
        QTest::newRow("a page: its lengths are shown first") << true;
    }
    void one_probe_per_file() {
        QFETCH(bool, ahead);
        const QString a = clip(u"a.mp4"_s);
        const QString b = clip(u"b.mp4"_s);
        JobQueue queue;
        queue.set_probe_ahead(ahead);
        QCOMPARE(queue.add({a, b, a}), 2); // a file waits once
        if (ahead) {
            QTRY_VERIFY(row(queue, 0).answered && row(queue, 1).answered);
        }
        QVERIFY(run_to_end(queue, std::make_shared<queue::VideoRecipe>(engine::EncodeOptions())));
        QCOMPARE(row(queue, 0).state, RowState::Done);
        QCOMPARE(row(queue, 1).state, RowState::Done);
        QStringList asked = probed();
        asked.sort();
        QCOMPARE(asked, (QStringList{a, b}));
    }

    // What the options refuse is refused before the file's job starts, with the message the
    // user reads; the other files run all the same. A GIF's start is checked against the
    // clip's length and its last frame, which are asked for only then.
    void refusals_before_the_job_data() {
        QTest::addColumn<std::shared_ptr<const queue::Recipe>>("recipe");
        QTest::addColumn<bool>("without_gifsicle");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<Refusal>("refusal");
        QTest::addColumn<QString>("message");
        QTest::newRow("a start past the end")
            << std::shared_ptr<const queue::Recipe>(
                   std::make_shared<queue::GifRecipe>(gif_from(1.5)))
            << false << u"short.mp4"_s << 1.0 << Refusal::StartPastEnd
            << u"The start is at or past the end of the clip (0:01)."_s;
        // Ten frames a second with sound to 1.04 s: the last frame begins at 0.9 s, and ffmpeg
        // would find no frame from 0.95 s on.
        QTest::newRow("a start inside the last frame")
            << std::shared_ptr<const queue::Recipe>(
                   std::make_shared<queue::GifRecipe>(gif_from(0.95)))
            << false << u"uneven.mp4"_s << 1.04 << Refusal::StartAfterLastFrame
            << u"The start is later than the clip's last frame, which begins at 0.90 s, so the "
               "GIF would hold no picture."_s;
        QTest::newRow("the smallest goal without gifsicle")
            << std::shared_ptr<const queue::Recipe>(
                   std::make_shared<queue::GifRecipe>(gif_from(0.0, u"smallest"_s)))
            << true << u"short.mp4"_s << 1.0 << Refusal::NoOptimiser
            << config::I18n(u"en"_s).gifsicle_note();
    }
    void refusals_before_the_job() {
        QFETCH(std::shared_ptr<const queue::Recipe>, recipe);
        QFETCH(bool, without_gifsicle);
        QFETCH(QString, name);
        QFETCH(double, seconds);
        QFETCH(Refusal, refusal);
        QFETCH(QString, message);
        std::optional<EnvGuard> gifsicle;
        if (without_gifsicle) {
            gifsicle.emplace("QUARNEL_GIFSICLE", path(u"no/gifsicle"_s).toUtf8());
        }
        const bool needs_probe = refusal != Refusal::NoOptimiser;
        const QString short_clip = clip(name, seconds);
        JobQueue queue;
        queue.add({short_clip});
        QCOMPARE(queue.refusal_for(*recipe, row(queue, 0).id).has_value(),
                 !needs_probe); // the clip's facts are not known yet
        QStringList logged;
        connect(&queue, &JobQueue::file_logged, this,
                [&logged](quint64, const QStringList& texts) { logged += texts; });
        QSignalSpy began(&queue, &JobQueue::file_began);
        QVERIFY(run_to_end(queue, recipe));
        const FileRow& refused = row(queue, 0);
        QCOMPARE(refused.state, RowState::Failed);
        QCOMPARE(refused.refusal, std::optional<Refusal>(refusal));
        QCOMPARE(refused.message, message);
        // In the log as a job's own check would have put it; no job started.
        QCOMPARE(logged, QStringList{u"[check failed] "_s + message});
        QCOMPARE(began.size(), 1);
        QVERIFY(QDir(dir_.path()).entryList({QFileInfo(name).baseName() + u"_QN*"_s}).isEmpty());
        // Every file is probed before its job: the job's plan takes its streams from the probe.
        QCOMPARE(probed().size(), 1);
    }

    // The run does not wait for anyone's timer: the next file starts in the turn of the event
    // loop after the last one's end.
    void the_next_file_starts_as_the_last_ends() {
        const QString a = clip(u"a.mp4"_s);
        const QString b = clip(u"b.mp4"_s);
        JobQueue queue;
        queue.add({a, b});
        const quint64 second = row(queue, 1).id;
        std::optional<bool> began_by_then;
        connect(&queue, &JobQueue::file_ended, this, [&](quint64 id) {
            if (id == second) {
                return;
            }
            // Two turns of the event loop: the queue's own call comes between them.
            QMetaObject::invokeMethod(
                this,
                [&] {
                    QMetaObject::invokeMethod(
                        this, [&] { began_by_then = queue.current() == second; },
                        Qt::QueuedConnection);
                },
                Qt::QueuedConnection);
        });
        QVERIFY(run_to_end(queue, std::make_shared<queue::VideoRecipe>(engine::EncodeOptions())));
        QCOMPARE(began_by_then, std::optional<bool>(true));
    }

    // A stop ends the running file and starts no other; a stop asked for at a file's end (an
    // interrupt on its way) lets that file end as it did and starts no other either.
    void a_stop_leaves_the_rest_waiting_data() {
        QTest::addColumn<bool>("by_check");
        QTest::newRow("stop()") << false;
        QTest::newRow("the stop check") << true;
    }
    void a_stop_leaves_the_rest_waiting() {
        QFETCH(bool, by_check);
        const QString first = by_check ? clip(u"a.mp4"_s) : clip(u"a_slow.mp4"_s);
        const QString second = clip(u"b.mp4"_s);
        JobQueue queue;
        queue.add({first, second});
        bool asked = false;
        if (by_check) {
            queue.set_stop_check([&asked] { return asked; });
            connect(&queue, &JobQueue::file_progressed, this, [&asked] { asked = true; });
        } else {
            connect(&queue, &JobQueue::file_logged, this,
                    [&queue](quint64, const QStringList& texts) {
                        if (texts.first().startsWith(u"[ffmpeg] process started"_s)) {
                            queue.stop();
                        }
                    });
        }
        QSignalSpy ended(&queue, &JobQueue::run_ended);
        QVERIFY(
            queue.start(std::make_shared<queue::VideoRecipe>(engine::EncodeOptions()), u"en"_s));
        QVERIFY(ended.wait(RUN_WAIT_MS));
        QCOMPARE(ended.first().first().toBool(), true);
        QCOMPARE(row(queue, 0).state, by_check ? RowState::Done : RowState::Stopped);
        QCOMPARE(row(queue, 1).state, RowState::Waiting);
        QVERIFY(!queue.running());
        QVERIFY(QDir(dir_.path()).entryList({u"b_QN*"_s}).isEmpty());
        QCOMPARE(QDir(dir_.path()).entryList({u"a_slow_QN*"_s}), QStringList());
    }

    // A file a stop cut short runs again at the next start, before the files that waited, and
    // keeps its one row.
    void a_stopped_file_runs_first_at_the_next_start() {
        const QString first = clip(u"d_slow.mp4"_s);
        const QString second = clip(u"e.mp4"_s);
        JobQueue queue;
        queue.add({first, second});
        bool stopped_once = false;
        connect(&queue, &JobQueue::file_logged, this,
                [&queue, &stopped_once](quint64, const QStringList& texts) {
                    if (!stopped_once && texts.first().startsWith(u"[ffmpeg] process started"_s)) {
                        stopped_once = true;
                        queue.stop();
                    }
                });
        QSignalSpy ended(&queue, &JobQueue::run_ended);
        const auto recipe = std::make_shared<queue::VideoRecipe>(engine::EncodeOptions());
        QVERIFY(queue.start(recipe, u"en"_s));
        QVERIFY(ended.wait(RUN_WAIT_MS));
        QCOMPARE(row(queue, 0).state, RowState::Stopped);

        QFile quick(path(u"quick"_s));
        QVERIFY(quick.open(QIODevice::WriteOnly));
        quick.close();
        QSignalSpy began(&queue, &JobQueue::file_began);
        const bool ran = run_to_end(queue, recipe);
        quick.remove();
        QVERIFY(ran);
        QCOMPARE(began.size(), 2);
        QCOMPARE(began.first().first().value<quint64>(), row(queue, 0).id);
        QCOMPARE(queue.files().size(), 2);
        QCOMPARE(row(queue, 0).state, RowState::Done);
        QCOMPARE(row(queue, 1).state, RowState::Done);
    }

    // A file ffprobe cannot read is refused before any job, with the message the job's own
    // check gives, when the page asked about it ahead; the command line's job says the same.
    void an_unreadable_file_data() {
        QTest::addColumn<bool>("ahead");
        QTest::newRow("probed ahead: refused") << true;
        QTest::newRow("not probed ahead: probed at its turn, refused") << false;
    }
    void an_unreadable_file() {
        QFETCH(bool, ahead);
        const QString text = path(u"notes.mp4"_s);
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("these are notes, not a video\n");
        file.close();
        const QString good = clip(u"f.mp4"_s);
        JobQueue queue;
        queue.set_probe_ahead(ahead);
        queue.add({text, good});
        if (ahead) {
            QTRY_VERIFY(row(queue, 0).answered);
            QVERIFY(row(queue, 0).facts.unreadable);
        }
        QSignalSpy began(&queue, &JobQueue::file_began);
        QVERIFY(run_to_end(queue, std::make_shared<queue::VideoRecipe>(engine::EncodeOptions())));
        const QString expected =
            engine::validate_input_for_encode(text, u"en"_s, engine::StopToken(), false)
                .value_or(QString());
        QVERIFY(!expected.isEmpty());
        QCOMPARE(row(queue, 0).state, RowState::Failed);
        QCOMPARE(row(queue, 0).message, expected);
        QCOMPARE(row(queue, 0).refusal, std::optional(Refusal::Unreadable));
        QCOMPARE(row(queue, 1).state, RowState::Done);
        QVERIFY(QDir(dir_.path()).entryList({u"notes_QN*"_s}).isEmpty());
        file.remove();
    }

    // Dolby Vision is converted from the base layer any player shows (HLG, HDR10, SDR); a
    // stream that has none would come out in false colours, and is refused in its own words.
    void dolby_vision_without_a_base_is_refused_data() {
        QTest::addColumn<int>("profile");
        QTest::addColumn<int>("base");
        QTest::addColumn<bool>("refused");
        QTest::newRow("8.4: HLG base") << 8 << 4 << false;
        QTest::newRow("8.1: HDR10 base") << 8 << 1 << false;
        QTest::newRow("5: no base") << 5 << 0 << true;
        QTest::newRow("10.0: AV1 without a base") << 10 << 0 << true;
    }
    void dolby_vision_without_a_base_is_refused() {
        QFETCH(int, profile);
        QFETCH(int, base);
        QFETCH(bool, refused);
        const QByteArray json =
            uR"({"streams":[{"index":0,"codec_type":"video","codec_name":"hevc","width":1920,)"
            uR"("height":1080,"avg_frame_rate":"30/1","color_transfer":"arib-std-b67",)"
            uR"("side_data_list":[{"side_data_type":"DOVI configuration record",)"
            uR"("dv_profile":%1,"dv_bl_signal_compatibility_id":%2}]}],)"
            uR"("format":{"duration":"3.0"}})"_s.arg(profile)
                .arg(base)
                .toUtf8();
        FileRow file;
        file.input = path(u"dolby.mov"_s);
        file.answered = true;
        file.facts = engine::detail::media_facts_from_json(json);
        for (const auto& recipe : std::initializer_list<std::shared_ptr<const queue::Recipe>>{
                 std::make_shared<queue::VideoRecipe>(engine::EncodeOptions()),
                 std::make_shared<queue::GifRecipe>(engine::GifOptions())}) {
            const std::optional<Refusal> refusal = queue::refusal_of(*recipe, file);
            QCOMPARE(refusal == Refusal::DolbyVisionOnly, refused);
            if (refused) {
                QVERIFY(queue::refuses_the_file(*refusal));
                QVERIFY(queue::refusal_message(*recipe, *refusal, file, config::I18n(u"en"_s))
                            .contains(u"Dolby Vision"_s));
            }
        }
    }

    // A queue let go of while its file converts takes the job with it: ffmpeg ends, and no
    // partial result or temporary file stays.
    void a_queue_let_go_of_mid_run() {
        const QString slow = clip(u"c_slow.mp4"_s);
        auto queue = std::make_unique<JobQueue>();
        queue->add({slow});
        QVERIFY(
            queue->start(std::make_shared<queue::VideoRecipe>(engine::EncodeOptions()), u"en"_s));
        QTRY_VERIFY_WITH_TIMEOUT(process_watch::child_process_count() > 0, 30000);
        queue.reset();
        QTRY_COMPARE_WITH_TIMEOUT(engine::running_job_count(), 0, 10000);
        QVERIFY(QDir(dir_.path()).entryList({u"c_slow_QN*"_s}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestJobQueue)

#include "test_job_queue.moc"
