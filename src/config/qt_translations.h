#pragma once

#include <QLibraryInfo>
#include <QString>

// Qt's own texts in the interface language: the file dialog, the standard buttons of message
// boxes (OK, Cancel, Yes, No), the context menus of text fields, and the headings and errors of
// the command line's help. Qt ships them as
// "qtbase_<language>.qm" in its translations folder (on Debian, the qt6-translations-l10n
// package).

namespace quarnel::config {

// Puts Qt's texts in `lang` ("ko" or "en"): installs Qt's translation for it from `folder` in
// place of the one this function installed before, so open windows follow at once. Qt's texts
// are English without a translation, so for English a missing file changes nothing. Returns
// false when Qt's texts could not be put in `lang` (no translation file, or no application).
bool use_qt_translation(const QString& lang,
                        const QString& folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

} // namespace quarnel::config
