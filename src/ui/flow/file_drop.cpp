#include "ui/flow/file_drop.h"

#include "engine/media/output_naming.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace quarnel::ui {

namespace {

// "mp4", "mov", ... from the dialog's "*.mp4 *.mov ...".
QStringList video_extensions() {
    QStringList exts;
    for (const QString& glob :
         engine::VIDEO_FILE_DIALOG_GLOB.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        exts.append(glob.mid(2).toLower());
    }
    return exts;
}

// The run of digits that starts at `at`; moves `at` past it.
QStringView digit_run(QStringView text, qsizetype& at) {
    const qsizetype start = at;
    while (at < text.size() && text[at].isDigit()) {
        ++at;
    }
    QStringView run = text.sliced(start, at - start);
    // Leading zeros say nothing of the number's size.
    while (run.size() > 1 && run.front() == u'0') {
        run = run.sliced(1);
    }
    return run;
}

// Whether a comes before b as the file managers list names: runs of digits by their value, so
// clip2 comes before clip10; other characters without regard to case.
bool name_before(QStringView a, QStringView b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const QStringView run_a = digit_run(a, i);
            const QStringView run_b = digit_run(b, j);
            if (run_a.size() != run_b.size()) {
                return run_a.size() < run_b.size();
            }
            if (const int order = run_a.compare(run_b); order != 0) {
                return order < 0;
            }
            continue;
        }
        if (const int order = a.sliced(i, 1).compare(b.sliced(j, 1), Qt::CaseInsensitive);
            order != 0) {
            return order < 0;
        }
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

} // namespace

QStringList videos_in_folder(const QString& folder, int* skipped) {
    static const QStringList exts = video_extensions();
    QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Readable);
    std::sort(entries.begin(), entries.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return name_before(a.fileName(), b.fileName());
    });
    QStringList videos;
    for (const QFileInfo& entry : entries) {
        if (exts.contains(entry.suffix().toLower())) {
            videos.append(entry.absoluteFilePath());
        } else if (skipped != nullptr) {
            ++*skipped;
        }
    }
    return videos;
}

DropDecision decide_drop(const QList<QUrl>& urls, bool busy) {
    if (busy) {
        return {{}, 0, QStringLiteral("drop_busy")};
    }
    DropDecision decision;
    bool had_folder = false;
    for (const QUrl& url : urls) {
        const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
        const QFileInfo info(path);
        if (!path.isEmpty() && info.isDir()) {
            had_folder = true;
            decision.paths += videos_in_folder(path, &decision.skipped);
        } else if (!path.isEmpty() && info.isFile()) {
            // A file dropped by itself is taken whatever its extension: the user chose it.
            decision.paths.append(path);
        } else {
            ++decision.skipped;
        }
    }
    if (decision.paths.isEmpty()) {
        decision.reason_key =
            had_folder ? QStringLiteral("drop_no_videos") : QStringLiteral("drop_not_file");
    }
    return decision;
}

} // namespace quarnel::ui
