/*
 * Checks how the settings are found, read, validated, merged and written, working on real files in
 * a temporary home folder. The system is passed in as an Os value or a Platform, so Linux, macOS
 * and Windows behaviour is tested on whatever machine runs the tests. Tests put raw bytes on disk
 * with write_file(), call the settings functions, then compare the returned Settings or the bytes
 * from read_file() with text built by file_text(). The home folder is shared state: init() makes
 * it before a test function or data row runs and cleanup() drops it afterwards, so nothing carries
 * over between rows.
 */
#include "config/settings.h"

#include "support/env_guard.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QVariant>

#include <functional>
#include <optional>

using namespace quarnel;
using namespace quarnel::config;
using namespace Qt::StringLiterals;

// Lets an Os travel inside a QVariant, which is how QTest data columns and QFETCH carry their
// values. The macro specialises a Qt template, so it has to stand outside any namespace.
Q_DECLARE_METATYPE(quarnel::Os)

namespace {

// The file as the store writes it, spelled out by hand.
QByteArray file_text(const QByteArray& language, const QByteArray& appearance,
                     const QByteArray& eol = "\n") {
    // The values go in unescaped, so pass plain words here. The line end also follows the closing
    // brace: file_text("en", "dark") is four lines and 47 bytes with "\n", and 51 with "\r\n".
    return "{" + eol + "  \"language\": \"" + language + "\"," + eol + "  \"appearance\": \"" +
           appearance + "\"" + eol + "}" + eol;
}

// A platform whose registry holds `value` (an invalid QVariant: no value), passed through the
// real acceptance rule as the Windows registry read does.
Platform platform_with_registry(Os os, const QVariant& value) {
    // The lambda holds its own copy of the value, so the Platform stays usable after this
    // function's parameter has gone.
    return Platform{os, [value] { return detail::accept_install_language(value); }};
}

// Carries no registry reader, for tests in which the install language plays no part.
const Platform LINUX{Os::Linux, {}};

// QVERIFY and QCOMPARE return from the function they stand in, so this helper has to return void.
// By default a failure here is recorded against the running test, but the caller carries on with
// its next line.
void write_file(const QString& path, const QByteArray& bytes) {
    // mkpath also succeeds when the folder is already there, so a test may write the same file
    // twice.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    // WriteOnly empties an existing file first. Text mode is left out on purpose of the byte
    // comparisons: with it, Windows would turn "\n" into "\r\n".
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Gives the raw bytes, line ends included. A file that cannot be opened yields an empty array, the
// same as an empty file, so tests that care about existence check it separately.
QByteArray read_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

} // namespace

// QTest calls a _data function once, before init() runs for its first row. Those functions
// therefore must not touch home_ and can only describe paths symbolically.
class TestSettings : public QObject {
    Q_OBJECT

private:
    // Optional so that it can be built and destroyed around every row. The path helpers below
    // dereference it and are valid only between init() and cleanup().
    std::optional<TempHome> home_;

    // Spelled out here instead of asking config_dir(), so that the expected place does not depend
    // on the code under test.
    QString linux_dir() const { return home_->path() + "/.config/Quarnel"_L1; }
    QString linux_file() const { return linux_dir() + "/settings.json"_L1; }
    QString windows_file() const { return home_->appdata() + "/Quarnel/settings.json"_L1; }

private Q_SLOTS:
    // A failed check in init() makes QTest skip the test function, so no test runs without a valid
    // home.
    void init() {
        home_.emplace();
        QVERIFY(home_->is_valid());
    }
    void cleanup() { home_.reset(); }

    void config_dir_per_system_data() {
        QTest::addColumn<Os>("os");
        QTest::addColumn<QString>("appdata");  // "set", "unset" or "empty"
        QTest::addColumn<QString>("expected"); // "~" is the home folder, "%" APPDATA
        QTest::newRow("linux") << Os::Linux << u"set"_s << u"~/.config/Quarnel"_s;
        QTest::newRow("macos") << Os::MacOS << u"set"_s
                               << u"~/Library/Application Support/Quarnel"_s;
        QTest::newRow("windows") << Os::Windows << u"set"_s << u"%/Quarnel"_s;
        // Unset and empty must give the same result: the settings folder then sits directly in the
        // home folder.
        QTest::newRow("windows, APPDATA unset") << Os::Windows << u"unset"_s << u"~/Quarnel"_s;
        QTest::newRow("windows, APPDATA empty") << Os::Windows << u"empty"_s << u"~/Quarnel"_s;
    }
    void config_dir_per_system() {
        QFETCH(Os, os);
        QFETCH(QString, appdata);
        QFETCH(QString, expected);
        // Declared at function level so that the changed APPDATA covers every call below. It goes
        // when the function returns, before cleanup() destroys the home.
        std::optional<EnvGuard> appdata_guard;
        if (appdata == "unset"_L1) {
            appdata_guard.emplace(EnvGuard::unset("APPDATA"));
        } else if (appdata == "empty"_L1) {
            appdata_guard.emplace("APPDATA", QByteArray());
        }
        // The placeholders are resolved here because the home folder has a path only once init()
        // has run. For example "%/Quarnel" becomes the APPDATA folder followed by "/Quarnel".
        expected.replace(u'~', home_->path()).replace(u'%', home_->appdata());

        QCOMPARE(config_dir(os), expected);
        QVERIFY(QFileInfo(expected).isDir()); // created with its missing parents
        QCOMPARE(settings_path(os), expected + "/settings.json"_L1);
        // Asking for the path creates the folder but must not create the file, since an existing
        // file would stop the install language from being used.
        QVERIFY(!QFileInfo::exists(expected + "/settings.json"_L1));

        // Created again on the next call when it has gone.
        QVERIFY(QDir(expected).removeRecursively());
        QCOMPARE(config_dir(os), expected);
        QVERIFY(QFileInfo(expected).isDir());
    }

    // Two levels of failure are covered. A bad or missing member falls back alone, "ko" for the
    // language and "system" for the appearance, while a file that is not a valid JSON object loses
    // both values.
    void reads_validate_the_file_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("appearance");
        // clang-format off
        QTest::newRow("as written") << file_text("en", "dark") << u"en"_s << u"dark"_s;
        QTest::newRow("written on windows") << file_text("en", "light", "\r\n") << u"en"_s << u"light"_s;
        QTest::newRow("compact, reversed order") << QByteArray(R"({"appearance":"dark","language":"en"})") << u"en"_s << u"dark"_s;
        QTest::newRow("extra members") << QByteArray(R"({"x": 1, "language": "en", "appearance": "light", "y": [true]})") << u"en"_s << u"light"_s;
        QTest::newRow("empty object") << QByteArray("{}") << u"ko"_s << u"system"_s;
        QTest::newRow("language missing") << QByteArray(R"({"appearance": "dark"})") << u"ko"_s << u"dark"_s;
        QTest::newRow("appearance missing") << QByteArray(R"({"language": "en"})") << u"en"_s << u"system"_s;
        // Matching is exact: case is not folded, and the padded row below shows that spaces are
        // not trimmed.
        QTest::newRow("language EN") << QByteArray(R"({"language": "EN", "appearance": "dark"})") << u"ko"_s << u"dark"_s;
        QTest::newRow("language empty") << QByteArray(R"({"language": "", "appearance": "dark"})") << u"ko"_s << u"dark"_s;
        QTest::newRow("language padded") << QByteArray(R"({"language": " en", "appearance": "dark"})") << u"ko"_s << u"dark"_s;
        QTest::newRow("language null") << QByteArray(R"({"language": null, "appearance": "dark"})") << u"ko"_s << u"dark"_s;
        QTest::newRow("language number") << QByteArray(R"({"language": 1, "appearance": "dark"})") << u"ko"_s << u"dark"_s;
        QTest::newRow("language in a list") << QByteArray(R"({"language": ["en"], "appearance": "dark"})") << u"ko"_s << u"dark"_s;
        QTest::newRow("language unknown") << QByteArray(R"({"language": "fr", "appearance": "dark"})") << u"ko"_s << u"dark"_s;
        QTest::newRow("appearance Dark") << QByteArray(R"({"language": "en", "appearance": "Dark"})") << u"en"_s << u"system"_s;
        QTest::newRow("appearance true") << QByteArray(R"({"language": "en", "appearance": true})") << u"en"_s << u"system"_s;
        QTest::newRow("duplicate member, last wins") << QByteArray(R"({"language": "ko", "language": "en"})") << u"en"_s << u"system"_s;
        // This and the next three rows are well-formed JSON, but not an object, so there are no
        // members to read.
        QTest::newRow("top level array") << QByteArray(R"(["en", "dark"])") << u"ko"_s << u"system"_s;
        QTest::newRow("top level string") << QByteArray(R"("en")") << u"ko"_s << u"system"_s;
        QTest::newRow("top level number") << QByteArray("1") << u"ko"_s << u"system"_s;
        QTest::newRow("top level null") << QByteArray("null") << u"ko"_s << u"system"_s;
        QTest::newRow("empty file") << QByteArray() << u"ko"_s << u"system"_s;
        // The first two lines take 22 bytes, so 30 bytes end inside the name of the second member.
        // The language is complete by then and is still given up.
        QTest::newRow("cut short") << file_text("en", "dark").left(30) << u"ko"_s << u"system"_s;
        QTest::newRow("trailing text") << file_text("en", "dark") + "x" << u"ko"_s << u"system"_s;
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + file_text("en", "dark") << u"ko"_s << u"system"_s;
        // The bad byte sits in a member nobody reads, yet the whole file is refused: "en" and
        // "dark" are both well formed and still fall back.
        QTest::newRow("invalid byte in a member") << QByteArray("{\"language\": \"en\", \"appearance\": \"dark\", \"x\": \"\xFF\"}") << u"ko"_s << u"system"_s;
        // C0 AF is a two-byte form of "/", which UTF-8 requires to be written in one byte.
        QTest::newRow("overlong encoding") << QByteArray("{\"language\": \"en\", \"x\": \"\xC0\xAF\"}") << u"ko"_s << u"system"_s;
        // ED A0 80 would decode to U+D800, a surrogate, which UTF-8 does not allow.
        QTest::newRow("encoded surrogate") << QByteArray("{\"language\": \"en\", \"x\": \"\xED\xA0\x80\"}") << u"ko"_s << u"system"_s;
        // E2 announces three bytes, but the closing quote comes where the third should be.
        QTest::newRow("truncated sequence") << QByteArray("{\"language\": \"en\", \"x\": \"\xE2\x80\"}") << u"ko"_s << u"system"_s;
        // The counterpart to the rows above: ED 95 9C is valid UTF-8 for U+D55C, so non-ASCII text
        // by itself does not spoil a file.
        QTest::newRow("valid non-ASCII member") << QByteArray("{\"language\": \"en\", \"x\": \"\xED\x95\x9C\"}") << u"en"_s << u"system"_s;
        // clang-format on
    }
    void reads_validate_the_file() {
        QFETCH(QByteArray, content);
        QFETCH(QString, language);
        QFETCH(QString, appearance);
        write_file(linux_file(), content);

        const Settings expected{language, appearance};
        QCOMPARE(load_settings(LINUX), expected);
        QCOMPARE(get_language(LINUX), language);
        QCOMPARE(get_appearance(LINUX), appearance);
        // A file that exists is all that counts, even on Windows with a registry value.
        write_file(windows_file(), content);
        // The registry says "en", so the rows that expect "ko" prove that a broken file does not
        // fall through to the install language.
        QCOMPARE(load_settings(platform_with_registry(Os::Windows, u"en"_s)), expected);
        // Reading never changes the file.
        QCOMPARE(read_file(linux_file()), content);
    }

    void without_file_the_install_language_counts_data() {
        QTest::addColumn<Os>("os");
        QTest::addColumn<QVariant>("registry"); // invalid: no value
        QTest::addColumn<QString>("language");
        QTest::newRow("windows, en") << Os::Windows << QVariant(u"en"_s) << u"en"_s;
        QTest::newRow("windows, ko") << Os::Windows << QVariant(u"ko"_s) << u"ko"_s;
        QTest::newRow("windows, none") << Os::Windows << QVariant() << u"ko"_s;
        QTest::newRow("windows, EN") << Os::Windows << QVariant(u"EN"_s) << u"ko"_s;
        QTest::newRow("windows, padded") << Os::Windows << QVariant(u" en"_s) << u"ko"_s;
        QTest::newRow("windows, empty") << Os::Windows << QVariant(u""_s) << u"ko"_s;
        QTest::newRow("windows, other language") << Os::Windows << QVariant(u"fr"_s) << u"ko"_s;
        QTest::newRow("windows, number") << Os::Windows << QVariant(1) << u"ko"_s;
        QTest::newRow("windows, list") << Os::Windows << QVariant(QStringList{u"en"_s}) << u"ko"_s;
        // A byte array could be converted to the string "en", so this row shows that the value's
        // type counts and not just its text.
        QTest::newRow("windows, bytes") << Os::Windows << QVariant(QByteArray("en")) << u"ko"_s;
        // The registry reader is present and would return "en", but outside Windows its answer
        // must not be used.
        QTest::newRow("linux ignores it") << Os::Linux << QVariant(u"en"_s) << u"ko"_s;
        QTest::newRow("macos ignores it") << Os::MacOS << QVariant(u"en"_s) << u"ko"_s;
    }
    void without_file_the_install_language_counts() {
        QFETCH(Os, os);
        QFETCH(QVariant, registry);
        QFETCH(QString, language);
        const Platform platform = platform_with_registry(os, registry);

        const Settings expected{language, u"system"_s};
        QCOMPARE(load_settings(platform), expected);
        // The read created the folder but no file.
        QVERIFY(QFileInfo(config_dir(os)).isDir());
        QVERIFY(!QFileInfo::exists(settings_path(os)));
    }

    void file_without_language_ignores_the_registry() {
        // Unlike a missing file, a file without the language takes the built-in "ko", although the
        // registry offers "en".
        write_file(windows_file(), R"({"appearance": "dark"})");
        const Settings expected{u"ko"_s, u"dark"_s};
        QCOMPARE(load_settings(platform_with_registry(Os::Windows, u"en"_s)), expected);
    }

    void folder_named_like_the_file_reads_as_no_file() {
        // mkpath is given the file's own path, which makes a folder called settings.json.
        QVERIFY(QDir().mkpath(windows_file()));
        QCOMPARE(load_settings(platform_with_registry(Os::Windows, u"en"_s)),
                 (Settings{u"en"_s, u"system"_s}));
        QVERIFY(QDir().mkpath(linux_file()));
        QCOMPARE(load_settings(LINUX), Settings{});
    }

    void unusable_folder_gives_defaults_and_failing_saves_data() {
        QTest::addColumn<Os>("os");
        QTest::newRow("linux") << Os::Linux;
        QTest::newRow("windows") << Os::Windows;
    }
    void unusable_folder_gives_defaults_and_failing_saves() {
        QFETCH(Os, os);
        // A file where a parent of the settings folder should be.
        write_file(os == Os::Windows ? home_->appdata() : home_->path() + "/.config"_L1, "x");
        const Platform platform = platform_with_registry(os, u"en"_s);

        QVERIFY_THROWS_EXCEPTION(SettingsError, config_dir(os));
        // Loading swallows the error that config_dir() throws. On the Windows row the result is
        // also the plain default and not the registry's "en": the install language needs a usable
        // folder.
        QCOMPARE(load_settings(platform), Settings{});
        // Written as try and catch because the message is checked too. QFAIL returns from the
        // function instead of throwing, so the catch below cannot hide it.
        try {
            save_settings(Settings{}, platform);
            QFAIL("save_settings did not fail");
        } catch (const SettingsError& e) {
            QVERIFY2(e.message().contains("Quarnel"_L1), qPrintable(e.message()));
        }
        QVERIFY_THROWS_EXCEPTION(SettingsError, set_language(u"en"_s, platform));
    }

    void save_writes_the_exact_format_data() {
        QTest::addColumn<Os>("os");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("appearance");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("defaults") << Os::Linux << u"ko"_s << u"system"_s
                                  << file_text("ko", "system");
        QTest::newRow("macos") << Os::MacOS << u"en"_s << u"light"_s << file_text("en", "light");
        // The line end follows the Os passed in, not the machine the test runs on.
        QTest::newRow("windows line ends")
            << Os::Windows << u"en"_s << u"dark"_s << file_text("en", "dark", "\r\n");
    }
    void save_writes_the_exact_format() {
        QFETCH(Os, os);
        QFETCH(QString, language);
        QFETCH(QString, appearance);
        QFETCH(QByteArray, expected);
        const Platform platform{os, {}};

        save_settings(Settings{language, appearance}, platform);
        QCOMPARE(read_file(settings_path(os)), expected);
        QCOMPARE(load_settings(platform), (Settings{language, appearance}));
        // The file is replaced, not patched: a longer old content leaves nothing behind, and
        // no temporary file stays in the folder.
        write_file(settings_path(os), file_text("en", "dark") + QByteArray(200, ' '));
        // The old content carries 200 trailing spaces, so writing over it without cutting it off
        // would leave a tail that the byte comparison shows.
        save_settings(Settings{language, appearance}, platform);
        QCOMPARE(read_file(settings_path(os)), expected);
        // Hidden entries are listed too, so a leftover temporary file whose name starts with a dot
        // would be noticed.
        const QStringList entries =
            QDir(config_dir(os)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QCOMPARE(entries, QStringList{u"settings.json"_s});
    }

    void values_are_written_as_json_strings_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("plain") << u"en"_s << QByteArray(R"("en")");
        QTest::newRow("quote and backslash") << u"a\"b\\c"_s << QByteArray("\"a\\\"b\\\\c\"");
        QTest::newRow("slash kept") << u"a/b"_s << QByteArray(R"("a/b")");
        QTest::newRow("control characters")
            << u"a\nb\t\u0001"_s << QByteArray("\"a\\nb\\t\\u0001\"");
        QTest::newRow("non-ASCII as itself") << u"한국어 \u00D7"_s
                                             << QByteArray("\"\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 "
                                                           "\xC3\x97\"");
    }
    void values_are_written_as_json_strings() {
        QFETCH(QString, value);
        QFETCH(QByteArray, written);
        const QByteArray expected =
            "{\n  \"language\": " + written + ",\n  \"appearance\": \"dark\"\n}\n";
        // The serializer is called directly because it writes the language as given. Reading such
        // a file back through load_settings() would turn an unknown language into "ko".
        QCOMPARE(detail::serialize_settings(Settings{value, u"dark"_s}, Os::Linux), expected);
    }

    void setters_merge_into_the_file_data() {
        QTest::addColumn<QByteArray>("before"); // empty: no file
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        // clang-format off
        QTest::newRow("language kept appearance") << file_text("ko", "dark") << u"language"_s << u"en"_s << file_text("en", "dark");
        QTest::newRow("appearance kept language") << file_text("en", "system") << u"appearance"_s << u"light"_s << file_text("en", "light");
        // An unknown value does not leave the old entry alone: "en" is replaced by the default
        // "ko", not kept.
        QTest::newRow("unknown language stores ko") << file_text("en", "dark") << u"language"_s << u"fr"_s << file_text("ko", "dark");
        QTest::newRow("language EN stores ko") << file_text("en", "dark") << u"language"_s << u"EN"_s << file_text("ko", "dark");
        QTest::newRow("appearance Dark stores system") << file_text("en", "dark") << u"appearance"_s << u"Dark"_s << file_text("en", "system");
        QTest::newRow("extra members dropped, order fixed") << QByteArray(R"({"zoom": 2, "appearance": "dark", "language": "en"})") << u"appearance"_s << u"light"_s << file_text("en", "light");
        // The unreadable content is not preserved. The setter starts from "ko" and "system",
        // changes the appearance and writes a whole new file.
        QTest::newRow("invalid file starts from defaults") << QByteArray("{oops") << u"appearance"_s << u"dark"_s << file_text("ko", "dark");
        QTest::newRow("no file") << QByteArray() << u"appearance"_s << u"dark"_s << file_text("ko", "dark");
        QTest::newRow("no file, language") << QByteArray() << u"language"_s << u"en"_s << file_text("en", "system");
        // clang-format on
    }
    void setters_merge_into_the_file() {
        QFETCH(QByteArray, before);
        QFETCH(QString, entry);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        // An empty array stands for no file, so this table cannot describe a file that exists but
        // is empty.
        if (!before.isEmpty()) {
            write_file(linux_file(), before);
        }
        if (entry == "language"_L1) {
            set_language(value, LINUX);
        } else {
            set_appearance(value, LINUX);
        }
        QCOMPARE(read_file(linux_file()), after);
    }

    void first_save_on_windows_takes_the_install_language_data() {
        QTest::addColumn<QVariant>("registry");
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << QVariant(u"en"_s) << u"en"_s;
        QTest::newRow("none") << QVariant() << u"ko"_s;
    }
    void first_save_on_windows_takes_the_install_language() {
        QFETCH(QVariant, registry);
        QFETCH(QString, language);
        // With no file yet, setting the appearance also has to settle the language, because both
        // are written. The registry's "en" thereby becomes part of the file.
        set_appearance(u"dark"_s, platform_with_registry(Os::Windows, registry));
        QCOMPARE(read_file(windows_file()), file_text(language.toLatin1(), "dark", "\r\n"));
        // From now on the file decides, not the registry.
        const QString other = language == "en"_L1 ? u"ko"_s : u"en"_s;
        // The registry now offers the opposite language, so the expected answer can come only from
        // the file. In the row "none" the file holds "ko" and the registry says "en".
        QCOMPARE(get_language(platform_with_registry(Os::Windows, other)), language);
    }

    void update_changes_only_the_named_entries() {
        write_file(linux_file(), file_text("en", "light"));
        // An update that names no entry must keep both values, not reset them to the defaults.
        detail::update_settings({}, LINUX);
        QCOMPARE(read_file(linux_file()), file_text("en", "light"));
        detail::update_settings({.language = u"ko"_s, .appearance = u"dark"_s}, LINUX);
        QCOMPARE(read_file(linux_file()), file_text("ko", "dark"));
    }

    void folder_named_like_the_file_fails_every_save() {
        QVERIFY(QDir().mkpath(linux_file()));
        // Covers the public ways to save as well as the internal update, since each has to report
        // the failure to its caller.
        const std::function<void()> saves[] = {
            [] { save_settings(Settings{}, LINUX); },
            [] { detail::update_settings({.language = u"en"_s, .appearance = {}}, LINUX); },
            [] { set_language(u"en"_s, LINUX); },
            [] { set_appearance(u"dark"_s, LINUX); },
        };
        for (const auto& save : saves) {
            try {
                save();
                QFAIL("the save did not fail");
            } catch (const SettingsError& e) {
                QVERIFY2(e.message().contains("settings.json"_L1), qPrintable(e.message()));
                // fromStdString decodes UTF-8, so what() has to carry the same text as message()
                // in that encoding.
                QCOMPARE(QString::fromStdString(e.what()), e.message());
            }
        }
        // The failed saves must leave the folder standing, neither removed nor replaced by a file.
        QVERIFY(QFileInfo(linux_file()).isDir());
    }
};

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
