/*
 * Checks the path helpers by comparing strings for splitting, link resolving and argument quoting,
 * and by creating real entries in temporary folders where the file system matters. Qt Test runs
 * each slot on its own; one with a matching _data slot runs once per row, and QFETCH reads the
 * columns by name. No state passes from one slot to the next.
 */
#include "engine/media/path_utils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quarnel::engine;

class TestPathUtils : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // In each row stem plus extension gives back the last path component, so "a.b.mov" splits at
    // its last dot only. A dot that starts or ends the name separates nothing.
    void name_parts_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("extension");
        QTest::newRow("plain") << "dir/clip.mov"
                               << "clip"
                               << ".mov";
        QTest::newRow("two dots") << "a.b.mov"
                                  << "a.b"
                                  << ".mov";
        QTest::newRow("hidden") << "/x/.hidden"
                                << ".hidden"
                                << "";
        QTest::newRow("trailing dot") << "clip."
                                      << "clip."
                                      << "";
        QTest::newRow("none") << "clip"
                              << "clip"
                              << "";
        QTest::newRow("dot in folder") << "/some.dir/clip"
                                       << "clip"
                                       << "";
        QTest::newRow("capitals kept") << "Trip.MOV"
                                       << "Trip"
                                       << ".MOV";
    }
    void name_parts() {
        QFETCH(QString, path);
        QFETCH(QString, stem);
        QFETCH(QString, extension);
        QCOMPARE(file_stem(path), stem);
        QCOMPARE(file_extension(path), extension);
    }

    // The prefix keeps its closing slash, so prefix plus file name rebuilds the path; a bare name
    // gives an empty prefix.
    void folder_prefix_keeps_the_folder_as_written() {
        QCOMPARE(folder_prefix(QStringLiteral("clip.mp4")), QString());
        QCOMPARE(folder_prefix(QStringLiteral("a/b/clip.mp4")), QStringLiteral("a/b/"));
        QCOMPARE(folder_prefix(QStringLiteral("/clip.mp4")), QStringLiteral("/"));
    }

    void real_path_follows_links_and_keeps_missing_tail() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The temporary folder may itself lie behind a link, as on macOS, so the expected paths
        // must start from its resolved form.
        const QString real = QFileInfo(dir.path()).canonicalFilePath();
        QVERIFY(QDir(real).mkdir(QStringLiteral("target")));
        QVERIFY(QFile::link(real + QStringLiteral("/target"), real + QStringLiteral("/link")));
        // "missing/file.txt" does not exist, so only "link" can be resolved and the rest is
        // carried over unchanged.
        QCOMPARE(real_path(real + QStringLiteral("/link/missing/file.txt")),
                 real + QStringLiteral("/target/missing/file.txt"));
        QCOMPARE(real_path(real + QStringLiteral("/link")), real + QStringLiteral("/target"));
    }

    void path_argument_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("argument");
        QTest::newRow("leading dash") << "-i.mp4"
                                      << "./-i.mp4";
        QTest::newRow("a lone dash") << "-"
                                     << "./-";
        QTest::newRow("absolute") << "/v/-i.mp4"
                                  << "/v/-i.mp4";
        QTest::newRow("relative") << "v/-i.mp4"
                                  << "v/-i.mp4";
        QTest::newRow("empty") << ""
                               << "";
    }
    void path_argument() {
        QFETCH(QString, path);
        QFETCH(QString, argument);
        // The slot's own name hides the free function inside the class, so the call must be
        // qualified.
        QCOMPARE(quarnel::engine::path_argument(path), argument);
    }

    void entry_exists_counts_every_entry() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(!entry_exists(dir.filePath("nothing")));
        // The link's target is never created. A check that follows links, as QFile::exists does,
        // would answer no here.
        QVERIFY(QFile::link(dir.filePath("missing target"), dir.filePath("dangling")));
        QVERIFY(entry_exists(dir.filePath("dangling")));
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        QVERIFY(entry_exists(dir.filePath("folder")));
    }
};

QTEST_GUILESS_MAIN(TestPathUtils)
#include "test_path_utils.moc"
