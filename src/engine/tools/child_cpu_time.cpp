/*
 * Asks the operating system how much processor time a process has used, with one implementation
 * per platform picked at compile time. Linux parses the process's stat file, macOS and Windows
 * call a system function, and elsewhere the answer is empty. User and system time are added
 * together and converted from the platform's own unit to whole milliseconds. A step that fails
 * gives an empty result rather than zero, so a caller can tell "unknown" from "none used yet".
 */
#include "engine/tools/child_cpu_time.h"

#if defined(Q_OS_LINUX)
#include <QFile>
#include <QList>
#include <unistd.h>
#elif defined(Q_OS_MACOS)
#include <libproc.h>
#include <mach/mach_time.h>
#elif defined(Q_OS_WIN)
#include <qt_windows.h>
#endif

namespace quarnel::engine::detail {

#if defined(Q_OS_LINUX)

std::optional<std::chrono::milliseconds> child_cpu_time(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // "pid (name) state ppid ...": the name may hold spaces and parentheses, so the fields are
    // counted from the last ')'. utime, stime, cutime and cstime are fields 14 to 17.
    const QByteArray line = stat.readAll();
    const qsizetype name_end = line.lastIndexOf(')');
    if (name_end < 0) {
        return std::nullopt;
    }
    const QList<QByteArray> fields = line.mid(name_end + 2).split(' ');
    constexpr qsizetype UTIME = 11; // field 14, counted from field 3
    // The four times sit at indices 11 to 14, so at() needs at least 15 fields.
    if (fields.size() < UTIME + 4) {
        return std::nullopt;
    }
    qint64 ticks = 0;
    for (qsizetype i = UTIME; i < UTIME + 4; ++i) {
        bool ok = false;
        ticks += fields.at(i).toLongLong(&ok);
        if (!ok) {
            return std::nullopt;
        }
    }
    const long per_second = sysconf(_SC_CLK_TCK);
    if (per_second <= 0) {
        return std::nullopt;
    }
    // Multiplying first keeps the fraction of a second: 250 ticks at 100 a second give 2500 ms,
    // where dividing first would give 2000.
    return std::chrono::milliseconds(ticks * 1000 / per_second);
}

#elif defined(Q_OS_MACOS)

std::optional<std::chrono::milliseconds> child_cpu_time(qint64 pid) {
    proc_taskinfo info{};
    // The call returns the number of bytes it filled in, so anything but the full structure counts
    // as no answer.
    if (proc_pidinfo(static_cast<int>(pid), PROC_PIDTASKINFO, 0, &info, sizeof info) !=
        static_cast<int>(sizeof info)) {
        return std::nullopt;
    }
    // In the units of mach_absolute_time, which are nanoseconds only on Intel.
    mach_timebase_info_data_t base{};
    if (mach_timebase_info(&base) != KERN_SUCCESS || base.denom == 0) {
        return std::nullopt;
    }
    // With a timebase of 125/3, for example, 24,000,000 units are 1e9 nanoseconds, or 1000 ms.
    const double nanoseconds =
        static_cast<double>(info.pti_total_user + info.pti_total_system) * base.numer / base.denom;
    return std::chrono::milliseconds(static_cast<qint64>(nanoseconds / 1e6));
}

#elif defined(Q_OS_WIN)

std::optional<std::chrono::milliseconds> child_cpu_time(qint64 pid) {
    const HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr) {
        return std::nullopt;
    }
    FILETIME created{}, ended{}, kernel{}, user{};
    const bool told = GetProcessTimes(process, &created, &ended, &kernel, &user) != 0;
    CloseHandle(process);
    if (!told) {
        return std::nullopt;
    }
    // A FILETIME splits a 64-bit count of 100 ns units into two halves; 10,000 units make a
    // millisecond.
    const auto hundreds_of_ns = [](const FILETIME& time) {
        return (static_cast<qint64>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return std::chrono::milliseconds((hundreds_of_ns(kernel) + hundreds_of_ns(user)) / 10000);
}

#else

std::optional<std::chrono::milliseconds> child_cpu_time(qint64) {
    return std::nullopt;
}

#endif

} // namespace quarnel::engine::detail
