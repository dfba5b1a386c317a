#include "ui/flow/recent_folder.h"

#include <QFileInfo>

namespace quarnel::ui {

namespace {

// Touched from the UI thread only.
QString& folder() {
    static QString last;
    return last;
}

} // namespace

QString recent_folder() {
    return folder();
}

void remember_folder_of(const QString& file) {
    folder() = QFileInfo(file).absolutePath();
}

} // namespace quarnel::ui
