#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// What a drop onto a page means: the local files it brings (a dropped folder brings the video
// files directly inside it), or why it is refused.

namespace quarnel::ui {

struct DropDecision {
    QStringList paths;
    // Files inside dropped folders that were left out because they are not videos by their
    // extension, and dropped items that are not files on this computer.
    int skipped = 0;
    QString reason_key; // the catalogue key of the reason, when nothing is taken
};

DropDecision decide_drop(const QList<QUrl>& urls, bool busy);

// The video files directly inside a folder, by the extensions of the file dialog's video filter
// in any case, sorted by name; `skipped` counts the other files.
QStringList videos_in_folder(const QString& folder, int* skipped);

} // namespace quarnel::ui
