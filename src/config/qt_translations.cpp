#include "config/qt_translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <memory>

namespace quarnel::config {

namespace {

// The translation installed last; the application owns it.
QPointer<QTranslator>& installed() {
    static QPointer<QTranslator> translator;
    return translator;
}

} // namespace

bool use_qt_translation(const QString& lang, const QString& folder) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return false;
    }
    auto translator = std::make_unique<QTranslator>(app);
    const bool loaded =
        translator->load(QLocale(lang), QStringLiteral("qtbase"), QStringLiteral("_"), folder);
    // Installing and removing each tell every widget that the language changed; Qt's dialogs
    // and button boxes then re-read their texts.
    if (QTranslator* previous = installed()) {
        QCoreApplication::removeTranslator(previous);
        delete previous;
    }
    if (loaded) {
        QCoreApplication::installTranslator(translator.get());
        installed() = translator.release();
    }
    return loaded || lang == QLatin1String("en");
}

} // namespace quarnel::config
