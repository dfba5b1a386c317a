/*
 * Checks where the program finds ffmpeg, ffprobe and gifsicle, using files made below a temporary
 * folder and environment variables held by guards. ffmpeg comes from its override variable or else
 * from PATH; in a packaged program, the bootstrap first fills that variable from a list of
 * candidate places. ffprobe is then looked for beside the ffmpeg that was found, and gifsicle by
 * its own override or beside ffmpeg. Functions that take an Os are given it as an argument, so one
 * system's rules can be tested on another.
 */
#include "engine/tools/engine_error.h"
#include "engine/tools/tool_location.h"

#include "support/env_guard.h"
#include "support/fake_tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace quarnel;
using namespace quarnel::engine;

// Lets the enum be a column of QTest data.
Q_DECLARE_METATYPE(quarnel::Os)

namespace {

// Makes the parent folders too, and gives the path back so that a call can stand where the path is
// needed. The file is empty: it serves tests that ask where a file is, not ones that run it.
QString touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    return path;
}

// Resolves links and gives an empty text for a path that does not exist.
QString canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

class TestToolLocation : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object; the tests work in a folder below it that init empties.
    QTemporaryDir dir_;
    QString root_;

private Q_SLOTS:
    void init() {
        QVERIFY(dir_.isValid());
        // The temporary folder may itself be reached through a link, as on macOS. Without its
        // canonical form here, expected paths would differ from resolved ones in spelling alone.
        root_ = canonical(dir_.path()) + QStringLiteral("/case");
        // Runs before each row, so a file made for one row cannot be found by the next.
        QDir(root_).removeRecursively();
        QVERIFY(QDir().mkpath(root_));
    }

    void locator_takes_an_override_that_names_a_file() {
        // The space in the name shows that the value is taken as one path and not split like a
        // command line.
        const QString fake = touch(root_ + "/bin/my ffmpeg");
        EnvGuard env(FFMPEG_OVERRIDE_VAR, fake.toUtf8());
        QCOMPARE(ffmpeg_exe(), fake);
    }

    void locator_fails_for_an_override_that_names_no_file() {
        const QString missing = root_ + "/nowhere/ffmpeg";
        EnvGuard env(FFMPEG_OVERRIDE_VAR, missing.toUtf8());
        // No quiet fall back to PATH: an override that leads nowhere is an error.
        QVERIFY_THROWS_EXCEPTION(FfmpegNotFoundError, ffmpeg_exe());
        // The bootstrap leaves a set override alone, even when it names nothing.
        QCOMPARE(qEnvironmentVariable(FFMPEG_OVERRIDE_VAR), missing);
    }

    void locator_searches_the_path() {
        const QString tool = fake_tools::write_script(root_ + "/ffmpeg", "exit 0\n");
        EnvGuard override_off(FFMPEG_OVERRIDE_VAR, QByteArray());
        // The first folder does not exist, as init makes just the root, so the search has to go
        // past it to the second.
        EnvGuard path("PATH", (root_ + "/empty:" + root_).toUtf8());
        QCOMPARE(ffmpeg_exe(), tool);
    }

    void locator_fails_without_any_ffmpeg() {
        QVERIFY(QDir().mkpath(root_ + "/empty"));
        EnvGuard override_off(FFMPEG_OVERRIDE_VAR, QByteArray());
        // PATH is this one empty folder, so an ffmpeg installed on the machine cannot answer.
        EnvGuard path("PATH", (root_ + "/empty").toUtf8());
        QVERIFY_THROWS_EXCEPTION(FfmpegNotFoundError, ffmpeg_exe());
        // Where ffmpeg_exe throws, the search for ffprobe gives an empty result.
        QVERIFY(!detail::resolve_ffprobe_path().has_value());
    }

    void packaged_candidates_data() {
        QTest::addColumn<Os>("os");
        QTest::addColumn<bool>("packaged");
        QTest::addColumn<bool>("unpack");
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QStringList>("expected"); // relative to the case folder
        // An unpack folder is given as well, yet without the packaged flag there are no
        // candidates.
        QTest::newRow("not packaged")
            << Os::Linux << false << true << "app/bin/quarnel" << QStringList{};
        QTest::newRow("linux") << Os::Linux << true << false << "app/bin/quarnel"
                               << QStringList{"app/bin/ffmpeg/ffmpeg"};
        QTest::newRow("unpack folder first")
            << Os::Linux << true << true << "app/bin/quarnel"
            << QStringList{"unpack/ffmpeg/ffmpeg", "app/bin/ffmpeg/ffmpeg"};
        QTest::newRow("windows") << Os::Windows << true << false << "app/quarnel.exe"
                                 << QStringList{"app/ffmpeg/ffmpeg.exe"};
        // The order is the order of preference: the unpack folder, Resources, Frameworks, and last
        // the folder of the executable.
        QTest::newRow("macos bundle")
            << Os::MacOS << true << true << "Q.app/Contents/MacOS/Quarnel"
            << QStringList{"unpack/ffmpeg/ffmpeg", "Q.app/Contents/Resources/ffmpeg/ffmpeg",
                           "Q.app/Contents/Frameworks/ffmpeg/ffmpeg",
                           "Q.app/Contents/MacOS/ffmpeg/ffmpeg"};
        QTest::newRow("macos outside a bundle")
            << Os::MacOS << true << false << "tools/Quarnel" << QStringList{"tools/ffmpeg/ffmpeg"};
        // The same path as in the bundle row, but on Linux it yields just the place beside the
        // executable.
        QTest::newRow("MacOS folder means nothing elsewhere")
            << Os::Linux << true << false << "Q.app/Contents/MacOS/Quarnel"
            << QStringList{"Q.app/Contents/MacOS/ffmpeg/ffmpeg"};
    }
    void packaged_candidates() {
        QFETCH(Os, os);
        QFETCH(bool, packaged);
        QFETCH(bool, unpack);
        QFETCH(QString, exe);
        QFETCH(QStringList, expected);
        PackagedLayout layout;
        layout.packaged = packaged;
        // The executable is a real file, but none of the candidates is made: the function lists
        // places to look, whether or not something is there.
        layout.executable_path = touch(root_ + "/" + exe);
        if (unpack) {
            layout.unpack_dir = root_ + "/unpack";
        }
        QStringList want;
        for (const QString& relative : expected) {
            want << root_ + "/" + relative;
        }
        // Compares the order as well as the content, since the bootstrap takes the first that
        // exists.
        QCOMPARE(detail::packaged_candidates(layout, os), want);
    }

    void packaged_candidates_follow_links_and_drop_repeats() {
        // Resources is a link to MacOS: its candidate is the MacOS one, which keeps the
        // earlier place.
        const QString contents = root_ + "/Q.app/Contents";
        PackagedLayout layout;
        layout.packaged = true;
        layout.executable_path = touch(contents + "/MacOS/Quarnel");
        // QFile::link takes the target first: Resources is made to point to MacOS. The places in
        // order are then MacOS by way of Resources, Frameworks, and MacOS again, and the last is
        // dropped as a repeat.
        QVERIFY(QFile::link(contents + "/MacOS", contents + "/Resources"));
        QCOMPARE(detail::packaged_candidates(layout, Os::MacOS),
                 (QStringList{contents + "/MacOS/ffmpeg/ffmpeg",
                              contents + "/Frameworks/ffmpeg/ffmpeg"}));
    }

    void bootstrap_sets_the_first_existing_candidate() {
        const QString contents = root_ + "/Q.app/Contents";
        PackagedLayout layout;
        layout.packaged = true;
        layout.executable_path = touch(contents + "/MacOS/Quarnel");
        // Two of the three bundle places are filled and Resources is not, so the result shows both
        // that a missing one is skipped and that Frameworks goes before MacOS.
        touch(contents + "/Frameworks/ffmpeg/ffmpeg");
        touch(contents + "/MacOS/ffmpeg/ffmpeg");
        EnvGuard override_off(FFMPEG_OVERRIDE_VAR, QByteArray());
        detail::bootstrap_ffmpeg_env(layout, Os::MacOS);
        QCOMPARE(qEnvironmentVariable(FFMPEG_OVERRIDE_VAR), contents + "/Frameworks/ffmpeg/ffmpeg");
    }

    void bootstrap_keeps_a_set_override_and_an_unpackaged_program_alone() {
        PackagedLayout layout;
        layout.packaged = true;
        layout.executable_path = touch(root_ + "/app/quarnel");
        // A candidate that exists, so that nothing but the set override, and later the cleared
        // flag, can keep the bootstrap from using it.
        touch(root_ + "/app/ffmpeg/ffmpeg");
        {
            // The inner block ends this guard before the second half puts its own value in the
            // variable.
            EnvGuard chosen(FFMPEG_OVERRIDE_VAR, "/the/users/choice");
            detail::bootstrap_ffmpeg_env(layout, Os::Linux);
            QCOMPARE(qEnvironmentVariable(FFMPEG_OVERRIDE_VAR), QString("/the/users/choice"));
        }
        // Only the flag changes; the layout and the file stay the same.
        layout.packaged = false;
        EnvGuard override_off(FFMPEG_OVERRIDE_VAR, QByteArray());
        detail::bootstrap_ffmpeg_env(layout, Os::Linux);
        QVERIFY(qEnvironmentVariable(FFMPEG_OVERRIDE_VAR).isEmpty());
    }

    void sibling_ffprobe_data() {
        QTest::addColumn<Os>("os");
        QTest::addColumn<QString>("ffmpeg");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("expected"); // empty: none
        QTest::newRow("plain") << Os::Linux << "ffmpeg" << QStringList{"ffprobe"} << "ffprobe";
        QTest::newRow("exe name substitution")
            << Os::Windows << "ffmpeg.exe" << QStringList{"ffprobe.exe", "ffprobe-old.exe"}
            << "ffprobe.exe";
        // Replacing "ffmpeg" in the name, whatever its case, gives ffprobe-6, which goes before
        // the plain ffprobe that is also there.
        QTest::newRow("substitution before patterns, case ignored")
            << Os::Linux << "FFMPEG-6" << QStringList{"ffprobe-6", "ffprobe"} << "ffprobe-6";
        // With no "ffmpeg" in the name there is nothing to replace, so the search falls to the
        // name patterns.
        QTest::newRow("no ffmpeg in the name: patterns only")
            << Os::Linux << "transcoder" << QStringList{"ffprobe"} << "ffprobe";
        QTest::newRow("windows pattern")
            << Os::Windows << "enc.exe" << QStringList{"ffprobe-x64.exe"} << "ffprobe-x64.exe";
        QTest::newRow("macos versioned")
            << Os::MacOS << "tool" << QStringList{"ffprobe-7.1"} << "ffprobe-7.1";
        // The same files as in the row before, but on Linux a version after the name does not
        // match.
        QTest::newRow("macos pattern is not used elsewhere")
            << Os::Linux << "tool" << QStringList{"ffprobe-7.1"} << "";
        QTest::newRow("none") << Os::Linux << "ffmpeg" << QStringList{"ffplay"} << "";
    }
    void sibling_ffprobe() {
        QFETCH(Os, os);
        QFETCH(QString, ffmpeg);
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        const QString bin = root_ + "/bin";
        touch(bin + "/" + ffmpeg);
        for (const QString& name : files) {
            touch(bin + "/" + name);
        }
        const std::optional<QString> found = detail::sibling_ffprobe(bin + "/" + ffmpeg, os);
        // An empty text in the row stands for no result; it must not be joined to the folder,
        // which would name the folder itself.
        if (expected.isEmpty()) {
            QVERIFY(!found.has_value());
        } else {
            QVERIFY(found.has_value());
            QCOMPARE(*found, bin + "/" + expected);
        }
    }

    void a_folder_named_ffprobe_is_not_taken() {
        const QString bin = root_ + "/bin";
        touch(bin + "/ffmpeg");
        // The name fits exactly, so only a test for a regular file can turn it down.
        QVERIFY(QDir().mkpath(bin + "/ffprobe"));
        QVERIFY(!detail::sibling_ffprobe(bin + "/ffmpeg", Os::Linux).has_value());
    }

    void ffprobe_is_found_beside_the_linked_ffmpeg() {
        touch(root_ + "/real/ffmpeg");
        touch(root_ + "/real/ffprobe");
        QVERIFY(QDir().mkpath(root_ + "/links"));
        // The links folder holds no ffprobe, so it can be found only by following the link to the
        // real ffmpeg and looking there.
        QVERIFY(QFile::link(root_ + "/real/ffmpeg", root_ + "/links/ffmpeg"));
        EnvGuard env(FFMPEG_OVERRIDE_VAR, (root_ + "/links/ffmpeg").toUtf8());
        QCOMPARE(detail::resolve_ffprobe_path(Os::Linux),
                 std::optional<QString>(root_ + "/real/ffprobe"));
    }

    void gifsicle_is_found_like_ffmpeg_data() {
        QTest::addColumn<QString>("override");  // relative to the root; "-": unset
        QTest::addColumn<QStringList>("files"); // made below the root
        QTest::addColumn<QString>("expected");  // relative to the root; empty: none
        QTest::newRow("the override wins")
            << "tools/my-gifsicle" << QStringList{"tools/my-gifsicle", "ffdir/gifsicle"}
            << "tools/my-gifsicle";
        // A gifsicle beside ffmpeg is present but must not be used: a wrong override does not fall
        // through to the next place.
        QTest::newRow("an override that names nothing finds nothing")
            << "tools/nothing" << QStringList{"ffdir/gifsicle"} << "";
        QTest::newRow("beside ffmpeg") << "-" << QStringList{"ffdir/gifsicle"} << "ffdir/gifsicle";
        QTest::newRow("nowhere") << "-" << QStringList{} << "";
    }
    void gifsicle_is_found_like_ffmpeg() {
        QFETCH(QString, override);
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        // The row's name makes a folder of its own and, having spaces in it, also tests paths with
        // spaces.
        const QString base = root_ + "/gifsicle_" + QTest::currentDataTag();
        touch(base + "/ffdir/ffmpeg");
        for (const QString& file : files) {
            touch(base + "/" + file);
        }
        EnvGuard ffmpeg(FFMPEG_OVERRIDE_VAR, (base + "/ffdir/ffmpeg").toUtf8());
        // A PATH without gifsicle, so the machine's own does not answer.
        EnvGuard path("PATH", (base + "/empty").toUtf8());
        // The two cases build the guard in different ways, so it is made inside the branches but
        // kept out here, where it lasts until gifsicle_exe has run.
        std::optional<EnvGuard> chosen;
        if (override == "-") {
            chosen.emplace(EnvGuard::unset(GIFSICLE_OVERRIDE_VAR));
        } else {
            chosen.emplace(GIFSICLE_OVERRIDE_VAR, (base + "/" + override).toUtf8());
        }
        const std::optional<QString> found = gifsicle_exe(Os::Linux);
        if (expected.isEmpty()) {
            QVERIFY(!found.has_value());
        } else {
            QVERIFY(found.has_value());
            // Compared in canonical form, so another spelling of the same file passes. The
            // expected file exists in these rows, so its canonical path is not empty.
            QCOMPARE(canonical(*found), canonical(base + "/" + expected));
        }
    }
};

QTEST_GUILESS_MAIN(TestToolLocation)
#include "test_tool_location.moc"
