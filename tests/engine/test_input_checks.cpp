#include "engine/tools/child_process.h"
#include "engine/tools/input_checks.h"
#include "engine/tools/tool_location.h"

#include "support/env_guard.h"
#include "support/fake_tools.h"
#include "support/media.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace quarnel;
using namespace quarnel::engine;

// Test columns carry their values through Qt's meta-type system, so these types are made known to
// it before addColumn and QFETCH name them. The macro specialises a Qt template and must stay at
// global scope, outside the namespaces.
Q_DECLARE_METATYPE(quarnel::Os)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<quarnel::engine::FrameSize>)

namespace {

// These texts are compared whole with what validate_input_for_encode returns, so a changed
// character or line break there needs the same change here.
const QString MISSING_KO = QStringLiteral("입력 파일을 찾을 수 없습니다.");
const QString FOLDER_KO =
    QStringLiteral("입력이 비디오 파일이 아니라 폴더입니다. 비디오 파일을 선택해 주세요.");
const QString FOLDER_EN =
    QStringLiteral("The input is a folder, not a video file. Please choose a video file.");
const QString EMPTY_EN = QStringLiteral("The input file is empty.");
// One text covers a file without a picture and one whose index is missing, and the check made
// without ffprobe is held to the same words.
const QString UNREADABLE_EN =
    QStringLiteral("This file could not be read. Please choose another video file.\n"
                   "(Some codecs or containers are not supported.)");

// A folder holding a stand-in ffmpeg and an ffprobe script with the given body.
QString fake_probe_dir(const QString& dir, const QString& ffprobe_body) {
    // mkpath makes missing levels too, which the duration_output row tagged "N/A" needs: its tag
    // turns into a folder A inside a folder N.
    QDir().mkpath(dir);
    // This ffmpeg prints nothing and only has to exist: the ffprobe beside it is the one the
    // probes run.
    fake_tools::write_script(dir + "/ffmpeg", "exit 0\n");
    fake_tools::write_script(dir + "/ffprobe", ffprobe_body);
    // The override variable takes the path of ffmpeg itself, so that is returned and not the
    // folder.
    return dir + "/ffmpeg";
}

// Gives one entry per line written. "called\n" splits into "called" and an empty piece, and
// dropping that piece leaves a size of 1. A file that cannot be opened reads as empty and gives an
// empty list.
QStringList read_lines(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

} // namespace

// QTest runs the slots in the order they stand; one ending in _data fills the rows for its
// namesake. initTestCase comes first and sets the paths below, which the other slots only read.
class TestInputChecks : public QObject {
    Q_OBJECT

private:
    // Removed with all its contents when the object goes, so tests leave their files in place.
    // They share this one folder, so a new test needs file and folder names not yet taken.
    QTemporaryDir dir_;
    QString clip_;       // video and sound, 1 s
    QString silent_;     // video only
    QString sound_only_; // no picture
    QString empty_;
    QString truncated_;

    // Only joins the name to the folder and creates nothing, so it also serves for files meant to
    // be missing.
    QString path(const QString& name) const { return dir_.filePath(name); }

private Q_SLOTS:
    // A failed check here makes QTest skip the other tests, so they can rely on these files being
    // there.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(!media::system_ffmpeg().isEmpty());
        clip_ = path("clip.mp4");
        silent_ = path("silent.mkv");
        sound_only_ = path("sound.m4a");
        empty_ = path("empty.mp4");
        truncated_ = path("truncated.mov");
        QVERIFY(media::make_clip(clip_));
        // Only the one stream is switched off; the rest of the shape keeps its defaults.
        media::ClipShape no_audio;
        no_audio.audio = false;
        QVERIFY(media::make_clip(silent_, no_audio));
        media::ClipShape no_video;
        no_video.video = false;
        QVERIFY(media::make_clip(sound_only_, no_video));
        QVERIFY(media::make_empty_file(empty_));
        QVERIFY(media::make_truncated_clip(truncated_, dir_.path()));
        // The folder carries a video's suffix, so a check that went by the name alone would let it
        // through.
        QVERIFY(QDir().mkpath(path("folder.mp4")));
        // The first argument is the target and the second the link, so the folder has to be made
        // before.
        QVERIFY(QFile::link(path("folder.mp4"), path("folder-link.mp4")));
    }

    void preflight_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::newRow("video and sound") << "clip.mp4"
                                         << "en"
                                         << "";
        QTest::newRow("video only") << "silent.mkv"
                                    << "en"
                                    << "";
        QTest::newRow("nothing there, Korean") << "nothing.mp4"
                                               << "ko" << MISSING_KO;
        QTest::newRow("a folder") << "folder.mp4"
                                  << "ko" << FOLDER_KO;
        QTest::newRow("a folder, English") << "folder.mp4"
                                           << "en" << FOLDER_EN;
        // The slash must not change the verdict: it is still the same folder.
        QTest::newRow("a folder given with its slash") << "folder.mp4/"
                                                       << "en" << FOLDER_EN;
        QTest::newRow("a link to a folder") << "folder-link.mp4"
                                            << "en" << FOLDER_EN;
        // A slash after the name asks for a folder, but clip.mp4 is a plain file, so the path
        // leads nowhere and counts as not found.
        QTest::newRow("a file given with a slash") << "clip.mp4/"
                                                   << "en"
                                                   << "The input file could not be found.";
        QTest::newRow("empty file") << "empty.mp4"
                                    << "en" << EMPTY_EN;
        // ffprobe can read this file well enough; it is refused because it has no video stream.
        QTest::newRow("sound only") << "sound.m4a"
                                    << "en" << UNREADABLE_EN;
        QTest::newRow("index missing") << "truncated.mov"
                                       << "en" << UNREADABLE_EN;
    }
    void preflight() {
        QFETCH(QString, name);
        QFETCH(QString, lang);
        QFETCH(QString, message);
        // No value means accepted, and value_or turns that into the empty string the table uses
        // for it.
        const std::optional<QString> result = validate_input_for_encode(path(name), lang);
        QCOMPARE(result.value_or(QString()), message);
    }

    void preflight_without_ffprobe_asks_ffmpeg() {
        const QString ffmpeg = fake_tools::ffmpeg_without_ffprobe(path("no-ffprobe"));
        EnvGuard env(FFMPEG_OVERRIDE_VAR, ffmpeg.toUtf8());
        // Confirms the setup: were an ffprobe found somewhere else, the checks below would pass
        // without ever asking ffmpeg.
        QVERIFY(!detail::resolve_ffprobe_path().has_value());
        QVERIFY(!validate_input_for_encode(clip_, "en").has_value());
        QVERIFY(!validate_input_for_encode(silent_, "en").has_value());
        QCOMPARE(validate_input_for_encode(sound_only_, "en").value_or(QString()), UNREADABLE_EN);
        QCOMPARE(validate_input_for_encode(truncated_, "en").value_or(QString()), UNREADABLE_EN);
        // The length has no such second way: without ffprobe even a good clip gives no value.
        QVERIFY(!probe_duration_seconds(clip_).has_value());
    }

    void an_ffprobe_that_cannot_start_is_as_good_as_none() {
        const QString ffmpeg = fake_tools::ffmpeg_without_ffprobe(path("dead-ffprobe"));
        QFile ffprobe(path("dead-ffprobe/ffprobe"));
        // The file is created without execute permission, so it exists but cannot be run.
        QVERIFY(ffprobe.open(QIODevice::WriteOnly));
        ffprobe.write("#!/bin/sh\necho 0\n");
        ffprobe.close(); // not executable
        EnvGuard env(FFMPEG_OVERRIDE_VAR, ffmpeg.toUtf8());
        // The path still resolves, so the failure shows only when the process is started, and the
        // check has to turn to ffmpeg at that point.
        QVERIFY(detail::resolve_ffprobe_path().has_value());
        QVERIFY(!validate_input_for_encode(clip_, "en").has_value());
        // Had the script run, its "0" would have passed for a stream index and the sound file
        // would have been accepted.
        QCOMPARE(validate_input_for_encode(sound_only_, "en").value_or(QString()), UNREADABLE_EN);
    }

    void preflight_does_not_run_a_probe_for_an_empty_file() {
        const QString log = path("probe-calls.log");
        // Each run adds a line to the log and answers with a stream index of 0, which counts as a
        // video stream.
        const QString ffmpeg =
            fake_probe_dir(path("counting"), QString("echo called >> '%1'\necho 0\n").arg(log));
        EnvGuard env(FFMPEG_OVERRIDE_VAR, ffmpeg.toUtf8());
        QCOMPARE(validate_input_for_encode(empty_, "en").value_or(QString()), EMPTY_EN);
        // No log means no process was started: the size is looked at before the probe.
        QVERIFY(!QFile::exists(log));
        QVERIFY(!validate_input_for_encode(clip_, "en").has_value());
        // The log now holds the run for the good clip alone, so one accepted file costs one probe.
        QCOMPARE(read_lines(log).size(), 1);
    }

    void real_duration_probe() {
        const std::optional<double> seconds = probe_duration_seconds(clip_);
        QVERIFY(seconds.has_value());
        QVERIFY2(qAbs(*seconds - 1.0) < 0.1, qPrintable(QString::number(*seconds)));
        // Missing and empty files give no value, not a length of 0.
        QVERIFY(!probe_duration_seconds(path("nothing.mp4")).has_value());
        QVERIFY(!probe_duration_seconds(empty_).has_value());
    }

    void media_facts_of_real_clips() {
        // A phone clip filmed upright is stored on its side with a display matrix that turns
        // it; ffmpeg turns it upright, so its picture counts as 120 wide and 160 high.
        const QString turned = path("turned.mp4");
        QProcess copy;
        // The streams are copied, so the stored picture stays 160 by 120 and only the rotation
        // differs.
        copy.start(media::system_ffmpeg(), {"-v", "error", "-y", "-i", clip_, "-c", "copy",
                                            "-metadata:s:v:0", "rotate=90", turned});
        QVERIFY(copy.waitForFinished(30000) && copy.exitCode() == 0);

        const MediaFacts plain = probe_media(clip_);
        QVERIFY(plain.seconds && qAbs(*plain.seconds - 1.0) < 0.1);
        QCOMPARE(plain.frame, std::optional<FrameSize>(FrameSize{160, 120}));
        QCOMPARE(probe_media(turned).frame, std::optional<FrameSize>(FrameSize{120, 160}));
        // The facts are filled in one by one: a sound file has a length though it has no frame
        // size.
        const MediaFacts sound = probe_media(sound_only_);
        QVERIFY(sound.seconds.has_value());
        QVERIFY(!sound.frame.has_value());
        QVERIFY(!probe_media(empty_).seconds.has_value());
        QVERIFY(!probe_media(path("folder.mp4")).frame.has_value());
    }

    void media_facts_from_output_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<std::optional<double>>("seconds");
        QTest::addColumn<std::optional<FrameSize>>("frame");
        // ffprobe's JSON: one video stream's entries, then the format's.
        const QString one = R"({"streams":[{"index":0,"codec_type":"video",%1}],"format":{%2}})";
        // ffprobe writes the length as a JSON string but the width and height as numbers, so the
        // parser has to take both forms.
        QTest::newRow("all") << one.arg(R"("width":720,"height":528)", R"("duration":"10.5")")
                             << std::optional<double>(10.5)
                             << std::optional<FrameSize>(FrameSize{720, 528});
        // A quarter turn either way swaps the sides: 1920 by 1080 at -90 counts as 1080 by 1920.
        QTest::newRow("turned back")
            << one.arg(R"("width":1920,"height":1080,"side_data_list":[{"rotation":-90}])",
                       R"("duration":"3")")
            << std::optional<double>(3.0) << std::optional<FrameSize>(FrameSize{1080, 1920});
        // A half turn keeps width and height as they are. The format section is empty here, so
        // there is no length.
        QTest::newRow("upside down")
            << one.arg(R"("width":640,"height":480,"side_data_list":[{"rotation":180}])", "")
            << std::optional<double>() << std::optional<FrameSize>(FrameSize{640, 480});
        QTest::newRow("no length")
            << one.arg(R"("width":640,"height":480)", R"("duration":"N/A")")
            << std::optional<double>() << std::optional<FrameSize>(FrameSize{640, 480});
        // A size of 0 by 0 is told as no size, so a frame that is present can be used without that
        // check.
        QTest::newRow("no size") << one.arg(R"("width":0,"height":0)", R"("duration":"2.0")")
                                 << std::optional<double>(2.0) << std::optional<FrameSize>();
        // Empty output is no JSON at all and still gives facts with nothing set.
        QTest::newRow("nothing") << "" << std::optional<double>() << std::optional<FrameSize>();
    }
    void media_facts_from_output() {
        QFETCH(QString, output);
        QFETCH(std::optional<double>, seconds);
        QFETCH(std::optional<FrameSize>, frame);
        const MediaFacts facts = detail::media_facts_from_json(output.toUtf8());
        QCOMPARE(facts.seconds, seconds);
        QCOMPARE(facts.frame, frame);
    }

    // Where the picture's last frame begins needs its rate and where it ends; one probe tells
    // them with the length, and the picture's own end from the clip's.
    void where_the_picture_ends_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<std::optional<double>>("seconds");
        QTest::addColumn<std::optional<double>>("fps");
        QTest::addColumn<std::optional<double>>("picture_end");
        const QString sections =
            R"({"streams":[{"index":0,"codec_type":"video","width":160,"height":120,)"
            R"("r_frame_rate":"%1","start_time":"%2","duration":"%3",)"
            R"("side_data_list":[{"rotation":0}]}],"format":{"start_time":"%4","duration":"%5"}})";
        QTest::newRow("sound outlasting the picture")
            << sections.arg("10/1", "0.000000", "8.100000", "0.000000", "8.104000")
            << std::optional(8.104) << std::optional(10.0) << std::optional(8.1);
        // The end is the stream's start plus its length, less the clip's start: 0.5 + 4.0 - 0.0 =
        // 4.5 s. With a clock that starts at 1.4 s, as in the next row, 1.4 + 10.01 - 1.4 gives
        // 10.01 s.
        QTest::newRow("a picture that begins late")
            << sections.arg("25/1", "0.500000", "4.000000", "0.000000", "5.000000")
            << std::optional(5.0) << std::optional(25.0) << std::optional(4.5);
        // A transport stream's clock starts anywhere; a GIF's start counts from the clip's.
        QTest::newRow("a clock that starts late")
            << sections.arg("30000/1001", "1.400000", "10.010000", "1.400000", "10.010000")
            << std::optional(10.01) << std::optional(30000.0 / 1001) << std::optional(10.01);
        // The clip's length is not put in for the missing one; the picture's end stays unknown.
        QTest::newRow("no length per stream")
            << sections.arg("25/1", "0.000000", "N/A", "0.000000", "8.132000")
            << std::optional(8.132) << std::optional(25.0) << std::optional<double>();
        // A rate of 0/0 must not be divided out; it leaves the rate unset and the other facts
        // intact.
        QTest::newRow("no rate") << sections.arg("0/0", "0.000000", "2.0", "0.000000", "2.0")
                                 << std::optional(2.0) << std::optional<double>()
                                 << std::optional(2.0);
    }
    void where_the_picture_ends() {
        QFETCH(QString, output);
        QFETCH(std::optional<double>, seconds);
        QFETCH(std::optional<double>, fps);
        QFETCH(std::optional<double>, picture_end);
        const MediaFacts facts = detail::media_facts_from_json(output.toUtf8());
        QCOMPARE(facts.seconds, seconds);
        QCOMPARE(facts.frame, std::optional<FrameSize>(FrameSize{160, 120}));
        QCOMPARE(facts.fps.has_value(), fps.has_value());
        // The comparison before has shown that both or neither are set, so the value is read only
        // when it is there.
        QVERIFY(!fps || qAbs(*facts.fps - *fps) < 1e-9);
        QCOMPARE(facts.picture_end.has_value(), picture_end.has_value());
        QVERIFY(!picture_end || qAbs(*facts.picture_end - *picture_end) < 1e-9);
    }

    void where_the_picture_of_a_real_clip_ends() {
        // 10 frames a second with sound a little longer than the picture.
        media::ClipShape uneven;
        // Ten whole frames end at 1.0 s while the sound runs to 1.04 s. The 0.005 s allowed below
        // is far less than the 0.04 s between them, so mixing up the two ends fails.
        uneven.seconds = 1.04;
        QVERIFY(media::make_clip(path("uneven.mp4"), uneven));
        const MediaFacts facts = probe_media(path("uneven.mp4"));
        QVERIFY(facts.seconds && qAbs(*facts.seconds - 1.04) < 0.005);
        QCOMPARE(facts.fps, std::optional(10.0));
        QVERIFY(facts.picture_end && qAbs(*facts.picture_end - 1.0) < 0.005);
        QCOMPARE(facts.frame, std::optional<FrameSize>(FrameSize{160, 120}));
    }

    void duration_output_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<std::optional<double>>("seconds");
        QTest::newRow("number") << "echo 12.5\n" << std::optional<double>(12.5);
        QTest::newRow("first line counts") << "printf '3.5\\n7.0\\n'\n"
                                           << std::optional<double>(3.5);
        // The blank line in front must not count as the first line, so the output is trimmed
        // before a line is taken.
        QTest::newRow("padded") << "printf '\\n  4.25  \\n'\n" << std::optional<double>(4.25);
        QTest::newRow("N/A") << "echo N/A\n" << std::optional<double>();
        // Zero is a length that was read, unlike no value.
        QTest::newRow("zero") << "echo 0.000000\n" << std::optional<double>(0.0);
        // The sign is not checked, so a caller cannot take a value that is present to be 0 or
        // more.
        QTest::newRow("negative passes") << "echo -2.5\n" << std::optional<double>(-2.5);
        QTest::newRow("nothing") << "exit 0\n" << std::optional<double>();
        // A number was printed, but a failed exit makes it void.
        QTest::newRow("exit code 1") << "echo 5.0\nexit 1\n" << std::optional<double>();
        // The shell kills itself, so the run ends by a signal and not with an exit code.
        QTest::newRow("killed") << "kill -9 $$\n" << std::optional<double>();
    }
    void duration_output() {
        QFETCH(QString, script);
        QFETCH(std::optional<double>, seconds);
        // The row's tag names its folder, so no row meets another's script.
        const QString ffmpeg = fake_probe_dir(path(QTest::currentDataTag()), script);
        EnvGuard env(FFMPEG_OVERRIDE_VAR, ffmpeg.toUtf8());
        QCOMPARE(probe_duration_seconds(clip_), seconds);
    }

    void probes_pass_their_exact_arguments() {
        const QString log = path("args.log");
        // The quoted "$@" writes each argument on a line of its own, so one with spaces stays
        // whole in the log.
        const QString ffmpeg = fake_probe_dir(
            path("recording"),
            QString("for a in \"$@\"; do echo \"$a\" >> '%1'; done\necho 0\n").arg(log));
        EnvGuard env(FFMPEG_OVERRIDE_VAR, ffmpeg.toUtf8());
        // A shell would split this name at the space and the semicolon and expand $x; it must
        // arrive as one argument. The file is never made, as the probes pass the path on without
        // looking for it.
        const QString input = path("-odd name; $x.mp4");
        probe_duration_seconds(input);
        QCOMPARE(read_lines(log),
                 (QStringList{"-v", "error", "-probesize", "8000000", "-analyzeduration", "5000000",
                              "-show_entries", "format=duration", "-of",
                              "default=noprint_wrappers=1:nokey=1", input}));
        // The script appends, so without this the second list would begin with the first run's
        // arguments.
        QFile::remove(log);
        detail::probe_has_video_stream(input);
        QCOMPARE(read_lines(log),
                 (QStringList{"-v", "error", "-probesize", "8000000", "-analyzeduration", "5000000",
                              "-select_streams", "v:0", "-show_entries", "stream=index", "-of",
                              "csv=p=0", input}));
    }

    // A probe's limit is the processor time it has had: one that a busy machine keeps waiting
    // answers in the end; one that spins is killed at its limit, and the user hears that it took
    // too long, never that the file cannot be read.
    void a_slow_probe_is_no_verdict_on_the_file_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<std::optional<bool>>("video");
        QTest::addColumn<QString>("message"); // of the check every job makes
        // Sleeping takes next to no processor time, so the limit is passed on the clock only. exec
        // then hands the same arguments to the real ffprobe, whose answer must still count.
        QTest::newRow("kept waiting past the limit, then answers")
            << QString("sleep %1\nexec '%2' \"$@\"\n")
                   .arg(PROBE_TIMEOUT_SEC + 1)
                   .arg(media::system_ffprobe())
            << std::optional<bool>(true) << QString();
        QTest::newRow("spins without end")
            << QString("while :; do :; done\n") << std::optional<bool>()
            << QString("The file took too long to read; the computer may be busy.\n"
                       "Please try again in a moment.");
    }
    void a_slow_probe_is_no_verdict_on_the_file() {
        QFETCH(QString, script);
        QFETCH(std::optional<bool>, video);
        QFETCH(QString, message);
        const QString ffmpeg = fake_probe_dir(path(QTest::currentDataTag()), script);
        EnvGuard env(FFMPEG_OVERRIDE_VAR, ffmpeg.toUtf8());
        QElapsedTimer clock;
        clock.start();
        if (video) {
            QCOMPARE(detail::probe_has_video_stream(clip_), video);
        } else {
            QCOMPARE(validate_input_for_encode(clip_, "en").value_or(QString()), message);
        }
        // Holds for both rows: the sleep alone lasts longer than the limit, and a single busy loop
        // cannot use up that much processor time any sooner.
        QVERIFY(clock.elapsed() >= PROBE_TIMEOUT_SEC * 1000);
        // Ending before the wall limit shows that the spinning probe was stopped by its processor
        // limit.
        QVERIFY(clock.elapsed() < PROBE_WALL_LIMIT_SEC * 1000);
        if (!video) {
            const MediaFacts facts = probe_media(clip_);
            // Running out of time and being unreadable are told apart, so a caller can offer
            // another try instead of refusing the file.
            QVERIFY(facts.timed_out);
            QVERIFY(!facts.unreadable);
        }
    }

    // The limits of any captured run: processor time for a child that works, time passed for
    // one that waits.
    void captured_runs_end_at_their_limits_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("timed_out");
        QTest::addColumn<int>("least_ms");
        QTest::addColumn<int>("most_ms");
        // 2 s of sleep is over the 1 s of processor time allowed but under the 4 s on the clock,
        // so the run may finish.
        QTest::newRow("waits longer than its processor limit: finishes")
            << QString("sleep 2; echo done") << false << 2000 << 5000;
        // exec puts sleep in the shell's place, so the kill hits the sleeping process itself; a
        // shell killed alone could leave its child running.
        QTest::newRow("waits without end: killed at the time limit")
            << QString("exec sleep 60") << true << 4000 << 10000;
        // The upper bound of 4000 ms equals the time limit, so only the processor limit can have
        // ended the run soon enough.
        QTest::newRow("spins: killed at its processor limit")
            << QString("while :; do :; done") << true << 1000 << 4000;
    }
    void captured_runs_end_at_their_limits() {
        QFETCH(QString, script);
        QFETCH(bool, timed_out);
        QFETCH(int, least_ms);
        QFETCH(int, most_ms);
        QElapsedTimer clock;
        clock.start();
        // The first limit is processor time, the second is time passed.
        const detail::CapturedRun run = detail::run_captured(
            {"/bin/sh", "-c", script},
            detail::RunLimits{std::chrono::seconds(1), std::chrono::seconds(4)});
        QVERIFY(run.started);
        QCOMPARE(run.timed_out, timed_out);
        QVERIFY2(clock.elapsed() >= least_ms && clock.elapsed() < most_ms,
                 qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(run.standard_output.trimmed(), timed_out ? QString() : QString("done"));
    }

    void without_any_ffmpeg_the_job_reports_it_itself() {
        QVERIFY(QDir().mkpath(path("empty-bin")));
        EnvGuard override_off(FFMPEG_OVERRIDE_VAR, QByteArray());
        // With PATH leading to an empty folder, a tool installed on the machine is not found
        // there.
        EnvGuard search_path("PATH", path("empty-bin").toUtf8());
        // With no tool to ask, the file is let through, so acceptance does not prove that it was
        // probed.
        QVERIFY(!validate_input_for_encode(clip_, "en").has_value());
        QVERIFY(!probe_duration_seconds(clip_).has_value());
    }

    void stream_list_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("video");
        QTest::newRow("video") << "Input #0, mov\n  Stream #0:0[0x1](und): Video: h264 (High)\n"
                               << true;
        QTest::newRow("audio only") << "  Stream #0:0(und): Audio: aac (LC)\n" << false;
        // The video stream need not come first; a match in a later line is enough.
        QTest::newRow("video second") << "  Stream #0:0: Audio: aac\n  Stream #0:1: Video: vp9\n"
                                      << true;
        // The word alone is not enough: it has to stand in a line that describes a stream, or a
        // title could pass for a picture.
        QTest::newRow("word in metadata") << "    title           : Video: my holiday\n" << false;
        QTest::newRow("nothing") << "clip.mp4: Invalid data found when processing input\n" << false;
    }
    void stream_list() {
        QFETCH(QString, text);
        QFETCH(bool, video);
        QCOMPARE(detail::stream_list_has_video(text), video);
    }

    // The system is handed in as a value, so the Windows result is checked on every platform the
    // tests run on.
    void child_options_data() {
        QTest::addColumn<Os>("os");
        QTest::addColumn<quint32>("flags");
        QTest::newRow("windows") << Os::Windows << quint32(0x08000000);
        QTest::newRow("macos") << Os::MacOS << quint32(0);
        QTest::newRow("linux") << Os::Linux << quint32(0);
    }
    void child_options() {
        QFETCH(Os, os);
        QFETCH(quint32, flags);
        QCOMPARE(detail::child_process_options(os).creation_flags, flags);
    }

    void exit_codes_data() {
        QTest::addColumn<Os>("os");
        QTest::addColumn<bool>("crashed");
        QTest::addColumn<int>("raw");
        QTest::addColumn<qint64>("code");
        QTest::newRow("posix exit 1") << Os::Linux << false << 1 << qint64(1);
        // On POSIX systems a death by signal is told as the negated signal number: 9 becomes -9,
        // which cannot be mixed up with an exit code of 9.
        QTest::newRow("posix SIGKILL") << Os::Linux << true << 9 << qint64(-9);
        QTest::newRow("macos SIGSEGV") << Os::MacOS << true << 11 << qint64(-11);
        // As an int this value is -1094995529. On Windows the 32 bits are read as unsigned, giving
        // 3199971767, and a crash is not negated as a signal would be.
        QTest::newRow("windows invalid data")
            << Os::Windows << true << int(0xBEBBB1B7) << qint64(3199971767);
        // -1 becomes 4294967295, which no longer fits a 32-bit int, so the code is a qint64.
        QTest::newRow("windows all ones") << Os::Windows << true << -1 << qint64(4294967295);
        QTest::newRow("windows exit 1") << Os::Windows << false << 1 << qint64(1);
    }
    void exit_codes() {
        QFETCH(Os, os);
        QFETCH(bool, crashed);
        QFETCH(int, raw);
        QFETCH(qint64, code);
        QCOMPARE(
            detail::exit_code_of(crashed ? QProcess::CrashExit : QProcess::NormalExit, raw, os),
            code);
    }
};

// Creates a QCoreApplication without any GUI, so child processes can be run and no display is
// needed.
QTEST_GUILESS_MAIN(TestInputChecks)
#include "test_input_checks.moc"
