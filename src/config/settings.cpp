#include "config/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSaveFile>
#include <QStringDecoder>

#ifdef Q_OS_WIN
#include <QSettings>
#endif

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quarnel::config {

namespace {

constexpr QLatin1StringView SETTINGS_FILE_NAME{"settings.json"};
constexpr QLatin1StringView APP_FOLDER_NAME{"Quarnel"};

template <std::size_t N>
bool contains(const std::array<QLatin1StringView, N>& values, QStringView value) {
    return std::any_of(values.begin(), values.end(),
                       [value](QLatin1StringView candidate) { return value == candidate; });
}

QString write_failure(const QString& path, const QString& reason) {
    return u"Cannot write %1: %2"_s.arg(QDir::toNativeSeparators(path), reason);
}

// A value as a JSON string literal, quotes included. The writer of QJsonDocument escapes
// quotes, backslashes and control characters and leaves other characters as UTF-8; it only
// writes whole documents, so the value goes in a one-element array whose brackets are cut.
QByteArray json_string(const QString& value) {
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

bool is_supported_language(QStringView code) {
    return contains(SUPPORTED_LANGS, code);
}

bool is_supported_appearance(QStringView mode) {
    return contains(SUPPORTED_APPEARANCE, mode);
}

namespace detail {

std::optional<QString> accept_install_language(const QVariant& value) {
    if (value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    QString code = value.toString();
    if (!is_supported_language(code)) {
        return std::nullopt;
    }
    return code;
}

std::optional<QString> install_language() {
#ifdef Q_OS_WIN
    // QSettings opens the key it is built on for writing and creates it when it is missing;
    // keys below it are only opened for reading. Going through "Software", which always
    // exists, keeps the program from ever creating "Software\Quarnel".
    const QSettings software(u"HKEY_CURRENT_USER\\Software"_s, QSettings::NativeFormat);
    return accept_install_language(software.value(u"Quarnel/InstallLanguage"_s));
#else
    return std::nullopt;
#endif
}

QByteArray serialize_settings(const Settings& settings, Os os) {
    const QByteArray eol = os == Os::Windows ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    QByteArray out;
    out += '{' + eol;
    out += "  \"language\": " + json_string(settings.language) + ',' + eol;
    out += "  \"appearance\": " + json_string(settings.appearance) + eol;
    out += '}' + eol;
    return out;
}

Settings parse_settings(const QByteArray& bytes) {
    // Qt's JSON parser skips a leading byte-order mark; this file format has none, so a file
    // that starts with one is not taken as valid.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        return {};
    }
    // The decoder flags every byte sequence that is not UTF-8 (stray bytes, overlong forms,
    // encoded surrogates); only text that decodes cleanly is parsed.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return {};
    }
    const QJsonObject object = document.object();
    Settings settings;
    const QJsonValue language = object.value("language"_L1);
    if (language.isString() && is_supported_language(language.toString())) {
        settings.language = language.toString();
    }
    const QJsonValue appearance = object.value("appearance"_L1);
    if (appearance.isString() && is_supported_appearance(appearance.toString())) {
        settings.appearance = appearance.toString();
    }
    return settings;
}

} // namespace detail

namespace {

bool folder_could_exist(const QString& folder) {
    // The nearest part of the path that exists must be a folder: a file there (where a parent
    // folder should be) means the settings can never be stored.
    QFileInfo part(folder);
    while (!part.exists()) {
        const QString parent = part.absolutePath();
        if (parent == part.absoluteFilePath()) {
            return false;
        }
        part = QFileInfo(parent);
    }
    return part.isDir();
}

} // namespace

QString config_dir_location(Os os) {
    const QString home = QDir::homePath();
    QString base;
    switch (os) {
    case Os::MacOS:
        base = home + "/Library/Application Support"_L1;
        break;
    case Os::Windows: {
        const QString appdata = qEnvironmentVariable("APPDATA");
        base = appdata.isEmpty() ? home : QDir::fromNativeSeparators(appdata);
        break;
    }
    case Os::Linux:
        base = home + "/.config"_L1;
        break;
    }
    return QDir::cleanPath(base + u'/' + APP_FOLDER_NAME);
}

QString config_dir(Os os) {
    const QString dir = config_dir_location(os);
    if (!QFileInfo(dir).isDir() && !QDir().mkpath(dir)) {
        // mkpath reports only success; the system's last error says why it failed.
        const QString reason = qt_error_string();
        throw SettingsError(
            u"Cannot create folder %1: %2"_s.arg(QDir::toNativeSeparators(dir), reason));
    }
    return dir;
}

QString settings_path(Os os) {
    return config_dir(os) + u'/' + SETTINGS_FILE_NAME;
}

Settings load_settings(const Platform& platform) {
    // Reading creates nothing: printing a help text leaves no trace in the home folder.
    const QString folder = config_dir_location(platform.os);
    if (!folder_could_exist(folder)) {
        return {};
    }
    const QString path = folder + u'/' + SETTINGS_FILE_NAME;
    if (!QFileInfo(path).isFile()) {
        Settings settings;
        if (platform.os == Os::Windows && platform.install_language) {
            const std::optional<QString> installed = platform.install_language();
            if (installed && is_supported_language(*installed)) {
                settings.language = *installed;
            }
        }
        return settings;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return {};
    }
    return detail::parse_settings(bytes);
}

void save_settings(const Settings& settings, const Platform& platform) {
    const QString path = settings_path(platform.os);
    const QByteArray bytes = detail::serialize_settings(settings, platform.os);
    // The new content goes to a temporary file beside the old one, which is renamed over it
    // on commit, so a crash or a full disk never leaves a cut-short file. Where no temporary
    // file can be created (a folder without write permission holding a writable file), the
    // file is rewritten in place instead.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        throw SettingsError(write_failure(path, file.errorString()));
    }
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw SettingsError(write_failure(path, reason));
    }
    if (!file.commit()) {
        throw SettingsError(write_failure(path, file.errorString()));
    }
}

namespace detail {

void update_settings(const SettingsChange& change, const Platform& platform) {
    Settings settings = load_settings(platform);
    if (change.language) {
        settings.language = *change.language;
    }
    if (change.appearance) {
        settings.appearance = *change.appearance;
    }
    save_settings(settings, platform);
}

} // namespace detail

QString get_language(const Platform& platform) {
    return load_settings(platform).language;
}

void set_language(const QString& code, const Platform& platform) {
    const QString stored = is_supported_language(code) ? code : QString(DEFAULT_LANG);
    detail::update_settings({.language = stored, .appearance = std::nullopt}, platform);
}

QString get_appearance(const Platform& platform) {
    return load_settings(platform).appearance;
}

void set_appearance(const QString& mode, const Platform& platform) {
    const QString stored = is_supported_appearance(mode) ? mode : QString(DEFAULT_APPEARANCE);
    detail::update_settings({.language = std::nullopt, .appearance = stored}, platform);
}

} // namespace quarnel::config
