#include "engine/path_utils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quarnel::engine;

class TestPathUtils : public QObject {
    Q_OBJECT

private Q_SLOTS:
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

    void folder_prefix_keeps_the_folder_as_written() {
        QCOMPARE(folder_prefix(QStringLiteral("clip.mp4")), QString());
        QCOMPARE(folder_prefix(QStringLiteral("a/b/clip.mp4")), QStringLiteral("a/b/"));
        QCOMPARE(folder_prefix(QStringLiteral("/clip.mp4")), QStringLiteral("/"));
    }

    void real_path_follows_links_and_keeps_missing_tail() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString real = QFileInfo(dir.path()).canonicalFilePath();
        QVERIFY(QDir(real).mkdir(QStringLiteral("target")));
        QVERIFY(QFile::link(real + QStringLiteral("/target"), real + QStringLiteral("/link")));
        QCOMPARE(real_path(real + QStringLiteral("/link/missing/file.txt")),
                 real + QStringLiteral("/target/missing/file.txt"));
        QCOMPARE(real_path(real + QStringLiteral("/link")), real + QStringLiteral("/target"));
    }
};

QTEST_GUILESS_MAIN(TestPathUtils)
#include "test_path_utils.moc"
