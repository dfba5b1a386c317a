#include "engine/jobs/pass.h"

#include "engine/jobs/progress_tracker.h"
#include "engine/jobs/time_left.h"
#include "engine/media/path_utils.h"
#include "engine/tools/child_process.h"
#include "engine/tools/diagnostic_tail.h"
#include "engine/tools/ffmpeg_errors.h"
#include "engine/tools/line_splitter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <optional>

namespace quarnel::engine {

namespace detail {

QString trim_end(const QString& line) {
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace()) {
        --end;
    }
    return line.left(end);
}

} // namespace detail

namespace {

// One pass's child, from its start to its exit.
class ChildRun {
public:
    ChildRun(const PassPlan& plan, const QString& progress_path, detail::JobRun& run)
        : plan_(plan), run_(run),
          tracker_(progress_path,
                   [this](std::optional<double> pct, double seconds_done) {
                       pct ? report_progress(*pct) : run_.moved_on(seconds_done);
                   }),
          output_existed_(entry_exists(plan.output_path)), reached_(plan.progress_from) {}

    // A pass that has not come to its end is one that a failure cut short: the child and the
    // partial output go before the failure reaches the job's guard.
    ~ChildRun() {
        if (ended_) {
            return;
        }
        try {
            if (started_) {
                detail::kill_and_reap(process_);
            }
            remove_partial_output();
        } catch (...) {
            // The guard's report matters more than this cleanup.
        }
    }

    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;

    PassEnd run() {
        PassEnd::Kind kind = PassEnd::Kind::Reported;
        if (start() && poll_until_exit()) {
            kind = finish();
        }
        ended_ = true;
        return {kind, reached_};
    }

private:
    template <typename... Values> void log(detail::LogText text, const Values&... values) {
        run_.log(text, values...);
    }

    bool stop_requested() const { return run_.stop_requested(); }

    // The pass's own percentage as a percentage of the whole job.
    void report_progress(double pct) {
        const double share = std::clamp(pct, 0.0, 100.0) / 100.0;
        const double percent =
            plan_.progress_from + share * (plan_.progress_to - plan_.progress_from);
        reached_ = std::max(reached_, percent);
        run_.progress(percent);
    }

    bool start() {
        if (stop_requested()) {
            run_.report_stop();
            return false;
        }
        process_.setProgram(plan_.argv.value(0));
        process_.setArguments(plan_.argv.mid(1));
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setReadChannel(QProcess::StandardError);
        detail::apply_child_process_options(process_, detail::child_process_options());
        process_.start();
        if (!process_.waitForStarted(-1)) {
            if (run_.settle_as_stopped()) {
                run_.report_stop();
                return false;
            }
            log(plan_.tool.start_failed, process_.errorString());
            // Whatever the encoder, this is the program's problem, not the hardware's.
            run_.done(JobOutcome::failed(detail::t(QString(plan_.tool.missing_key), run_.lang())));
            return false;
        }
        started_ = true;
        pid_ = process_.processId();
        log(plan_.tool.started, QString::number(pid_));
        // The bar stands where the passes before left it; this pass moves it once it knows the
        // length its percentages measure (fan_out).
        return true;
    }

    // False when the run ended with a stop.
    bool poll_until_exit() {
        clock_.start();
        qint64 last_heartbeat = clock_.elapsed();
        while (true) {
            if (stop_requested()) {
                stop_child();
                return false;
            }
            tracker_.read_progress_updates(dur_sec_);
            report_estimate();
            if (process_.state() == QProcess::NotRunning) {
                drain_diagnostics();
                tracker_.read_progress_updates(dur_sec_);
                return true;
            }
            if (clock_.elapsed() - last_heartbeat >= HEARTBEAT_INTERVAL_MS) {
                last_heartbeat = clock_.elapsed();
                log_heartbeat();
            }
            read_diagnostics_for(POLL_SLEEP_MS);
        }
    }

    // A program without a progress report moves the bar by the estimate of its work done.
    void report_estimate() {
        if (!plan_.estimated_share) {
            return;
        }
        const double share = std::clamp(plan_.estimated_share(clock_.elapsed()), 0.0, 0.99);
        if (share > estimated_share_) {
            estimated_share_ = share;
            report_progress(share * 100.0);
        }
    }

    // The pause between two polls, spent taking in diagnostic lines as they arrive. It waits
    // in short slices, so that a stop request is seen at once.
    void read_diagnostics_for(int ms) {
        const qint64 wake = clock_.elapsed() + ms;
        for (qint64 left = ms; left > 0 && !stop_requested(); left = wake - clock_.elapsed()) {
            const int slice = static_cast<int>(std::min<qint64>(left, detail::STOP_CHECK_MS));
            const qint64 before = clock_.elapsed();
            const bool ready = process_.waitForReadyRead(slice);
            drain_diagnostics();
            if (process_.state() == QProcess::NotRunning) {
                return;
            }
            if (!ready && clock_.elapsed() - before < slice) {
                // The diagnostic stream has closed while ffmpeg goes on: just wait.
                process_.waitForFinished(slice);
            }
        }
    }

    // Takes in what the diagnostic stream has brought, and logs its lines in one go.
    void drain_diagnostics() {
        QStringList lines;
        for (const QString& line : splitter_.feed(process_.readAllStandardError())) {
            take_line(line, lines);
        }
        if (process_.state() == QProcess::NotRunning) {
            for (const QString& line : splitter_.finish()) {
                take_line(line, lines);
            }
        }
        run_.log(lines);
    }

    void take_line(const QString& raw, QStringList& lines) {
        tail_.append(raw);
        const QString line = detail::trim_end(raw);
        if (!line.isEmpty()) {
            fan_out(line, lines);
        }
    }

    // The first Duration line with a positive length gives the job its effective duration.
    void fan_out(const QString& line, QStringList& lines) {
        if (!dur_sec_) {
            const std::optional<double> d = detail::parse_duration_hms(line);
            if (d && *d > 0.0) {
                dur_sec_ = plan_.effective_duration(*d);
                if (plan_.announce_length) {
                    lines << detail::log_line(detail::LogText::InputLength, run_.lang(),
                                              QString::number(*dur_sec_, 'f', 2));
                    run_.log(lines);
                    lines.clear();
                    run_.length(*dur_sec_);
                }
                // From here on the pass's percentages are real, from its start; what the
                // progress report told before the length came is measured now.
                report_progress(0.0);
                tracker_.apply(QString(), dur_sec_);
            }
        }
        lines << line;
    }

    // What a user reads while the program is quiet: that it still runs, and how far it has
    // come when it says so.
    void log_heartbeat() {
        if (plan_.estimated_share) {
            log(detail::LogText::HeartbeatElapsed, clock_text(clock_.elapsed() / 1000));
            return;
        }
        const QString encoded = clock_text(tracker_.max_out_us() / 1'000'000);
        if (!dur_sec_) {
            log(detail::LogText::HeartbeatNoLength, encoded);
            return;
        }
        log(detail::LogText::Heartbeat, encoded, clock_text(std::llround(*dur_sec_)));
    }

    PassEnd::Kind finish() {
        process_.closeReadChannel(QProcess::StandardError);
        const qint64 code = detail::exit_code_of(process_.exitStatus(), process_.exitCode());
        log(plan_.tool.exit_code, QString::number(code));
        // Only the last pass settles the job's outcome; a stop after an earlier one is seen by
        // the next.
        if (plan_.last ? run_.settle_as_stopped() : stop_requested()) {
            // Even a finished output goes: the caller asked for nothing to come of this job.
            remove_partial_output();
            run_.report_stop();
            return PassEnd::Kind::Reported;
        }
        if (code != 0 || (plan_.writes_output && !output_written())) {
            return fail_with_exit_code(code);
        }
        // Done is a whole pass of a length known; without one, no percentage is told.
        if (dur_sec_ || plan_.estimated_share) {
            report_progress(100.0);
        }
        if (!plan_.last) {
            return PassEnd::Kind::Succeeded;
        }
        log(plan_.success_line);
        run_.done(JobOutcome::succeeded());
        return PassEnd::Kind::Reported;
    }

    bool output_written() const {
        const QFileInfo info(plan_.output_path);
        return info.isFile() && info.size() > 0;
    }

    PassEnd::Kind fail_with_exit_code(qint64 code) {
        const QString tail = tail_.text();
        run_.log(log_detail_for_failure(tail, code));
        remove_partial_output();
        if (plan_.recoverable && plan_.recoverable(tail, code)) {
            return PassEnd::Kind::Recoverable;
        }
        const QString message = failure_message(tail, code);
        log(detail::LogText::Failed, message);
        run_.done(JobOutcome::failed(message));
        return PassEnd::Kind::Reported;
    }

    QString failure_message(const QString& tail, qint64 code) const {
        if (code == 0) {
            // ffmpeg can succeed without writing a single frame (a start past the last one):
            // an empty file is no result, and the user is told there was no picture to take.
            return detail::t(QString(run_.words().empty_output), run_.lang());
        }
        return user_facing_encode_error(tail, code, run_.lang(), run_.words(), plan_.input_path,
                                        plan_.output_path);
    }

    void stop_child() {
        detail::kill_and_reap(process_);
        remove_partial_output();
        run_.report_stop();
    }

    // A failed or stopped run leaves no broken file beside the input; a file that was there
    // before the run is never touched.
    void remove_partial_output() {
        if (!output_existed_ && QFileInfo(plan_.output_path).isFile()) {
            QFile::remove(plan_.output_path);
        }
    }

    const PassPlan& plan_;
    detail::JobRun& run_;
    ProgressTracker tracker_;
    const bool output_existed_;
    QProcess process_;
    LineSplitter splitter_;
    DiagnosticTail tail_;
    QElapsedTimer clock_;
    std::optional<double> dur_sec_;
    double estimated_share_ = 0.0;
    bool started_ = false;
    bool ended_ = false;
    qint64 pid_ = 0;
    double reached_;
};

} // namespace

bool run_pass(const PassPlan& plan, const QString& progress_path, detail::JobRun& run) {
    return run_pass_to_end(plan, progress_path, run).kind == PassEnd::Kind::Succeeded;
}

PassEnd run_pass_to_end(const PassPlan& plan, const QString& progress_path, detail::JobRun& run) {
    run.enter_guard();
    return ChildRun(plan, progress_path, run).run();
}

} // namespace quarnel::engine
