#include "support/process_watch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace process_watch {

int child_process_count() {
    const QString me = QString::number(QCoreApplication::applicationPid());
    int count = 0;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool numeric = false;
        entry.toLongLong(&numeric);
        if (!numeric) {
            continue;
        }
        QFile status(QStringLiteral("/proc/%1/status").arg(entry));
        if (!status.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QStringList lines = QString::fromUtf8(status.readAll()).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            if (line.startsWith(QLatin1String("PPid:"))) {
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
