// Stopping a job at every moment of its life: during the preflight, before ffmpeg starts,
// while it runs, after it has ended and after the report. Each stop ends the child, removes what
// the job created and reports exactly one stop; a stop that comes too late changes nothing.

#include "engine/jobs/steps.h"
#include "engine/tools/child_process.h"
#include "engine/tools/input_checks.h"
#include "engine/tools/tool_location.h"

#include "job_harness.h"
#include "support/env_guard.h"
#include "support/fake_tools.h"
#include "support/media.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace quarnel::engine;

namespace {

// A stop must reach the user long before a hanging probe's own limit would.
constexpr int PREFLIGHT_STOP_WAIT_MS = (PROBE_TIMEOUT_SEC - 4) * 1000;

// The tests that use these options stop the job mid-encode. Settings that finish quickly would let
// the job end first, and the stop would then come too late to count.
EncodeOptions slow_hevc() {
    EncodeOptions opts;
    opts.resolution = quarnel::engine::Resolution::P1080;
    opts.goal = quarnel::engine::Goal::Quality;
    opts.encoder = quarnel::engine::Encoder::CpuH265;
    opts.format = quarnel::engine::OutputFormat::Mkv;
    return opts;
}

GifOptions big_gif() {
    GifOptions opts;
    opts.width = quarnel::engine::GifWidth::W1080;
    opts.fps = 30;
    opts.colors = 256;
    opts.goal = quarnel::engine::Goal::Quality;
    return opts;
}

// A hook that stops the job on the first log line that begins with the prefix.
LineHook stop_on_line(const QString& prefix) {
    // The prefix is captured by value because the hook outlives this function's reference
    // parameter. The stop is called from inside the log callback, which ties it to one exact step
    // of the job instead of to a delay.
    return [prefix](const QString& line, RecordedJob& job) {
        if (line.startsWith(prefix)) {
            job.job().stop();
        }
    };
}

} // namespace

class TestJobStop : public QObject {
    Q_OBJECT

private:
    JobRoom room_;
    QString clip_; // 160x120, 2 s, with sound
    // Numbers both outputs and fake tool folders, so no test meets a file left by an earlier one.
    // A row that takes a fake first gets, say, fake3 and then out4.mkv.
    int outputs_ = 0;

    QString path(const QString& name) const { return room_.path(name); }
    QString next_output(const QString& ext) {
        return path(QString("out%1.%2").arg(++outputs_).arg(ext));
    }

    // verify_stopped compares with the English text, so a test that calls it must keep lang at
    // "en".
    Recorder start(bool gif, const QString& output, const QString& lang = "en",
                   LineHook hook = {}) {
        return gif ? start_gif(clip_, output, big_gif(), lang, std::move(hook))
                   : start_video(clip_, output, slow_hevc(), lang, std::move(hook));
    }

    // The first script stands in for ffmpeg, the second for ffprobe, which by default just prints
    // 0. The caller must hold the returned guard in a variable that lives until the job is over,
    // since the job finds the fake through the environment.
    EnvGuard use_fake(const QString& body, const QString& ffprobe_body = "echo 0\n") {
        const QString fake =
            fake_tools::fake_ffmpeg(path(QString("fake%1").arg(++outputs_)), body, ffprobe_body);
        return EnvGuard(FFMPEG_OVERRIDE_VAR, fake.toUtf8());
    }

    // What every stopped job shows: one stop report, its line last and once, no success or
    // failure lines, and a handle that knows.
    static void verify_stopped(const Recorder& rec) {
        // By default a failed check returns from this helper only, so the calling test carries on
        // with its own later checks.
        QVERIFY2(rec->was_stopped(), qPrintable(rec->log_text()));
        // A stop is reported as a message that is present but empty. A success carries no message
        // at all, as after_the_report_nothing_changes checks, so the optional itself must hold a
        // value here.
        QCOMPARE(rec->message(), std::optional<QString>(QString()));
        QCOMPARE(rec->log_lines().last(), detail::log_text(detail::LogText::Stopped, "en"));
        // The line above only ties the log to the text table. This one pins the wording, so an
        // edit to the table shows up here.
        QCOMPARE(rec->log_lines().last(), QString("[stopped] The job was stopped by the user."));
        QCOMPARE(rec->lines_starting("[stopped]").size(), 1);
        QVERIFY(rec->lines_starting("[done]").isEmpty());
        QVERIFY(rec->lines_starting("[failed]").isEmpty());
        QVERIFY(!rec->progress_values().contains(100.0));
        QVERIFY(rec->job().stop_requested());
        QVERIFY(rec->job().finished());
    }

private Q_SLOTS:
    // Qt Test runs this once before the other tests and skips them all if it fails, so they can
    // rely on the clip being there.
    void initTestCase() {
        QVERIFY(room_.enter());
        clip_ = room_.clip("clip.mp4", {.seconds = 2.0});
        QVERIFY(!clip_.isEmpty());
    }

    // A job that is stopped before it starts, or never started, runs nothing and leaves
    // nothing; one that is let go of while it runs stops, unheard, and cleans up all the same.
    void a_job_never_started_or_let_go_of() {
        const QString never = path("never.mp4");
        {
            // The inner scope destroys this job before the running count and the output are
            // checked. Stopping it twice without a start must neither mark it finished nor emit
            // ended.
            VideoJob job(JobFiles{clip_, never, {}}, slow_hevc(), "en");
            int ended = 0;
            QObject::connect(&job, &Job::ended, [&ended] { ++ended; });
            job.stop();
            job.stop();
            QVERIFY(!job.finished());
            QCOMPARE(ended, 0);
        }
        QCOMPARE(running_job_count(), 0);
        QVERIFY(!QFile::exists(never));

        const QString output = path("let_go.mp4");
        auto job = std::make_unique<VideoJob>(JobFiles{clip_, output, {}}, slow_hevc(), "en");
        // The flag is shared with the lambda, so it stays valid however long the connection lasts.
        // The connection has no receiver object, so the lambda runs in whichever thread emits the
        // signal, hence the atomic.
        auto started = std::make_shared<std::atomic<bool>>(false);
        QObject::connect(job.get(), &Job::logged, [started](const QStringList& lines) {
            if (lines.first().startsWith("[ffmpeg] process started")) {
                *started = true;
            }
        });
        job->start();
        QTRY_VERIFY_WITH_TIMEOUT(started->load(), 30000);
        // Once the handle is gone no signal can tell the test that the job has ended, so it polls
        // the running count. The files and child processes are checked only after that count is 0,
        // because the cleanup goes on without the handle.
        job.reset();
        QTRY_COMPARE_WITH_TIMEOUT(running_job_count(), 0, 10000);
        QVERIFY(!QFile::exists(output));
        QVERIFY(process_watch::leftover_progress_files().isEmpty());
        QCOMPARE(process_watch::child_process_count(), 0);
    }

    void while_ffmpeg_runs_data() {
        QTest::addColumn<bool>("gif");
        QTest::addColumn<QString>("fake"); // empty: real FFmpeg
        QTest::newRow("video, real ffmpeg") << false << "";
        QTest::newRow("gif, real ffmpeg") << true << "";
        // This fake leaves a partial output and one progress entry, then hangs. With exec the
        // sleep takes over the shell's own process, so ending that process leaves no orphaned
        // sleep behind.
        QTest::newRow("video, ffmpeg that hangs")
            << false
            << "printf 'partial' > \"$out\"\nprintf 'out_time_us=100000\\n' >> \"$progress\"\n"
               "exec sleep 60\n";
        // The palette pass gives a palette; the pass that writes the GIF floods.
        QTest::newRow("gif, ffmpeg that floods its diagnostics")
            << true
            << "case \"$*\" in *paletteuse*) ;; *) printf 'palette' > \"$out\"; exit 0;; esac\n"
               "printf 'partial' > \"$out\"\nwhile :; do echo 'frame line'; done >&2\n";
    }
    void while_ffmpeg_runs() {
        QFETCH(bool, gif);
        QFETCH(QString, fake);
        // Only the rows with a fake set the override. Declared out here, before the recorder, the
        // guard outlives both the if block and the job.
        std::optional<EnvGuard> env;
        if (!fake.isEmpty()) {
            env.emplace(use_fake(fake));
        }
        const QString output = next_output(gif ? "gif" : "mkv");
        const Recorder rec = start(gif, output);
        QVERIFY(rec->wait_for_line("[ffmpeg] process started pid="));
        if (fake.isEmpty()) {
            QVERIFY(rec->wait_for_line("Output #0")); // ffmpeg has created the output
        } else {
            // The fakes never print an "Output #0" line, so the file itself is the sign. Waiting
            // for it also means there is a partial output for the stop to remove.
            QTRY_VERIFY2(QFile::exists(output), qPrintable(rec->log_text()));
        }
        QElapsedTimer clock;
        clock.start();
        rec->job().stop();
        rec->job().stop(); // a second stop adds nothing
        QVERIFY(rec->wait_done());
        const qint64 latency = clock.elapsed();
        // This stop comes after the report, and the latency is already taken. verify_stopped then
        // shows that it added no second stop line.
        rec->job().stop();
        FINISH_JOB(rec);
        verify_stopped(rec);
        QCOMPARE(rec->progress_values().value(0), 0.0);
        QVERIFY2(!QFile::exists(output), "the partial output was left behind");
        qInfo("stop to report: %lld ms", latency);
    }

    void an_output_that_was_there_before_survives_a_stop() {
        // This fake never touches its output path, so the only thing that could harm the existing
        // file is the job's own cleanup.
        const EnvGuard env = use_fake("exec sleep 60\n");
        const QString output = next_output("mp4");
        QFile file(output);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("precious");
        // Closing flushes the bytes to disk before the job starts and lets the same QFile be
        // opened again at the end.
        file.close();
        const Recorder rec = start_video(clip_, output, slow_hevc(), "en");
        QVERIFY(rec->wait_for_line("[ffmpeg] process started pid="));
        rec->job().stop();
        FINISH_JOB(rec);
        verify_stopped(rec);
        // Opening for reading does not create a file, so this fails if the stop deleted it. The
        // comparison below catches a file that was emptied or rewritten.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("precious"));
    }

    void during_the_preflight_data() {
        QTest::addColumn<bool>("gif");
        QTest::newRow("video") << false;
        QTest::newRow("gif") << true;
    }
    void during_the_preflight() {
        QFETCH(bool, gif);
        // The stream probe hangs; only the stop can end it before its own limit.
        const EnvGuard env = use_fake("printf 'x' > \"$out\"\nexit 0\n", "exec sleep 60\n");
        const QString output = next_output(gif ? "gif" : "mp4");
        const Recorder rec = start(gif, output);
        // One child process means the hanging probe is running, so the stop lands in the middle of
        // it and not before it.
        QTRY_VERIFY(process_watch::child_process_count() == 1);
        QElapsedTimer clock;
        clock.start();
        rec->job().stop();
        // The wait is four seconds shorter than the probe's own limit, so a probe that merely
        // timed out cannot pass for one that was stopped.
        QVERIFY2(rec->wait_done(PREFLIGHT_STOP_WAIT_MS), "the probe ran on after the stop");
        qInfo("stop to report during the preflight: %lld ms", clock.elapsed());
        FINISH_JOB(rec);
        verify_stopped(rec);
        // The whole log is compared: a job stopped in the preflight must not have written even its
        // start lines.
        QCOMPARE(rec->log_lines(), QStringList{detail::log_text(detail::LogText::Stopped, "en")});
        QVERIFY(rec->progress_values().isEmpty());
        QVERIFY(!QFile::exists(output));
    }

    void right_after_the_start_data() {
        QTest::addColumn<bool>("gif");
        QTest::newRow("video") << false;
        QTest::newRow("gif") << true;
    }
    void right_after_the_start() {
        QFETCH(bool, gif);
        const QString output = next_output(gif ? "gif" : "mkv");
        const Recorder rec = start(gif, output);
        // Nothing is waited for, so the stop may land at any early step. The checks below are
        // therefore limited to what holds wherever it lands.
        rec->job().stop();
        FINISH_JOB(rec);
        verify_stopped(rec);
        QVERIFY(!QFile::exists(output));
    }

    void before_ffmpeg_starts_data() {
        QTest::addColumn<bool>("gif");
        QTest::newRow("video") << false;
        QTest::newRow("gif") << true;
    }
    void before_ffmpeg_starts() {
        QFETCH(bool, gif);
        const QString output = next_output(gif ? "gif" : "mkv");
        // The job writes this line after the preflight and before it launches ffmpeg, so no line
        // from ffmpeg may follow.
        const Recorder rec = start(gif, output, "en", stop_on_line("[start] Input: "));
        FINISH_JOB(rec);
        verify_stopped(rec);
        QVERIFY(rec->lines_starting("[ffmpeg]").isEmpty());
        QVERIFY(rec->progress_values().isEmpty());
        QVERIFY(!QFile::exists(output));
    }

    void after_ffmpeg_has_ended_data() {
        QTest::addColumn<bool>("gif");
        QTest::addColumn<QString>("exit_line");
        QTest::newRow("video, ffmpeg succeeded") << false << "[ffmpeg] exited with code 0";
        QTest::newRow("gif, ffmpeg succeeded") << true << "[ffmpeg] exited with code 0";
        // Here the stop competes with a failure, and the stop must win: verify_stopped accepts no
        // failure line.
        QTest::newRow("video, ffmpeg failed") << false << "[ffmpeg] exited with code 1";
    }
    void after_ffmpeg_has_ended() {
        QFETCH(bool, gif);
        QFETCH(QString, exit_line);
        std::optional<EnvGuard> env;
        // Only the failing row needs a fake, which leaves a partial file and exits with 1. The
        // other rows let the real ffmpeg succeed.
        if (exit_line.endsWith('1')) {
            env.emplace(use_fake("printf 'partial' > \"$out\"\nexit 1\n"));
        }
        const QString output = next_output(gif ? "gif" : "mp4");
        const LineHook hook = stop_on_line("[ffmpeg] exited with code ");
        // Default options are used instead of the slow ones, because here ffmpeg has to run to its
        // end before the stop.
        const Recorder rec = gif ? start_gif(clip_, output, GifOptions(), "en", hook)
                                 : start_video(clip_, output, EncodeOptions(), "en", hook);
        FINISH_JOB(rec);
        verify_stopped(rec);
        // Comparing the full list shows that ffmpeg ended with the row's code before the stop and
        // that no other ffmpeg run ended after it.
        QCOMPARE(rec->lines_starting("[ffmpeg] exited with code "), QStringList{exit_line});
        // Even a complete output goes: nothing is to come of a stopped job.
        QVERIFY(!QFile::exists(output));
    }

    void after_the_report_nothing_changes() {
        const QString output = next_output("gif");
        GifOptions small;
        const Recorder rec = start_gif(clip_, output, small, "en");
        FINISH_JOB(rec);
        QVERIFY(!rec->message().has_value());
        rec->job().stop();
        rec->job().stop();
        // A stop that comes too late is not even recorded, so the handle still tells a finished
        // job from a stopped one.
        QVERIFY(!rec->job().stop_requested());
        QVERIFY(rec->job().finished());
        QCOMPARE(rec->done_count(), 1);
        QCOMPARE(rec->calls_after_done(), 0);
        QVERIFY(rec->lines_starting("[stopped]").isEmpty());
        // Probing the file shows that the late stops left the output in place and readable as a
        // GIF.
        QCOMPARE(media::probe(output).video_codec, QString("gif"));
    }

    void a_stopped_probe_gives_no_value() {
        const EnvGuard env = use_fake("exit 0\n", "exec sleep 60\n");
        const StopToken already;
        already.request_stop();
        QVERIFY(!probe_duration_seconds(clip_, already).has_value());
        QCOMPARE(process_watch::child_process_count(), 0);

        const StopToken later;
        // The probe blocks the calling thread, so the stop has to come from another one. The
        // lambda holds a copy of the token, and the test relies on copies sharing one stop state.
        // The 300 ms let the probe get going first.
        QThread* stopper = QThread::create([later] {
            QThread::msleep(300);
            later.request_stop();
        });
        stopper->start();
        QElapsedTimer clock;
        clock.start();
        const std::optional<double> seconds = probe_duration_seconds(clip_, later);
        const qint64 waited = clock.elapsed();
        // The thread is joined and deleted before the checks, because a failing QVERIFY returns at
        // once and would skip this. Destroying a QThread that is still running aborts the program.
        stopper->wait();
        delete stopper;
        QVERIFY(!seconds.has_value());
        QVERIFY2(waited < PREFLIGHT_STOP_WAIT_MS, qPrintable(QString::number(waited)));
        QCOMPARE(process_watch::child_process_count(), 0);
        qInfo("probe ended %lld ms after it started (stop asked at 300 ms)", waited);
    }
};

// The tests need an event loop for signals and timed waits but no display, so a core application
// is enough.
QTEST_GUILESS_MAIN(TestJobStop)
#include "test_job_stop.moc"
