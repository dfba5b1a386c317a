#pragma once

#include "common/os.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>

// The two choices that outlive a run: interface language and appearance mode.
//
// They live in "settings.json" in a per-user folder. Nothing is kept in memory: every read
// goes to the file, and every change is a fresh read, a merge of the changed entry and a
// rewrite of the whole file. Reads never fail; they fall back to "ko" / "system". Writes
// throw SettingsError. On Windows, while no settings file exists, the language comes from
// the installer's registry value (read only, never written).

namespace quarnel::config {

inline constexpr QLatin1StringView DEFAULT_LANG{"ko"};
inline constexpr std::array<QLatin1StringView, 2> SUPPORTED_LANGS{QLatin1StringView("ko"),
                                                                  QLatin1StringView("en")};
inline constexpr QLatin1StringView DEFAULT_APPEARANCE{"system"};
inline constexpr std::array<QLatin1StringView, 3> SUPPORTED_APPEARANCE{
    QLatin1StringView("system"), QLatin1StringView("light"), QLatin1StringView("dark")};

// What every read returns: both entries present and valid, "language" before "appearance".
struct Settings {
    QString language{DEFAULT_LANG};
    QString appearance{DEFAULT_APPEARANCE};

    friend bool operator==(const Settings&, const Settings&) = default;
};

// A change to the stored settings: the entries that are set are overwritten, the others keep
// what the file holds at that moment.
struct SettingsChange {
    std::optional<QString> language;
    std::optional<QString> appearance;
};

// Creating the settings folder or writing the file failed. The message names the path and
// the failed file operation's error.
class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

namespace detail {

// The registry value's content when it is a text exactly "ko" or "en"; any other text and
// any other type (number, list, missing) give no value.
std::optional<QString> accept_install_language(const QVariant& value);
// The installer's language from HKEY_CURRENT_USER\Software\Quarnel, value "InstallLanguage";
// always no value when not built for Windows. Failures give no value, silently.
std::optional<QString> install_language();

} // namespace detail

// What the store needs from the system it runs on. The default is the running system; tests
// pass another operating system and their own stand-in for the registry.
struct Platform {
    Os os = current_os();
    std::function<std::optional<QString>()> install_language = &detail::install_language;
};

bool is_supported_language(QStringView code);
bool is_supported_appearance(QStringView mode);

// Where the settings folder is, whether or not it exists; nothing is created.
QString config_dir_location(Os os = current_os());
// The settings folder, created with its parents whenever it is missing (on every call):
// macOS ~/Library/Application Support/Quarnel, Windows %APPDATA%\Quarnel (home when APPDATA
// is not set), otherwise ~/.config/Quarnel. Throws SettingsError when it cannot be created.
QString config_dir(Os os = current_os());
// config_dir(os) + "/settings.json"; creates the folder like config_dir.
QString settings_path(Os os = current_os());

// Reads and validates the file; never fails, and writes nothing (a missing folder stays missing).
Settings load_settings(const Platform& platform = {});
// Writes the whole file (atomically: a temporary file beside it, renamed over it). Throws
// SettingsError.
void save_settings(const Settings& settings, const Platform& platform = {});

QString get_language(const Platform& platform = {});
// Stores the code, or "ko" when it is not exactly one of SUPPORTED_LANGS. Throws
// SettingsError.
void set_language(const QString& code, const Platform& platform = {});
QString get_appearance(const Platform& platform = {});
// Stores the mode, or "system" when it is not exactly one of SUPPORTED_APPEARANCE. Throws
// SettingsError.
void set_appearance(const QString& mode, const Platform& platform = {});

namespace detail {

// The file's bytes: indented JSON object, two-space indent, "language" then "appearance",
// values as JSON strings with non-ASCII written as itself, final line break; CR LF line ends
// on Windows, LF elsewhere.
QByteArray serialize_settings(const Settings& settings, Os os);
// The validated record for the file's bytes: "ko" / "system" for a byte-order mark, invalid
// UTF-8, invalid JSON or a top level that is not an object; per member, the default when it
// is missing, not a string or not a supported value.
Settings parse_settings(const QByteArray& bytes);
// Load, overwrite the named entries, save. Throws SettingsError.
void update_settings(const SettingsChange& change, const Platform& platform = {});

} // namespace detail

} // namespace quarnel::config
