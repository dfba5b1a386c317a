#pragma once

#include "common/os.h"
#include "engine/tools/stop_token.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>

// How every child process is started: from an argument list, never through a shell, and on
// Windows without a console window.

namespace quarnel::engine {

struct ChildProcessOptions {
    quint32 creation_flags = 0; // Windows process-creation flags
    bool operator==(const ChildProcessOptions&) const = default;
};

namespace detail {

inline constexpr quint32 CREATE_NO_WINDOW_FLAG = 0x08000000;
// How long to wait for a child after killing it. A child stuck in the kernel can outlive its
// kill; nothing that reports to the user waits longer than this for it.
inline constexpr int KILL_WAIT_MS = 3000;
// How often a waiting probe looks at its stop token.
inline constexpr int STOP_CHECK_MS = 20;

ChildProcessOptions child_process_options(Os os = current_os());
// Puts the options on a process that has not started yet.
void apply_child_process_options(QProcess& process, const ChildProcessOptions& options);

// The child's exit code as one signed number: minus the signal number when a signal ended
// it (POSIX); on Windows the 32-bit status read as unsigned.
qint64 exit_code_of(QProcess::ExitStatus status, int raw_code, Os os = current_os());

// Outcome of a short run with both output streams captured.
struct CapturedRun {
    bool started = false;
    bool timed_out = false;
    bool stopped = false; // a stop was requested and the child was killed
    qint64 exit_code = -1;
    QString standard_output; // UTF-8, undecodable bytes replaced
    QString standard_error;
};

// Kills a started child and waits for it at most KILL_WAIT_MS; true when it has ended.
bool kill_and_reap(QProcess& process);

// How long a child may take: `cpu` of its own processor time, which a busy machine hands out
// slowly, and at most `wall` however idle it waits (a child stuck on a file that never answers).
// Where the system does not tell a child's processor time, the time that has passed counts.
struct RunLimits {
    std::chrono::milliseconds cpu;
    std::chrono::milliseconds wall;
};

// Runs argv[0] with the other arguments, waits at most `timeout`, and kills the child when the
// time runs out or when a stop is requested.
CapturedRun run_captured(const QStringList& argv, std::chrono::milliseconds timeout,
                         const StopToken& stop = StopToken());
// The same within the limits.
CapturedRun run_captured(const QStringList& argv, const RunLimits& limits,
                         const StopToken& stop = StopToken());

} // namespace detail

} // namespace quarnel::engine
