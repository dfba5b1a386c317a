/*
 * Looks up processes in /proc and files in the temporary folder, so a test can tell what is still
 * running or lying about. The process queries list the numeric entries of /proc, then read a small
 * file for each. A process that ends in between reads as empty and so matches nothing. Nothing is
 * cached: a caller waiting for a process to go has to ask again.
 */
#include "support/process_watch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace process_watch {

namespace {

QList<qint64> process_ids() {
    QList<qint64> ids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 id = entry.toLongLong(&numeric);
        if (numeric) {
            ids << id;
        }
    }
    return ids;
}

QByteArray proc_file(qint64 pid, const char* name) {
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QList<qint64> processes_marked(const QByteArray& entry) {
    QList<qint64> marked;
    for (const qint64 pid : process_ids()) {
        // Entries are separated by NUL and compared whole, so "MARK=1" does not match a process
        // that holds "MARK=12".
        if (proc_file(pid, "environ").split('\0').contains(entry)) {
            marked << pid;
        }
    }
    return marked;
}

QString process_description(qint64 pid) {
    const QByteArray name = proc_file(pid, "comm").trimmed();
    const QByteArray command = proc_file(pid, "cmdline").replace('\0', ' ').trimmed();
    return QStringLiteral("%1 %2 (%3)")
        .arg(pid)
        .arg(QString::fromLocal8Bit(name), QString::fromLocal8Bit(command));
}

int child_process_count() {
    const QString me = QString::number(QCoreApplication::applicationPid());
    int count = 0;
    for (const qint64 pid : process_ids()) {
        const QStringList lines = QString::fromUtf8(proc_file(pid, "status")).split(u'\n');
        for (const QString& line : lines) {
            if (line.startsWith(QLatin1String("PPid:"))) {
                // For "PPid:\t812" the five characters of the label are cut and the tab trimmed,
                // leaving "812". Grandchildren name another parent and are not counted.
                if (line.mid(5).trimmed() == me) {
                    ++count;
                }
                break;
            }
        }
    }
    return count;
}

void isolate_temp_dir(const QString& dir) {
    qputenv("TMPDIR", QFile::encodeName(dir));
}

QStringList leftover_progress_files() {
    return QDir(QDir::tempPath())
        .entryList(
            {QStringLiteral("kxprog_*"), QStringLiteral("kxgif_*"), QStringLiteral("kxfit_*")},
            QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace process_watch
