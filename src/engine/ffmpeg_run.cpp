/*
 * Runs one ffmpeg child on the calling thread and turns what it does into log lines, progress
 * values and a completion report. ChildRun starts the process, then alternates between reading the
 * progress file and draining the diagnostic stream until the child exits, and last judges the exit
 * code and the output file. Diagnostic lines feed the log, the tail kept for error messages and
 * the duration that progress is measured against. The helpers before it cover the steps around a
 * run: the outer guard, the input check and the opening log lines.
 */
#include "engine/ffmpeg_run.h"

#include "engine/child_process.h"
#include "engine/diagnostic_tail.h"
#include "engine/engine_error.h"
#include "engine/ffmpeg_errors.h"
#include "engine/input_checks.h"
#include "engine/line_splitter.h"
#include "engine/progress_tracker.h"
#include "engine/safe_call.h"
#include "engine/tool_location.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <optional>

namespace quarnel::engine {

namespace detail {

void job_log(const JobCallbacks& callbacks, const QString& line) {
    safe_call(callbacks.on_log, line);
}

// No message reports success; a text reports failure and is the message for the user.
void job_done(const JobCallbacks& callbacks, const std::optional<QString>& message) {
    safe_call(callbacks.on_done, message);
}

// With no text and a code of -1, neither the exit code nor the diagnostics can match, so the
// encoder id alone decides between a hardware message and the generic one.
QString unexpected_failure_message(const QString& lang, const QString& encoder_id) {
    return user_facing_encode_error(QString(), -1, lang, encoder_id);
}

// Both values go in through one arg() call, so a "%1" inside the failure's own message is not
// replaced.
QString describe_failure(const std::exception& e) {
    return QStringLiteral("%1('%2')").arg(failure_type_name(e), failure_message(e));
}

namespace {

void report_fatal(const JobCallbacks& callbacks, const QString& type, const QString& message,
                  const QString& lang, const QString& encoder_id) {
    job_log(callbacks, QStringLiteral("[치명적] %1: %2").arg(type, message));
    job_done(callbacks, unexpected_failure_message(lang, encoder_id));
}

} // namespace

// The outermost net for a job: what escapes the worker becomes a log line and a failure report.
// When the worker returns normally nothing is reported here, so it has to make its own completion
// report.
void run_guarded(const JobCallbacks& callbacks, const QString& lang, const QString& encoder_id,
                 const std::function<void()>& worker) {
    try {
        worker();
    } catch (const std::exception& e) {
        report_fatal(callbacks, failure_type_name(e), failure_message(e), lang, encoder_id);
    } catch (...) {
        report_fatal(callbacks, QStringLiteral("UnknownError"), QString(), lang, encoder_id);
    }
}

// On false the completion report has already been made, so the caller should only return.
bool passes_preflight(const JobCallbacks& callbacks, const QString& input_path,
                      const QString& lang) {
    const std::optional<QString> refusal = validate_input_for_encode(input_path, lang);
    if (!refusal) {
        return true;
    }
    job_log(callbacks, QStringLiteral("[검증 실패] %1").arg(*refusal));
    job_done(callbacks, *refusal);
    return false;
}

void log_start_lines(const JobCallbacks& callbacks, const QString& input_path,
                     const QString& output_path) {
    job_log(callbacks, QStringLiteral("[시작] 입력: %1").arg(input_path));
    job_log(callbacks, QStringLiteral("[시작] 출력: %1").arg(output_path));
    job_log(callbacks, QStringLiteral("[시작] FFmpeg: %1").arg(ffmpeg_exe()));
}

QString goal_log_label(const QString& goal_id) {
    return goal_id == QLatin1String("optimal") ? QStringLiteral("최적(빠르고 작게)")
                                               : QStringLiteral("품질 우선");
}

// A line of nothing but white space comes back empty, which take_line() relies on to keep blank
// lines out of the log.
QString trim_end(const QString& line) {
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace()) {
        --end;
    }
    return line.left(end);
}

} // namespace detail

namespace {

// exists() follows a symbolic link and is false when its target is gone; isSymLink() makes such a
// link count as an entry too, so cleanup leaves it alone.
bool entry_exists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// One run of the ffmpeg child, from start to completion report.
class ChildRun {
public:
    // Whether the output was there is recorded now, before ffmpeg can create it; asked later, the
    // run's own partial file would look like an older one and be kept. The plan and the callbacks
    // are held by reference and must outlive the run.
    ChildRun(const FfmpegRunPlan& plan, const QString& progress_path, const JobCallbacks& callbacks)
        : plan_(plan), callbacks_(callbacks), tracker_(progress_path, callbacks.on_progress),
          progress_path_(progress_path), output_existed_(entry_exists(plan.output_path)) {}

    void run() {
        try {
            // A false return means start() has already reported the failure.
            if (!start()) {
                return;
            }
            poll_until_exit();
            finish();
        } catch (const std::exception& e) {
            fail_unexpectedly(detail::describe_failure(e));
        } catch (...) {
            fail_unexpectedly(QStringLiteral("UnknownError('')"));
        }
    }

private:
    void log(const QString& line) { detail::job_log(callbacks_, line); }

    bool start() {
        process_.setProgram(plan_.argv.value(0));
        process_.setArguments(plan_.argv.mid(1));
        process_.setStandardOutputFile(QProcess::nullDevice());
        // waitForReadyRead() watches the current read channel, so it has to be the diagnostic
        // stream for the pauses between polls to wake on new lines.
        process_.setReadChannel(QProcess::StandardError);
        detail::apply_child_process_options(process_, detail::child_process_options());
        process_.start();
        if (!process_.waitForStarted(-1)) {
            const QString error = process_.errorString();
            log(QStringLiteral("[오류] FFmpeg 실행 실패: %1").arg(error));
            // The system's error text stands in for diagnostics that ffmpeg never got to write.
            detail::job_done(callbacks_,
                             user_facing_encode_error(error, -1, plan_.lang, plan_.encoder_id));
            return false;
        }
        started_ = true;
        pid_ = process_.processId();
        log(QStringLiteral("[ffmpeg] 프로세스 시작 pid=%1").arg(pid_));
        detail::safe_call(callbacks_.on_progress, 0.0);
        return true;
    }

    // No event loop runs during this loop, so the waits inside read_diagnostics_for() are what let
    // QProcess take in output and notice the exit. A heartbeat comes with the first poll at least
    // HEARTBEAT_INTERVAL_MS after the last one.
    void poll_until_exit() {
        clock_.start();
        qint64 last_heartbeat = clock_.elapsed();
        while (true) {
            tracker_.read_progress_updates(dur_sec_);
            if (process_.state() == QProcess::NotRunning) {
                // ffmpeg may have written more between the read above and its exit, so the
                // diagnostics and the progress file are both read a last time.
                drain_diagnostics();
                tracker_.read_progress_updates(dur_sec_);
                return;
            }
            if (clock_.elapsed() - last_heartbeat >= HEARTBEAT_INTERVAL_MS) {
                last_heartbeat = clock_.elapsed();
                log_heartbeat();
            }
            read_diagnostics_for(POLL_SLEEP_MS);
        }
    }

    // The pause between two polls, spent taking in diagnostic lines as they arrive.
    void read_diagnostics_for(int ms) {
        // A fixed wake time keeps a chatty ffmpeg from stretching the pause: of 120 ms, lines
        // arriving after 50 leave 70 to wait. The loop condition keeps the timeout above zero, as
        // QProcess takes -1 to mean no limit.
        const qint64 wake = clock_.elapsed() + ms;
        for (qint64 left = ms; left > 0;) {
            const bool ready = process_.waitForReadyRead(static_cast<int>(left));
            drain_diagnostics();
            if (process_.state() == QProcess::NotRunning) {
                return;
            }
            left = wake - clock_.elapsed();
            if (!ready && left > 0) {
                // The diagnostic stream has closed while ffmpeg goes on: just wait.
                process_.waitForFinished(static_cast<int>(left));
                return;
            }
        }
    }

    void drain_diagnostics() {
        for (const QString& line : splitter_.feed(process_.readAllStandardError())) {
            take_line(line);
        }
        // Only after the exit can the remainder count as a full line; flushed earlier, a line
        // still being written would be split in two.
        if (process_.state() == QProcess::NotRunning) {
            for (const QString& line : splitter_.finish()) {
                take_line(line);
            }
        }
    }

    void take_line(const QString& raw) {
        // The tail gets the line before trimming, blank ones included, because the failure report
        // is built from it.
        tail_.append(raw);
        const QString line = detail::trim_end(raw);
        if (!line.isEmpty()) {
            fan_out(line);
        }
    }

    // The first Duration line with a positive length gives the job its effective duration.
    void fan_out(const QString& line) {
        // Once set, the duration stays, so Duration lines of further inputs do not change it.
        // Until then progress is read with no duration.
        if (!dur_sec_) {
            const std::optional<double> d = detail::parse_duration_hms(line);
            if (d && *d > 0.0) {
                dur_sec_ = plan_.effective_duration(*d);
                log(QStringLiteral("[meta] 입력 길이(Duration): %1s")
                        .arg(QString::number(*dur_sec_, 'f', 2)));
            }
        }
        log(line);
    }

    void log_heartbeat() {
        const QString duration = dur_sec_ ? QString::number(*dur_sec_, 'f', 1) + QLatin1Char('s')
                                          : QStringLiteral("미확인");
        const QString out =
            QString::number(static_cast<double>(tracker_.max_out_us()) / 1e6, 'f', 2);
        const QString file =
            QFileInfo(progress_path_).isFile() ? QStringLiteral("Y") : QStringLiteral("N");
        log(QStringLiteral("[heartbeat] pid=%1 duration=%2 out≈%3s progress=%4")
                .arg(QString::number(pid_), duration, out, file));
    }

    void finish() {
        process_.closeReadChannel(QProcess::StandardError);
        const qint64 code = detail::exit_code_of(process_.exitStatus(), process_.exitCode());
        log(QStringLiteral("[ffmpeg] 종료 코드: %1").arg(code));
        if (code != 0) {
            fail_with_exit_code(code);
            return;
        }
        // Exit code 0 is not enough for success: the output must also be a file with something in
        // it.
        if (!output_written()) {
            // ffmpeg can succeed without writing a single frame (a start past the end of the
            // input): an empty file is no result.
            fail_with_exit_code(code);
            return;
        }
        detail::safe_call(callbacks_.on_progress, 100.0);
        log(plan_.success_line);
        detail::job_done(callbacks_, std::nullopt);
    }

    bool output_written() const {
        const QFileInfo info(plan_.output_path);
        return info.isFile() && info.size() > 0;
    }

    void fail_with_exit_code(qint64 code) {
        const QString tail = tail_.text();
        log(log_detail_for_failure(tail, code));
        const QString message = user_facing_encode_error(tail, code, plan_.lang, plan_.encoder_id);
        log(QStringLiteral("[실패] %1").arg(message));
        // Removed before the completion report, so that whoever receives it no longer finds the
        // broken file.
        remove_partial_output();
        detail::job_done(callbacks_, message);
    }

    void fail_unexpectedly(const QString& failure) {
        log(QStringLiteral("[예외] %1").arg(failure));
        // The child has to be gone before the cleanup, or it could go on writing the output, and
        // Windows may refuse to delete a file that is still open.
        if (started_ && process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(-1);
        }
        remove_partial_output();
        detail::job_done(callbacks_,
                         detail::unexpected_failure_message(plan_.lang, plan_.encoder_id));
    }

    // A failed run leaves no broken file beside the input; a file that was there before the
    // run is never touched.
    void remove_partial_output() {
        if (!output_existed_ && QFileInfo(plan_.output_path).isFile()) {
            QFile::remove(plan_.output_path);
        }
    }

    const FfmpegRunPlan& plan_;
    const JobCallbacks& callbacks_;
    ProgressTracker tracker_;
    QString progress_path_;
    const bool output_existed_;
    QProcess process_;
    LineSplitter splitter_;
    DiagnosticTail tail_;
    QElapsedTimer clock_;
    std::optional<double> dur_sec_;
    bool started_ = false;
    qint64 pid_ = 0;
};

} // namespace

void run_ffmpeg_child(const FfmpegRunPlan& plan, const QString& progress_path,
                      const JobCallbacks& callbacks) {
    ChildRun(plan, progress_path, callbacks).run();
}

} // namespace quarnel::engine
