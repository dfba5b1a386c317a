/*
 * Checks which icon file the program picks and which folder it takes as the base for its files.
 * The table-driven tests build a small tree in a fresh temporary folder, call
 * resolve_app_icon_path or base_folder_for, and compare the path that comes back. The system is
 * passed in as a value, so rows for Windows, macOS and Linux run on whichever machine hosts the
 * test. The last test instead uses the running program's own layout and the icon in the source
 * tree.
 */
#include "ui/desktop/resource_location.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace quarnel;
using namespace quarnel::ui;

// Lets Os be a column of the test tables, which pass their values through Qt's metatype system.
// The macro specialises a Qt template, so it stands at global scope with the qualified name.
Q_DECLARE_METATYPE(quarnel::Os)

namespace {

// Creates the folders (names ending in '/') and empty files below root.
void create_entries(const QString& root, const QStringList& entries) {
    // QVERIFY contains a plain return, so this helper must return void.
    for (const QString& entry : entries) {
        const QString path = root + QLatin1Char('/') + entry;
        if (entry.endsWith(QLatin1Char('/'))) {
            // mkpath also succeeds when the folder is already there, so entries may share folders.
            QVERIFY(QDir().mkpath(path));
        } else {
            // The parent comes first because opening a file for writing creates no folders:
            // assets/app_icon.png needs assets.
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
}

// Used only as text: the tests create nothing here, so a result equal to it shows that
// base_folder_for handed back the layout's source_root.
const QString SOURCE_ROOT = QStringLiteral("/src/quarnel");

} // namespace

// A slot ending in _data fills the table for the slot named without that ending, which Qt Test
// then runs once per row.
class TestResourceLocation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void icon_lookup_order_data() {
        QTest::addColumn<Os>("os");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("expected"); // below the base folder; empty: no value

        const QStringList both{"assets/app_icon.png", "assets/app_icon.ico"};
        QTest::newRow("windows: ico first") << Os::Windows << both << "assets/app_icon.ico";
        QTest::newRow("macos: png first") << Os::MacOS << both << "assets/app_icon.png";
        QTest::newRow("linux: png first") << Os::Linux << both << "assets/app_icon.png";
        // The order is a preference and not a filter: with one format present, that one is taken
        // on each system.
        QTest::newRow("windows: png alone")
            << Os::Windows << QStringList{"assets/app_icon.png"} << "assets/app_icon.png";
        QTest::newRow("linux: ico alone")
            << Os::Linux << QStringList{"assets/app_icon.ico"} << "assets/app_icon.ico";
        QTest::newRow("macos: ico alone")
            << Os::MacOS << QStringList{"assets/app_icon.ico"} << "assets/app_icon.ico";
        // The trailing slash makes app_icon.png a folder, so checking that the name exists is not
        // enough: the lookup must pass over it to the .ico.
        QTest::newRow("a folder is no icon file")
            << Os::Linux << QStringList{"assets/app_icon.png/", "assets/app_icon.ico"}
            << "assets/app_icon.ico";
        QTest::newRow("empty assets folder") << Os::Windows << QStringList{"assets/"} << "";
        // The icon lies directly in the base folder here, where the lookup must not find it.
        QTest::newRow("no assets folder") << Os::Linux << QStringList{"app_icon.png"} << "";
        QTest::newRow("other names do not count")
            << Os::Linux << QStringList{"assets/App_Icon.PNG.bak", "assets/icon.png"} << "";
    }
    void icon_lookup_order() {
        QFETCH(Os, os);
        QFETCH(QStringList, entries);
        QFETCH(QString, expected);
        QTemporaryDir base;
        QVERIFY(base.isValid());
        create_entries(base.path(), entries);
        const std::optional<QString> found = resolve_app_icon_path(base.path(), os);
        if (expected.isEmpty()) {
            // Shows the path found by mistake. value_or keeps the message from reading an empty
            // optional if it is built although the check passes.
            QVERIFY2(!found, qPrintable(found.value_or(QString())));
        } else {
            // Must stay before the dereference: it leaves the test when there is no value.
            QVERIFY(found);
            QCOMPARE(*found, base.path() + QLatin1Char('/') + expected);
        }
    }

    void missing_base_folder_gives_no_value() {
        QTemporaryDir base;
        QVERIFY(base.isValid());
        QVERIFY(!resolve_app_icon_path(base.path() + QStringLiteral("/gone"), Os::Linux));
        QVERIFY(!resolve_app_icon_path(QString(), Os::Windows));
    }

    // "<tmp>" in a path stands for a fresh temporary folder; "<src>" for the source root.
    void base_folder_rule_data() {
        QTest::addColumn<Os>("os");
        QTest::addColumn<bool>("packaged");
        QTest::addColumn<QString>("exe_dir");
        QTest::addColumn<QString>("datadir");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("expected");

        const QStringList installed{"usr/bin/quarnel", "usr/share/quarnel/assets/"};
        QTest::newRow("linux build tree")
            << Os::Linux << false << "<tmp>/build/src/app"
            << "share" << QStringList{"build/src/app/quarnel"} << "<src>";
        // The data folder counts from the parent of the program's folder: <tmp>/usr/bin with share
        // leads to <tmp>/usr/share/quarnel.
        QTest::newRow("linux installed") << Os::Linux << false << "<tmp>/usr/bin"
                                         << "share" << installed << "<tmp>/usr/share/quarnel";
        QTest::newRow("linux installed, other data folder")
            << Os::Linux << false << "<tmp>/opt/q/bin"
            << "data" << QStringList{"opt/q/data/quarnel/assets/"} << "<tmp>/opt/q/data/quarnel";
        // An absolute data folder is not joined to the program's folder; only quarnel is appended
        // to it.
        QTest::newRow("linux installed, absolute data folder")
            << Os::Linux << false << "<tmp>/usr/bin"
            << "<tmp>/elsewhere" << QStringList{"elsewhere/quarnel/assets/"}
            << "<tmp>/elsewhere/quarnel";
        // The data folder exists, but without assets in it the installed layout does not count.
        QTest::newRow("linux data folder without assets")
            << Os::Linux << false << "<tmp>/usr/bin"
            << "share" << QStringList{"usr/share/quarnel/"} << "<src>";
        QTest::newRow("linux installer build, installed")
            << Os::Linux << true << "<tmp>/usr/bin"
            << "share" << installed << "<tmp>/usr/share/quarnel";
        // There is no <tmp>/share/quarnel/assets here, so the packaged program falls back to its
        // own folder.
        QTest::newRow("linux installer build, flat folder")
            << Os::Linux << true << "<tmp>/Quarnel"
            << "share" << QStringList{"Quarnel/assets/"} << "<tmp>/Quarnel";
        // In a bundle the answer is Resources, the sibling of the MacOS folder. The next row has
        // no such sibling and gets the program's own folder.
        QTest::newRow("macos installer bundle")
            << Os::MacOS << true << "<tmp>/Quarnel.app/Contents/MacOS"
            << "share" << QStringList{"Quarnel.app/Contents/Resources/assets/"}
            << "<tmp>/Quarnel.app/Contents/Resources";
        QTest::newRow("macos installer build outside a bundle")
            << Os::MacOS << true << "<tmp>/dist"
            << "share" << QStringList{"dist/"} << "<tmp>/dist";
        QTest::newRow("macos bundle in a build tree")
            << Os::MacOS << false << "<tmp>/build/Quarnel.app/Contents/MacOS"
            << "share" << QStringList{"build/Quarnel.app/Contents/MacOS/"} << "<src>";
        QTest::newRow("macos ignores a share folder") << Os::MacOS << false << "<tmp>/usr/bin"
                                                      << "share" << installed << "<src>";
        // Both candidates exist: <tmp>/Program Files/share/quarnel, which the Linux rule would
        // choose, and the program's own folder, which must win on Windows.
        QTest::newRow("windows installer build")
            << Os::Windows << true << "<tmp>/Program Files/Quarnel"
            << "share"
            << QStringList{"Program Files/Quarnel/assets/", "Program Files/share/quarnel/assets/"}
            << "<tmp>/Program Files/Quarnel";
        QTest::newRow("windows build tree") << Os::Windows << false << "<tmp>/build/src/app"
                                            << "share" << installed << "<src>";
        // Without a program folder there is nothing to look beside, so even a packaged layout
        // gives the source root.
        QTest::newRow("installer build, executable unknown") << Os::Windows << true << ""
                                                             << "share" << QStringList{} << "<src>";
        QTest::newRow("linux, executable unknown")
            << Os::Linux << false << ""
            << "share" << QStringList{"share/quarnel/assets/"} << "<src>";
    }
    void base_folder_rule() {
        QFETCH(Os, os);
        QFETCH(bool, packaged);
        QFETCH(QString, exe_dir);
        QFETCH(QString, datadir);
        QFETCH(QStringList, entries);
        QFETCH(QString, expected);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        create_entries(tmp.path(), entries);
        const auto fill = [&](QString text) {
            // replace changes the string in place, hence the parameter by value. Text without a
            // marker, such as "share", passes through unchanged and stays relative.
            return text.replace(QStringLiteral("<tmp>"), tmp.path())
                .replace(QStringLiteral("<src>"), SOURCE_ROOT);
        };

        AppLayout layout;
        layout.executable_dir = fill(exe_dir);
        layout.packaged = packaged;
        layout.os = os;
        layout.source_root = SOURCE_ROOT;
        layout.install_datadir = fill(datadir);
        QCOMPARE(base_folder_for(layout), fill(expected));
    }

    // Going from bin to share takes a step up, which must not remain in the result as "..", even
    // when executable_dir ends in a slash. install_datadir keeps its default here, which has to
    // lead to share.
    void installed_base_folder_is_clean() {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        create_entries(tmp.path(), {"usr/share/quarnel/assets/"});
        AppLayout layout;
        layout.executable_dir = tmp.path() + QStringLiteral("/usr/bin/");
        layout.os = Os::Linux;
        layout.source_root = SOURCE_ROOT;
        const QString base = base_folder_for(layout);
        QCOMPARE(base, tmp.path() + QStringLiteral("/usr/share/quarnel"));
        QVERIFY(!base.contains(QStringLiteral("..")));
    }

    // The tests run from a build tree, so the running program finds the committed icon in the
    // source tree.
    void running_program_finds_the_committed_icon() {
        const AppLayout layout = running_app_layout();
        if (layout.packaged) {
            QSKIP("an installer build looks for its files beside the executable");
        }
        QCOMPARE(layout.os, current_os());
        // canonicalFilePath resolves symbolic links, so the layout must hold the resolved folder
        // too.
        QCOMPARE(layout.executable_dir,
                 QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath());
        QCOMPARE(app_base_folder(), detail::repo_root());
        // Shows that repo_root is a real source tree; the line above only proves that two
        // functions agree.
        QVERIFY(QFileInfo(detail::repo_root() + QStringLiteral("/CMakeLists.txt")).isFile());
        const std::optional<QString> icon = app_icon_path();
        QVERIFY(icon);
        const QString expected_name = current_os() == Os::Windows
                                          ? QStringLiteral("/assets/app_icon.ico")
                                          : QStringLiteral("/assets/app_icon.png");
        QCOMPARE(*icon, detail::repo_root() + expected_name);
    }
};

// Nothing here opens a window, so a QCoreApplication is enough; applicationDirPath needs at least
// that.
QTEST_GUILESS_MAIN(TestResourceLocation)
#include "test_resource_location.moc"
