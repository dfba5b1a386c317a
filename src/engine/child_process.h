#pragma once

#include "common/os.h"

#include <QProcess>
#include <QString>
#include <QStringList>

// How every child process is started: from an argument list, never through a shell, and on
// Windows without a console window.

namespace quarnel::engine {

struct ChildProcessOptions {
    quint32 creation_flags = 0; // Windows process-creation flags
    bool operator==(const ChildProcessOptions&) const = default;
};

namespace detail {

inline constexpr quint32 CREATE_NO_WINDOW_FLAG = 0x08000000;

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
    qint64 exit_code = -1;
    QString standard_output; // UTF-8, undecodable bytes replaced
    QString standard_error;
};

// Runs argv[0] with the other arguments, waits at most timeout_sec, and kills the child when
// the time runs out.
CapturedRun run_captured(const QStringList& argv, int timeout_sec);

} // namespace detail

} // namespace quarnel::engine
