/*
 * Runs a child process to its end and captures what it prints, while watching a stop token and two
 * time limits. run_captured applies the platform's options, starts the child and polls it in short
 * waits; it then either kills the child or collects its exit code and both streams. Outcomes are
 * told through the flags of CapturedRun, not through exceptions.
 */
#include "engine/tools/child_process.h"

#include "engine/tools/child_cpu_time.h"

#include <QElapsedTimer>

#include <chrono>
#include <memory>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace quarnel::engine::detail {

ChildProcessOptions child_process_options(Os os) {
    ChildProcessOptions options;
    if (os == Os::Windows) {
        options.creation_flags = CREATE_NO_WINDOW_FLAG;
    }
    return options;
}

void apply_child_process_options(QProcess& process, const ChildProcessOptions& options) {
#ifdef Q_OS_WIN
    if (options.creation_flags != 0) {
        // Copied by value because the modifier runs later, when the process starts, and must not
        // depend on the options still existing.
        const DWORD flags = options.creation_flags;
        process.setCreateProcessArgumentsModifier(
            [flags](QProcess::CreateProcessArguments* args) { args->flags |= flags; });
    }
#else
    Q_UNUSED(process);
    Q_UNUSED(options);
#endif
    // The child inherits standard input; nothing is ever written to it.
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
}

// On Windows a raw -1 becomes 4294967295; the step through quint32 prevents the sign from being
// carried into 64 bits. Elsewhere a child ended by signal 9 gives -9.
qint64 exit_code_of(QProcess::ExitStatus status, int raw_code, Os os) {
    if (os == Os::Windows) {
        return static_cast<qint64>(static_cast<quint32>(raw_code));
    }
    if (status == QProcess::CrashExit) {
        return -static_cast<qint64>(raw_code);
    }
    return raw_code;
}

bool kill_and_reap(QProcess& process) {
    if (process.state() == QProcess::NotRunning) {
        return true;
    }
    process.kill();
    // waitForFinished also returns false for a process that has already ended, so the state
    // decides in that case.
    return process.waitForFinished(KILL_WAIT_MS) || process.state() == QProcess::NotRunning;
}

CapturedRun run_captured(const QStringList& argv, std::chrono::milliseconds timeout,
                         const StopToken& stop) {
    // With both limits equal the wall check always fires first, so the child's processor time is
    // never asked for.
    return run_captured(argv, RunLimits{timeout, timeout}, stop);
}

CapturedRun run_captured(const QStringList& argv, const RunLimits& limits, const StopToken& stop) {
    CapturedRun run;
    if (argv.isEmpty() || stop.stop_requested()) {
        // A stop before the start is reported as stopped but not started; an empty argument list
        // sets neither flag.
        run.stopped = !argv.isEmpty();
        return run;
    }
    auto process = std::make_unique<QProcess>();
    process->setProgram(argv.first());
    process->setArguments(argv.mid(1));
    apply_child_process_options(*process, child_process_options());
    process->start();
    if (!process->waitForStarted(-1)) {
        return run;
    }
    run.started = true;
    // Started only once the child runs, so the time spent starting it does not count against the
    // limits.
    QElapsedTimer clock;
    clock.start();
    const qint64 pid = process->processId();
    const auto over_limits = [&] {
        const std::chrono::milliseconds passed(clock.elapsed());
        if (passed >= limits.wall) {
            return true;
        }
        if (passed < limits.cpu) {
            return false; // not even all of the time has gone to it
        }
        // Without an answer from the system the elapsed time stands in, and as it has already
        // reached the processor limit here, the child is ended.
        return child_cpu_time(pid).value_or(passed) >= limits.cpu;
    };
    // Short waits, so that a stop request ends the child at once rather than at the limit.
    while (!process->waitForFinished(STOP_CHECK_MS) && process->state() != QProcess::NotRunning) {
        run.stopped = stop.stop_requested();
        // A stop request takes precedence, so stopped and timed_out are never both set.
        run.timed_out = !run.stopped && over_limits();
        if (run.stopped || run.timed_out) {
            if (!kill_and_reap(*process)) {
                // QProcess's destructor would wait for the stuck child again, for up to 30 s;
                // leave it to be destroyed when this thread ends instead.
                process.release()->deleteLater();
            }
            return run;
        }
    }
    run.exit_code = exit_code_of(process->exitStatus(), process->exitCode());
    run.standard_output = QString::fromUtf8(process->readAllStandardOutput());
    run.standard_error = QString::fromUtf8(process->readAllStandardError());
    return run;
}

} // namespace quarnel::engine::detail
