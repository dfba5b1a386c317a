// What the user is told when a job fails, on real faults: the words of FFmpeg, not of file names
// or advisories, decide the hints; a full disk, an unwritable folder and an FFmpeg that cannot
// run get messages of their own.

#include "engine/tools/ffmpeg_errors.h"
#include "engine/tools/tool_location.h"

#include "job_harness.h"
#include "support/env_guard.h"
#include "support/fake_tools.h"
#include "support/media.h"
#include "support/option_ids.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace quarnel::engine;

namespace {

// Builds the settings of one job from the short names the data rows use. The value already in opts
// is handed to choice_or as its second argument, so the default stays for a name it does not take.
// The format is set to MP4 for each job, which is why the rows vary only size, goal and encoder.
EncodeOptions options(const QString& res, const QString& goal, const QString& encoder) {
    EncodeOptions opts;
    opts.resolution = quarnel::engine::choice_or(QString(res), opts.resolution);
    quarnel::test_ids::take_goal(opts, QString(goal));
    opts.encoder = quarnel::engine::choice_or(QString(encoder), opts.encoder);
    opts.format = quarnel::engine::OutputFormat::Mp4;
    return opts;
}

// English is the default here, so a job run in Korean has to be compared with an explicit "ko".
QString text_of(QLatin1StringView key, const QString& lang = QStringLiteral("en")) {
    return detail::t(key, lang);
}

// A piece of the advisory that FFmpeg prints for an option that met no stream. The kill test looks
// for it to prove that the misleading text was present when the message was chosen.
const QString ADVISORY = QStringLiteral("has not been used for any stream");

} // namespace

// Runs whole jobs and reads what they leave behind. Each test prepares an input or an FFmpeg that
// fails in one known way, starts the job, lets FINISH_JOB wait for its end, and then compares the
// message, the log and the output file. The tests share one folder and one silent clip, so
// whatever a test writes there needs a name of its own.
class TestFailureMessages : public QObject {
    Q_OBJECT

private:
    JobRoom room_;
    QString silent_; // 160x120, 2 s, no sound
    // Raised before each use and shared by fakes, outputs and folders. The files stay in the room
    // between rows, so a number used twice could meet what an earlier row left.
    int fakes_ = 0;

    QString path(const QString& name) const { return room_.path(name); }

    // A fake ffmpeg with this body; its ffprobe accepts every input.
    EnvGuard use_fake(const QString& body) {
        // The body is shell script and may use $out for the output path. Callers keep the returned
        // guard in a local until the job has ended, because the override belongs to the guard and
        // not to the job.
        const QString fake = fake_tools::fake_ffmpeg(path(QString("fake%1").arg(++fakes_)), body);
        return EnvGuard(FFMPEG_OVERRIDE_VAR, fake.toUtf8());
    }

    // The real ffmpeg behind an ffprobe that accepts every input, so that damaged inputs get
    // past the preflight and real FFmpeg says what is wrong with them.
    EnvGuard use_real_ffmpeg_past_the_preflight() {
        // With exec the real ffmpeg takes the place of the shell, so its exit code reaches the job
        // unchanged. The quoted "$@" keeps arguments with spaces whole.
        return use_fake(QString("exec '%1' \"$@\"\n").arg(media::system_ffmpeg()));
    }

private Q_SLOTS:
    // Qt Test calls this before the first test and runs none of them if it fails, so the tests may
    // rely on the room and the silent clip.
    void initTestCase() {
        QVERIFY(room_.enter());
        media::ClipShape no_sound;
        no_sound.seconds = 2.0;
        // Without sound the audio options meet no stream, and that makes FFmpeg print its
        // advisory.
        no_sound.audio = false;
        silent_ = path("silent.mkv");
        QVERIFY(media::make_clip(silent_, no_sound));
    }

    // ---- hints come from FFmpeg's words only -------------------------------------------------

    void a_silent_clip_killed_mid_run_is_not_missing_its_video() {
        // Slow enough (HEVC, slow preset, 1920 wide) to be caught while it runs.
        const QString output = path("killed.mp4");
        // The job is still running when this returns; the waits below follow its log while it
        // works.
        const Recorder rec =
            start_video(silent_, output, options("1080", "quality", "cpu_h265"), "en");
        QVERIFY(rec->wait_for_line("[ffmpeg] process started pid="));
        const QString started = rec->lines_starting("[ffmpeg] process started pid=").first();
        // From "[ffmpeg] process started pid=4321" this takes "4321". If anything but a number
        // followed the equals sign, toLongLong would give 0.
        const qint64 pid = started.mid(started.indexOf('=') + 1).toLongLong();
        // kill() reads 0 as the caller's own process group and a negative number as other groups,
        // so a pid that was not parsed has to stop the test here.
        QVERIFY(pid > 0);
        QVERIFY(rec->wait_for_line("Output #0")); // ffmpeg has opened its output
        // SIGKILL cannot be caught, so ffmpeg gets no chance to explain itself or tidy up.
        QCOMPARE(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
        FINISH_JOB(rec);
        // A death by signal is logged as the negated signal number: SIGKILL is 9, hence -9.
        QVERIFY2(rec->log_lines().contains("[ffmpeg] exited with code -9"),
                 qPrintable(rec->log_text()));
        // The advisory with its "no video streams" is in the tail the message came from.
        QVERIFY(rec->lines_starting("[ffmpeg] exit code: -9").first().contains(ADVISORY));
        // Killed by nobody the job knows of: the system took it down.
        QCOMPARE(rec->message(),
                 std::optional<QString>(text_of(message_keys::KILLED_BY_SYSTEM_VIDEO)));
        // ffmpeg had already opened this file, so it is the job that must have removed the
        // unfinished output.
        QVERIFY(!QFile::exists(output));
    }

    // Each row hides a hint's words in the path, "corrupt" inside "Corrupted backups" for one.
    // FFmpeg prints the path in its log, where a plain search would find them.
    void a_folder_name_is_not_read_as_ffmpeg_s_words_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("folder 'Corrupted backups'") << "Corrupted backups"
                                                    << "clip.mp4";
        QTest::newRow("folder 'invalid data'") << "invalid data"
                                               << "clip.mp4";
        QTest::newRow("file 'no video stream'") << "plain"
                                                << "no video stream.mp4";
    }
    void a_folder_name_is_not_read_as_ffmpeg_s_words() {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QVERIFY(QDir().mkpath(path(folder)));
        const QString input = path(folder + "/" + name);
        if (!QFile::exists(input)) {
            QVERIFY(media::make_clip(input));
        }
        // No NVENC here: real FFmpeg fails to open the encoder, after naming the input.
        const QString output = path(folder + "/out_QNo720p.mp4");
        const Recorder rec = start_video(input, output, options("720", "optimal", "nvenc_h264"));
        FINISH_JOB(rec);
        // No message means the encoding worked. The result is removed before the skip so that it
        // does not stay beside the input.
        if (!rec->message().has_value()) {
            QFile::remove(output);
            QSKIP("this machine encodes with NVENC");
        }
        // Unless the log names the input, the tempting words were never there and the next check
        // would prove nothing.
        QVERIFY(rec->log_text().contains(input));
        // No language was passed to start_video, and the job answers in Korean.
        QCOMPARE(rec->message(), std::optional<QString>(text_of(message_keys::HW_NVENC, "ko")));
        QVERIFY(!QFile::exists(output));
    }

    void ffmpeg_s_own_hints_still_fire_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("gif");
        QTest::addColumn<QString>("key");
        QTest::newRow("index missing: moov atom not found")
            << "truncated.mov" << false << "invalid_data";
        QTest::newRow("not a video: invalid data") << "garbage.mp4" << false << "invalid_data";
        QTest::newRow("sound only into a GIF: no stream") << "sound.m4a" << true << "no_video";
    }
    void ffmpeg_s_own_hints_still_fire() {
        QFETCH(QString, input);
        QFETCH(bool, gif);
        QFETCH(QString, key);
        // The first row to run makes all three inputs and later rows find them, so a row can also
        // be run alone.
        if (!QFile::exists(path("truncated.mov"))) {
            QVERIFY(media::make_truncated_clip(path("truncated.mov"), room_.folder()));
            QFile garbage(path("garbage.mp4"));
            QVERIFY(garbage.open(QIODevice::WriteOnly));
            garbage.write(QByteArray(4096, '\x5a'));
            garbage.close();
            media::ClipShape sound;
            sound.video = false;
            QVERIFY(media::make_clip(path("sound.m4a"), sound));
        }
        // Held in a local to the end of the test: the job must find this ffmpeg for as long as it
        // runs.
        const EnvGuard real = use_real_ffmpeg_past_the_preflight();
        // The ending is added to the whole input name: garbage.mp4 gives garbage.mp4.out.mp4, so
        // the output cannot fall on the input.
        const QString output = path(input + (gif ? ".gif" : ".out.mp4"));
        const Recorder rec =
            gif ? start_gif(path(input), output, GifOptions(), "en")
                : start_video(path(input), output, options("480", "optimal", "cpu_h264"), "en");
        FINISH_JOB(rec);
        QCOMPARE(rec->message(), std::optional<QString>(detail::t(key, "en")));
        QVERIFY(!QFile::exists(output));
    }

    // ---- causes the user can act on ----------------------------------------------------------

    void a_full_disk_data() {
        QTest::addColumn<bool>("real");
        QTest::addColumn<QString>("encoder");
        QTest::newRow("real ffmpeg into a full device, silent clip") << true << "cpu_h264";
        QTest::newRow("real ffmpeg into a full device, HEVC") << true << "cpu_h265";
        // The fake never encodes, so the VideoToolbox choice needs no such hardware. It is there
        // to show that the full disk outranks the encoder's own message.
        QTest::newRow("ffmpeg's text at the trailer") << false << "vtb_h264";
    }
    void a_full_disk() {
        QFETCH(bool, real);
        QFETCH(QString, encoder);
        // The link of an earlier row stays after its job, and QFile::link fails on a name that
        // exists, so each row takes a new one.
        QString output = path(QString("full%1.mp4").arg(++fakes_));
        std::optional<EnvGuard> fake;
        if (real) {
            // Every write to /dev/full fails with ENOSPC, the error of a full disk.
            if (!QFileInfo::exists("/dev/full")) {
                QSKIP("no /dev/full");
            }
            QVERIFY(QFile::link("/dev/full", output));
        } else {
            // The fake leaves a partial file before it fails, so that there is something for the
            // job to remove. emplace lets the guard outlive this block and last through the job.
            fake.emplace(use_fake("printf 'part' > \"$out\"\n"
                                  "echo \"Error writing trailer of $out: No space left on "
                                  "device\" >&2\nexit 1\n"));
        }
        const Recorder rec =
            start_video(silent_, output, options("original", "optimal", encoder), "en");
        FINISH_JOB(rec);
        QVERIFY(rec->log_text().contains("No space left on device"));
        QCOMPARE(rec->message(), std::optional<QString>(text_of(message_keys::DISK_FULL)));
        if (real) {
            // The link was there before the job: it stays, and so does /dev/full.
            QVERIFY(QFileInfo(output).isSymLink());
        } else {
            QVERIFY(!QFile::exists(output));
        }
    }

    void an_output_folder_that_cannot_be_written_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("encoder");
        QTest::newRow("read-only folder") << "read-only"
                                          << "cpu_h264";
        // The encoder has its own failure message. With NVENC chosen, the folder must still be
        // named as the cause.
        QTest::newRow("read-only folder, NVENC chosen") << "read-only"
                                                        << "nvenc_h264";
        QTest::newRow("a folder that takes no files, NVENC chosen") << "sys"
                                                                    << "nvenc_hevc";
        QTest::newRow("ffmpeg's text") << "fake"
                                       << "nvenc_hevc";
    }
    void an_output_folder_that_cannot_be_written() {
        QFETCH(QString, kind);
        QFETCH(QString, encoder);
        QString output;
        std::optional<EnvGuard> fake;
        if (kind == "read-only") {
            const QString folder = path(QString("locked%1").arg(++fakes_));
            QVERIFY(QDir().mkpath(folder));
            // Read and execute without write: the folder can be entered and listed but takes no
            // new file.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            // Root is not bound by these permission bits, so the folder is tried first. If the
            // probe can be created, the job would succeed too and the row has nothing to show.
            QFile probe(folder + "/probe");
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QSKIP("permissions do not bind this user (root)");
            }
            output = folder + "/out.mp4";
        } else if (kind == "sys") {
            // sysfs refuses new files even to root.
            if (!QFileInfo("/sys/kernel").isDir()) {
                QSKIP("no sysfs");
            }
            output = QStringLiteral("/sys/quarnel_out_%1.mp4").arg(++fakes_);
        } else {
            output = path(QString("denied%1.mp4").arg(++fakes_));
            fake.emplace(use_fake("echo \"$out: Permission denied\" >&2\nexit 1\n"));
        }
        const Recorder rec = start_video(silent_, output, options("480", "optimal", encoder), "ko");
        FINISH_JOB(rec);
        // FFmpeg's complaint has the form "path: reason". The output's own path in front of it
        // tells this failure from an input that cannot be read.
        QVERIFY2(rec->log_text().contains(output + ": "), qPrintable(rec->log_text()));
        QCOMPARE(rec->message(),
                 std::optional<QString>(text_of(message_keys::OUTPUT_UNWRITABLE, "ko")));
        QVERIFY(!QFileInfo::exists(output));
    }

    void an_ffmpeg_that_cannot_run_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<bool>("gif");
        QTest::addColumn<QString>("encoder");
        QTest::newRow("not executable, NVENC chosen") << "#!/bin/sh\nexit 0\n"
                                                      << false << false << "nvenc_h264";
        QTest::newRow("not executable, GIF") << "#!/bin/sh\nexit 0\n" << false << true << "";
        // This one has its execute bit but neither a #! line nor a binary header, so permissions
        // pass and the start itself fails.
        QTest::newRow("executable but no program") << "this is no program\n"
                                                   << true << false << "vtb_hevc";
    }
    void an_ffmpeg_that_cannot_run() {
        QFETCH(QString, script);
        QFETCH(bool, executable);
        QFETCH(bool, gif);
        QFETCH(QString, encoder);
        // No ffprobe beside it: the preflight has to ask this ffmpeg, which cannot answer.
        const QString folder = path(QString("broken%1").arg(++fakes_));
        QVERIFY(QDir().mkpath(folder));
        const QString ffmpeg = folder + "/ffmpeg";
        QFile file(ffmpeg);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
        file.close();
        // With no execute bit at all even root is refused, so these rows need no skip like the one
        // for the locked folder.
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable) {
            permissions |= QFile::ExeOwner;
        }
        QVERIFY(file.setPermissions(permissions));
        const EnvGuard env(FFMPEG_OVERRIDE_VAR, ffmpeg.toUtf8());
        const QString output = folder + (gif ? "/out.gif" : "/out.mp4");
        const Recorder rec =
            gif ? start_gif(silent_, output, GifOptions(), "en")
                : start_video(silent_, output, options("720", "optimal", encoder), "en");
        FINISH_JOB(rec);
        // The preflight could not question this ffmpeg, and that must not be reported as a fault
        // of the input.
        QVERIFY2(rec->lines_starting("[check failed]").isEmpty(), qPrintable(rec->log_text()));
        // Exactly one line: the failed start is told once, not by the preflight and again by the
        // job.
        QCOMPARE(rec->lines_starting("[error] FFmpeg could not be started: ").size(), 1);
        QCOMPARE(rec->message(), std::optional<QString>(text_of(message_keys::FFMPEG_MISSING)));
        QVERIFY(!QFile::exists(output));
    }
};

// Gives the test a main with an event loop but no GUI, so it runs without a display. The moc
// include that follows is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestFailureMessages)
#include "test_failure_messages.moc"
