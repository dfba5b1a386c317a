#pragma once

#include "engine/jobs/run.h"
#include "engine/text/log_text.h"
#include "engine/tools/ffmpeg_errors.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// One pass of a job: one child program (ffmpeg, or an optimiser run on its result) from its
// start to its exit. The job owns the child; the child's diagnostic stream is read on the job
// thread as complete lines, between the progress polls, which also watch for a stop request. A
// job runs its passes one after the other; any pass that fails or is stopped makes the job's
// one completion report, and the last pass reports its success.

namespace quarnel::engine {

inline constexpr int POLL_SLEEP_MS = 120;
inline constexpr int HEARTBEAT_INTERVAL_MS = 8000;

// What the log says of a child program, and the message when it cannot be started.
struct ChildTool {
    detail::LogText started;       // "[ffmpeg] 프로세스 시작 pid=%1"
    detail::LogText exit_code;     // "[ffmpeg] 종료 코드: %1"
    detail::LogText start_failed;  // "[오류] FFmpeg 실행 실패: %1"
    QLatin1StringView missing_key; // the user-facing message of a program that cannot start
};

inline constexpr ChildTool FFMPEG_TOOL{detail::LogText::FfmpegStarted,
                                       detail::LogText::FfmpegExitCode,
                                       detail::LogText::StartFailed, message_keys::FFMPEG_MISSING};

inline constexpr ChildTool GIFSICLE_TOOL{
    detail::LogText::GifsicleStarted, detail::LogText::GifsicleExitCode,
    detail::LogText::GifsicleStartFailed, message_keys::GIFSICLE_MISSING};

struct PassPlan {
    QStringList argv; // program path first
    ChildTool tool = FFMPEG_TOOL;
    QString input_path;  // as the caller gave it; never read as the program's words
    QString output_path; // removed again after a failure or a stop when this pass created it
    // A pass that only studies its input writes no file, and has none to check.
    bool writes_output = true;
    // The part of the job's progress this pass covers, in percent: its own 0 to 100 % are laid
    // onto [progress_from, progress_to].
    double progress_from = 0.0;
    double progress_to = 100.0;
    // The job's last pass reports its success; an earlier one hands over to the next.
    bool last = true;
    detail::LogText success_line = detail::LogText::VideoDone; // "[완료] 인코딩 성공"
    // The effective duration for a positive Duration d read from ffmpeg's diagnostics; only the
    // job's first pass announces it in the log.
    std::function<double(double)> effective_duration = [](double d) { return d; };
    bool announce_length = true;
    // For a program that reports no progress: the share of its work done after so many
    // milliseconds, a guess from 0 to below 1.
    std::function<double(qint64)> estimated_share;
    // A failure that the job can get past another way, told by the program's diagnostic text
    // and exit code: it is logged and its partial output removed, but it makes no report.
    std::function<bool(const QString& diagnostics, qint64 code)> recoverable;
};

// How a pass came to its end.
struct PassEnd {
    enum class Kind {
        Succeeded,   // the job goes on to its next pass
        Reported,    // the job has made its completion report
        Recoverable, // a failure that `recoverable` let through: the job decides what follows
    };
    Kind kind = Kind::Reported;
    // Where the pass left the job's bar, in percent: what follows starts there, as the bar never
    // goes back.
    double reached = 0.0;
};

namespace detail {

// A line with the white space at its end removed; leading spaces stay.
QString trim_end(const QString& line);

} // namespace detail

// Enters the job's guarded block and runs the pass. True when it succeeded and the job goes on
// to its next pass; false when the job has made its completion report (success of the last
// pass, a failure or a stop). A failure on the way kills the child and removes the partial
// output before it leaves for the job's guard, which reports it.
bool run_pass(const PassPlan& plan, const QString& progress_path, detail::JobRun& run);
// As run_pass, telling a failure that the plan's `recoverable` lets through apart from one that
// ended the job.
PassEnd run_pass_to_end(const PassPlan& plan, const QString& progress_path, detail::JobRun& run);

} // namespace quarnel::engine
