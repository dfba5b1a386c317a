/*
 * Runs whole video and GIF jobs against small shell scripts that stand in for ffmpeg, and checks
 * the message, log, progress and leftover files when the program fails, dies, falls silent or
 * gives no output. A test usually builds its script with use_fake, which points the FFmpeg
 * override variable at it, then starts a job, waits for its end and reads the results from the
 * recorder. The input file is made once in initTestCase and shared. The counter fakes_ names both
 * scripts and outputs, so use_fake has to run before output_name. The guard that use_fake returns
 * must live until the job has ended.
 */
#include "engine/tools/ffmpeg_errors.h"
#include "engine/tools/temp_file.h"
#include "engine/tools/tool_location.h"

#include "job_harness.h"
#include "support/env_guard.h"
#include "support/fake_tools.h"
#include "support/media.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <stdexcept>

using namespace quarnel;
using namespace quarnel::engine;

namespace {

// Takes the encoder as a text id such as "cpu_h264", so that data rows can hold it as a plain
// string; the other options keep their defaults.
EncodeOptions with_encoder(const QString& encoder) {
    EncodeOptions opts;
    opts.encoder = quarnel::engine::choice_or(QString(encoder), opts.encoder);
    return opts;
}

// The expected texts are spelled out here instead of being fetched from the message table, so a
// change of wording there fails these tests too.
const QString GENERIC_EN =
    QStringLiteral("Conversion failed. Please try another file or settings.");
const QString INVALID_EN = QStringLiteral("This video format is not supported or the file may be "
                                          "damaged.\nPlease choose another MP4 or MOV file.");
const QString NO_VIDEO_EN =
    QStringLiteral("No video stream was found. Please choose another file.");
const QString NVENC_EN = QStringLiteral("GPU (NVENC) encoding failed.\nSwitch the encoder to H.264 "
                                        "(CPU) or H.265 (CPU) and try again.");
// Fetched from the message table, unlike the constants above: the tests that use it check which
// message was chosen, not its wording.
QString ffmpeg_missing_en() {
    return detail::t(message_keys::FFMPEG_MISSING, "en");
}

// Shell lines for the fake ffmpeg.
// "-", the null output of a pass that only studies its input, gets nothing, as from ffmpeg.
const QString WRITE_OUTPUT = QStringLiteral("[ \"$out\" = - ] || printf 'data' > \"$out\"\n");
// The text becomes the format string of the shell's printf, so callers write \\n in C++ and printf
// makes the line end. It must hold no single quote and no stray percent sign. Appending with >>
// keeps the earlier reports in the progress file.
QString progress_lines(const QString& lines) {
    return QStringLiteral("printf '%1' >> \"$progress\"\n").arg(lines);
}

} // namespace

class TestJobFaults : public QObject {
    Q_OBJECT

private:
    JobRoom room_;
    QString input_; // any non-empty file: the fake ffprobe accepts it
    // Raised by use_fake and only read elsewhere. After the third fake it is 3, and output_name
    // gives out3.mp4 until the next fake is made.
    int fakes_ = 0;

    QString path(const QString& name) const { return room_.path(name); }

    // Points the FFmpeg override at a new fake with this body.
    EnvGuard use_fake(const QString& body) {
        const QString fake = fake_tools::fake_ffmpeg(path(QString("fake%1").arg(++fakes_)), body);
        // Keep the result in a named variable: a temporary guard would be destroyed at the end of
        // its statement, before the job had run.
        return EnvGuard(FFMPEG_OVERRIDE_VAR, fake.toUtf8());
    }

    // Does not raise the counter, so two calls with no new fake between them give the same path.
    QString output_name() const { return room_.path(QString("out%1.mp4").arg(fakes_)); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(room_.enter());
        input_ = path("input.mp4");
        QFile file(input_);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The local QFile closes, and so flushes, when this function returns, which is before the
        // first test reads the file.
        file.write("not really a video");
    }

    void failure_messages_data() {
        QTest::addColumn<QString>("stderr_text");
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QString>("message");
        QTest::newRow("no hint") << "something broke"
                                 << "cpu_h264" << GENERIC_EN;
        // ffmpeg itself writes this phrase in lower case; the row in capitals requires the lookup
        // to ignore case.
        QTest::newRow("moov atom") << "[mov] MOOV ATOM NOT FOUND"
                                   << "cpu_h264" << INVALID_EN;
        QTest::newRow("no stream") << "Output file does not contain any stream"
                                   << "cpu_h265" << NO_VIDEO_EN;
        // The one row with a GPU encoder, as the advice to switch to a CPU encoder fits only a job
        // that used NVENC.
        QTest::newRow("nvenc") << "OpenEncodeSessionEx failed"
                               << "nvenc_h264" << NVENC_EN;
        // echo '' still writes a line end, yet the expected detail stops after the exit code:
        // blank diagnostics must not add an empty second line.
        QTest::newRow("silent") << ""
                                << "cpu_h264" << GENERIC_EN;
    }
    void failure_messages() {
        QFETCH(QString, stderr_text);
        QFETCH(QString, encoder);
        QFETCH(QString, message);
        // The fake writes its output before it fails, so there is a partial file for the job to
        // remove. The diagnostic text stands in single quotes in the script, so a row must not
        // contain one.
        const EnvGuard fake =
            use_fake(WRITE_OUTPUT + QString("echo '%1' >&2\nexit 1\n").arg(stderr_text));
        const QString output = output_name();
        const Recorder rec = start_video(input_, output, with_encoder(encoder), "en");
        FINISH_JOB(rec);
        QCOMPARE(rec->message(), std::optional<QString>(message));
        const QStringList log = rec->log_lines();
        // The log is counted from the end: exit line, detail, final message. The detail is one
        // entry even when it holds a line break, so these positions are the same for the silent
        // row.
        QCOMPARE(log.at(log.size() - 3), QString("[ffmpeg] exited with code 1"));
        const QString detail = "[ffmpeg] exit code: 1 (normalized: 1)" +
                               (stderr_text.isEmpty() ? QString() : "\n" + stderr_text);
        QCOMPARE(log.at(log.size() - 2), detail);
        QCOMPARE(log.last(), "[failed] " + message);
        QVERIFY2(!QFile::exists(output), "the partial output was left behind");
    }

    // The counterpart of the clean-up check in failure_messages: this fake fails without touching
    // its output path, so a file that stood there belongs to the user and has to keep its content.
    void a_file_that_was_there_before_is_never_removed() {
        const EnvGuard fake = use_fake("exit 1\n");
        const QString output = output_name();
        QFile file(output);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("precious");
        // Closing puts the text on disk before the job starts, and lets the same object be opened
        // again below for reading.
        file.close();
        const Recorder rec = start_video(input_, output, with_encoder("cpu_h264"), "en");
        FINISH_JOB(rec);
        QCOMPARE(rec->message(), std::optional<QString>(GENERIC_EN));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("precious"));
    }

    void a_killed_ffmpeg_reports_minus_the_signal_data() {
        QTest::addColumn<bool>("gif");
        QTest::addColumn<QString>("advice");
        QTest::newRow("video") << false << "Try again with a lower resolution or another encoder.";
        QTest::newRow("GIF") << true << "Try again with a shorter stretch or a smaller width.";
    }
    void a_killed_ffmpeg_reports_minus_the_signal() {
        QFETCH(bool, gif);
        QFETCH(QString, advice);
        // The script reports 0.1 s of a 10 s input, runs on for half a second and then sends
        // signal 9 to $$, its own shell. That shell is the process the job started, so the job
        // sees a death by signal, logged as -9, and not an ordinary exit code.
        const EnvGuard fake = use_fake(WRITE_OUTPUT + progress_lines("out_time_us=100000\\n") +
                                       "echo 'Duration: 00:00:10.00, start: 0' >&2\n"
                                       "sleep 0.5\nkill -9 $$\n");
        const QString output = gif ? path("killed.gif") : output_name();
        const Recorder rec = gif ? start_gif(input_, output, GifOptions(), "en")
                                 : start_video(input_, output, with_encoder("cpu_h264"), "en");
        FINISH_JOB(rec);
        // Killed by nobody the job knows of: the system took it down (as it does when memory
        // runs out), which the message says, with what the user can change of this job.
        QVERIFY(rec->message());
        // The check before this one leaves the test when there is no message, so the optional
        // holds a value wherever it is dereferenced from here on.
        QVERIFY(rec->message()->startsWith("The system stopped FFmpeg"));
        QVERIFY2(rec->message()->endsWith(advice), qPrintable(*rec->message()));
        QVERIFY(rec->log_lines().contains("[ffmpeg] exited with code -9"));
        QVERIFY(rec->lines_starting("[ffmpeg] exit code: -9 (normalized: -9)").size() == 1);
        QVERIFY(!QFile::exists(output));
    }

    // The script is valid but QFile creates it without the execute permission, so the start itself
    // fails and there is no exit code to report.
    void an_ffmpeg_that_cannot_start() {
        const QString not_executable = path("ffmpeg-not-executable");
        QFile file(not_executable);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nexit 0\n");
        file.close();
        // The stream check needs an answer; put an accepting ffprobe beside it.
        fake_tools::write_script(path("ffprobe"), "echo 0\n");
        EnvGuard env(FFMPEG_OVERRIDE_VAR, not_executable.toUtf8());
        const QString output = path("never.mp4");
        const Recorder rec = start_video(input_, output, with_encoder("nvenc_hevc"), "en");
        FINISH_JOB(rec);
        const QStringList errors = rec->lines_starting("[error] FFmpeg could not be started: ");
        QCOMPARE(errors.size(), 1);
        // Longer than the bare prefix means that a reason follows it; the wording of the reason is
        // left open.
        QVERIFY(errors.first().size() > QString("[error] FFmpeg could not be started: ").size());
        // An FFmpeg that cannot run is the problem to fix, whatever the encoder.
        QCOMPARE(rec->message(), std::optional<QString>(ffmpeg_missing_en()));
        // Not even 0 may be reported for a program that did not start, whereas a job that runs
        // begins with 0.0, as an_ffmpeg_that_ends_before_the_first_poll checks.
        QVERIFY(rec->progress_values().isEmpty());
        QVERIFY(!QFile::exists(output));
    }

    void no_ffmpeg_anywhere_data() {
        QTest::addColumn<bool>("gif");
        QTest::newRow("video") << false;
        QTest::newRow("gif") << true;
    }
    void no_ffmpeg_anywhere() {
        QFETCH(bool, gif);
        QVERIFY(QDir().mkpath(path("empty-bin")));
        // An empty override and a PATH made of one empty folder leave no ffmpeg to find by either
        // way.
        EnvGuard override_off(FFMPEG_OVERRIDE_VAR, QByteArray());
        EnvGuard search_path("PATH", path("empty-bin").toUtf8());
        const QString output = path("nothing.mp4");
        const Recorder rec = gif ? start_gif(input_, output, GifOptions(), "en")
                                 : start_video(input_, output, with_encoder("vtb_h264"), "en");
        FINISH_JOB(rec);
        const QStringList log = rec->log_lines();
        QCOMPARE(log.mid(0, 2),
                 (QStringList{"[start] Input: " + input_, "[start] Output: " + output}));
        // Exactly three entries: the lookup ends the job right after the two start lines, and no
        // [failed] line follows.
        QCOMPARE(log.size(), 3);
        // The two kinds of job log the same error in different forms: the GIF job with the text in
        // parentheses and quotes, the video job as type, colon and text.
        if (gif) {
            QVERIFY2(log.last().startsWith("[exception] FfmpegNotFoundError('"),
                     qPrintable(log.last()));
        } else {
            QVERIFY2(log.last().startsWith("[fatal] FfmpegNotFoundError: "),
                     qPrintable(log.last()));
        }
        // Never the hardware encoder's advice: there is no FFmpeg to switch encoders in.
        QCOMPARE(rec->message(), std::optional<QString>(ffmpeg_missing_en()));
    }

    void a_flood_of_diagnostic_lines() {
        const EnvGuard fake = use_fake(
            "i=0\nwhile [ $i -lt 100000 ]; do i=$((i+1)); echo \"frame line $i\"; done >&2\n"
            "exit 1\n");
        QElapsedTimer clock;
        clock.start();
        const Recorder rec = start_video(input_, output_name(), with_encoder("cpu_h264"), "en");
        FINISH_JOB(rec);
        const QStringList frames = rec->lines_starting("frame line ");
        // The script raises its counter before it prints, so the lines run from 1 to 100000. An
        // exact count shows that none was lost, doubled or joined to its neighbour.
        QCOMPARE(frames.size(), 100000);
        QCOMPARE(frames.last(), QString("frame line 100000"));
        const QStringList detail = rec->lines_starting("[ffmpeg] exit code: 1");
        QCOMPARE(detail.size(), 1);
        // Only the end of the tail reaches the failure detail.
        QVERIFY(detail.first().endsWith("frame line 100000"));
        QVERIFY(detail.first().size() <=
                QString("[ffmpeg] exit code: 1 (normalized: 1)\n").size() + 4000);
        QVERIFY(!detail.first().contains("frame line 99800\n"));
        // The time is printed for information only; no limit is checked, as it depends on the
        // machine.
        qInfo("100000 lines handled in %lld ms", clock.elapsed());
    }

    // Without a length to measure against, no percentage is made up: the job tells how far
    // ffmpeg has come, each time it moves on.
    void progress_without_a_duration_tells_no_percentage() {
        // Eight reports, from 100000 to 800000 microseconds, come 0.15 s apart. The script writes
        // no Duration line, so the job has no length to turn them into a percentage.
        QString body = WRITE_OUTPUT;
        for (int i = 1; i <= 8; ++i) {
            body +=
                progress_lines(QString("out_time_us=%1\\nprogress=continue\\n").arg(i * 100000));
            body += "sleep 0.15\n";
        }
        const EnvGuard fake = use_fake(body + "exit 0\n");
        const Recorder rec = start_video(input_, output_name(), with_encoder("cpu_h264"), "en");
        FINISH_JOB(rec);
        QVERIFY(!rec->message().has_value());
        QCOMPARE(rec->progress_values(), QList<double>());
        const QList<double> done = rec->moved_on_values();
        // Several reports can fall between two polls and be seen as one, so half of the eight is
        // enough.
        QVERIFY2(done.size() >= 4, qPrintable(rec->log_text()));
        QVERIFY(std::is_sorted(done.begin(), done.end()));
        // The last report is 800000 microseconds, or 0.8 s. It must arrive even though the others
        // may be skipped; the small tolerance is for floating point.
        QVERIFY(qAbs(done.last() - 0.8) < 1e-9);
        QVERIFY(rec->lines_starting("[meta]").isEmpty());
    }

    // The duration, the full progress and the exit are all there at once, so the job has to catch
    // up on them after the program has gone and still report from 0 to 100.
    void an_ffmpeg_that_ends_before_the_first_poll() {
        const EnvGuard fake =
            use_fake(WRITE_OUTPUT + "echo '  Duration: 00:00:10.00, start: 0.000000' >&2\n" +
                     progress_lines("out_time_us=10000000\\nprogress=end\\n") + "exit 0\n");
        const Recorder rec = start_video(input_, output_name(), with_encoder("cpu_h264"), "en");
        FINISH_JOB(rec);
        QVERIFY(!rec->message().has_value());
        const QList<double> values = rec->progress_values();
        QCOMPARE(values.first(), 0.0);
        QCOMPARE(values.last(), 100.0);
        // Ten of ten seconds are encoded, yet a value just short of 100 must appear as well;
        // either of the two is accepted.
        QVERIFY2(values.contains(99.0) || values.contains(99.95), qPrintable(rec->log_text()));
    }

    // Not one frame came out: the stretch (or the clip) held no picture, whether ffmpeg says so
    // and fails, says so and succeeds, or writes nothing without a word.
    void success_without_an_output_is_a_failure_data() {
        QTest::addColumn<bool>("gif");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("code");
        // ffmpeg's own warning for an output without frames. The job has to recognise it whatever
        // the exit code, as the last row pairs it with code 1.
        const QString says_empty =
            "echo 'Output file is empty, nothing was encoded (check -ss / -t / -frames "
            "parameters if used)' >&2\n";
        QTest::newRow("video, an empty file")
            << false << "printf '' > \"$out\"\n" + says_empty << 0;
        QTest::newRow("GIF, an empty file") << true << "printf '' > \"$out\"\n" + says_empty << 0;
        // With an empty body the script is just "exit 0", so the missing file is the only sign of
        // trouble.
        QTest::newRow("GIF, no file and no word") << true << QString() << 0;
        // Here the exit code alone would lead to the general failure message; the more exact one
        // has to win.
        QTest::newRow("GIF, FFmpeg's word and a failure") << true << says_empty << 1;
    }
    void success_without_an_output_is_a_failure() {
        QFETCH(bool, gif);
        QFETCH(QString, body);
        QFETCH(int, code);
        const EnvGuard fake = use_fake(body + QString("exit %1\n").arg(code));
        const QString output = gif ? path(QString("empty%1.gif").arg(fakes_)) : output_name();
        const Recorder rec = gif ? start_gif(input_, output, GifOptions(), "en")
                                 : start_video(input_, output, with_encoder("cpu_h264"), "en");
        FINISH_JOB(rec);
        const QString held_no_picture =
            detail::t(gif ? message_keys::EMPTY_OUTPUT : message_keys::EMPTY_OUTPUT_VIDEO, "en");
        QCOMPARE(rec->message(), std::optional<QString>(held_no_picture));
        // The expected message comes from the table, so this line pins the words that tell the two
        // apart: a GIF is cut from a stretch, a video from the whole clip.
        QVERIFY(held_no_picture.contains(gif ? "stretch held no picture" : "clip held no picture"));
        QVERIFY(rec->log_lines().contains(QString("[ffmpeg] exited with code %1").arg(code)));
        // An exit code of 0 must not be enough for success: neither the [done] line nor 100
        // percent may appear.
        QVERIFY(rec->lines_starting("[done]").isEmpty());
        QVERIFY(!rec->progress_values().contains(100.0));
        QVERIFY(!QFile::exists(output));
    }

    // A quiet program still tells the user that it runs, and how far it has come when it says
    // so: the time encoded of the length, or, from a program without progress, the time since
    // it started.
    void heartbeat_while_a_program_is_quiet_data() {
        QTest::addColumn<QString>("ffmpeg");
        QTest::addColumn<QString>("gifsicle"); // a script body; empty: a video job
        QTest::addColumn<QString>("beat");     // a pattern
        // The test expects exactly one heartbeat, so this pause has to be long enough for one and
        // too short for a second. Change it together with the job's heartbeat interval.
        const QString quiet = "sleep 8.6\nexit 0\n";
        QTest::newRow("nothing told")
            << WRITE_OUTPUT + quiet << QString()
            << QRegularExpression::escape("[heartbeat] still running · 0:00 encoded, length "
                                          "unknown");
        // 42000000 microseconds are 42 s, shown as 0:42, and a Duration of 00:02:10 is shown as
        // 2:10.
        QTest::newRow("a length and a time encoded")
            << "echo '  Duration: 00:02:10.00, start: 0.000000' >&2\n" +
                   progress_lines("out_time_us=42000000\\n") + WRITE_OUTPUT + quiet
            << QString()
            << QRegularExpression::escape("[heartbeat] still running · 0:42 of 2:10 encoded");
        // The script answers the version question at once, without the pause. Otherwise it takes
        // the last argument as input and the value after -o as output, and copies one to the other
        // so that the job gets a file. The last argument must be read first, because the loop with
        // shift uses the arguments up. The elapsed time varies, so the pattern accepts any digits.
        QTest::newRow("gifsicle, which tells nothing")
            << WRITE_OUTPUT + "exit 0\n"
            << "if [ \"$1\" = --version ]; then echo 'LCDF Gifsicle 1.93'; exit 0; fi\n"
               "sleep 8.6\nfor a in \"$@\"; do last=$a; done\n"
               "while [ $# -gt 0 ]; do [ \"$1\" = -o ] && out=$2; shift; done\n"
               "cp \"$last\" \"$out\"\n"
            << "^\\[heartbeat\\] still running · \\d+:\\d\\d since it started$";
    }
    void heartbeat_while_a_program_is_quiet() {
        QFETCH(QString, ffmpeg);
        QFETCH(QString, gifsicle);
        QFETCH(QString, beat);
        const EnvGuard fake = use_fake(ffmpeg);
        const QString tool = path(QString("gifsicle%1").arg(fakes_));
        fake_tools::write_script(tool, gifsicle);
        const EnvGuard optimiser(GIFSICLE_OVERRIDE_VAR, tool.toUtf8());
        GifOptions smallest;
        // ffmpeg ends at once in the gifsicle row, so its heartbeat can only come from the
        // optimiser; the row relies on this goal to have it run.
        smallest.goal = quarnel::engine::Goal::Smallest;
        const Recorder rec =
            gifsicle.isEmpty()
                ? start_video(input_, output_name(), with_encoder("cpu_h264"), "en")
                : start_gif(input_, path(QString("quiet%1.gif").arg(fakes_)), smallest, "en");
        FINISH_JOB(rec);
        QVERIFY2(!rec->message(), qPrintable(rec->log_text()));
        const QStringList beats = rec->lines_starting("[heartbeat]");
        QCOMPARE(beats.size(), 1);
        QVERIFY2(QRegularExpression(beat).match(beats.first()).hasMatch(),
                 qPrintable(beats.first()));
    }

    void a_temporary_folder_that_does_not_exist() {
        // Qt's temporary path comes back empty for such a TMPDIR; the file must not land in "/".
        EnvGuard tmpdir("TMPDIR", path("no such folder").toUtf8());
        const EnvGuard fake = use_fake(WRITE_OUTPUT + "exit 0\n");
        const Recorder rec = start_gif(input_, path("tmp.gif"), GifOptions(), "en");
        QVERIFY(rec->wait_done());
        // The last check wants the progress file gone, so the test also waits until no job is
        // counted as running.
        QTRY_COMPARE(running_job_count(), 0);
        QVERIFY2(!rec->message().has_value(), qPrintable(rec->log_text()));
        const QString encoding = rec->lines_starting("[encode] ").value(0);
        const QStringList args = encoding.split(' ');
        // The path is the word after -progress in the logged command. If the option were missing,
        // indexOf would give -1 and this would pick word 0, "[encode]", which fails the next
        // check.
        const QString progress = args.value(args.indexOf("-progress") + 1);
        QVERIFY2(progress.contains("/kxgif_"), qPrintable(encoding));
        const QFileInfo folder(QFileInfo(progress).path());
        QVERIFY2(folder.isDir() && folder.filePath() != "/", qPrintable(progress));
        QVERIFY(!QFileInfo::exists(progress));
    }

    void no_usable_temporary_folder() {
        // An empty name, a missing folder and a plain file all fail to qualify, so the result is
        // nothing at all. In the second call the missing folder is passed over and the next
        // candidate is taken.
        QCOMPARE(detail::first_usable_folder({"", path("missing"), input_}), std::nullopt);
        QCOMPARE(detail::first_usable_folder({path("missing"), room_.folder()}),
                 std::optional<QString>(room_.folder()));
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The moc file has to be
// included here because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestJobFaults)
#include "test_job_faults.moc"
