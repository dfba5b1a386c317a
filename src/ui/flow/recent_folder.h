#pragma once

#include <QString>

// The folder of the file chosen last, on any page, where the next file dialog opens. It is kept
// for the run only, as the desktop's own dialogs do.

namespace quarnel::ui {

QString recent_folder();
void remember_folder_of(const QString& file);

} // namespace quarnel::ui
