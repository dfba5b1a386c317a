/*
 * Checks how a result's name is built from the input path, the format, the resolution or GIF width
 * and the goal, and how that name is then moved past names already taken. The tables hold ids as
 * text, which small helpers turn into enum values with a fixed fallback, so unlisted ids are
 * covered along the way. Building a name is tested on plain strings, while numbering and
 * shortening work against real entries in a temporary folder. That folder is emptied before each
 * test and each table row, so no row sees the names another has taken.
 */
#include "engine/media/output_naming.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace quarnel::engine;
using namespace Qt::StringLiterals;

namespace {

// The ids as the names' tables read them: an id a table lacks falls back to its fixed entry (an
// unknown goal is tagged as a goal of quality, an unknown format writes MP4).
OutputFormat format_of(const QString& id) {
    return choice_or(id, OutputFormat::Mp4);
}
// An id outside the list, such as "2160", ends up as 720p here and so gets the tag of 720p.
Resolution resolution_of(const QString& id) {
    return choice_or(id, Resolution::P720);
}
// The match is exact: both "fast" and "Optimal" miss the list and fall back to quality, whose
// letter is q.
Goal goal_of(const QString& id) {
    return choice_or(id, Goal::Quality);
}
// The ids carry a leading w, so a bare "720" is unknown and gives 480.
GifWidth width_of(const QString& id) {
    return choice_or(id, GifWidth::W480);
}

} // namespace

// Qt calls init before each test function and again before each row of its table. Tests may
// therefore leave files, folders and links behind, but must create for themselves what they rely
// on.
class TestOutputNaming : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Joins the parts literally, with no cleaning of the path, so the expected and the returned
    // strings can be compared character by character.
    QString in_dir(const QString& name) const { return dir_.path() + u'/' + name; }

    // Creates an empty file, or empties one that exists, and closes it on return. The result also
    // tells whether the file system accepts the name, which the tests of long names rely on.
    static bool touch(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    }

private Q_SLOTS:
    void init() {
        // Every naming test starts from an empty folder.
        QVERIFY(dir_.isValid());
        QDir folder(dir_.path());
        // The names are read in full before anything is deleted. Hidden is needed to find entries
        // such as ".hidden", and System to find a link whose target is missing; without them such
        // leftovers would reach the next test.
        const QStringList names =
            folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QString& name : names) {
            const QFileInfo info(in_dir(name));
            // isDir follows links, so a link to a folder would count as a folder. The second
            // condition sends it to the plain removal, which deletes the link and leaves the
            // content of its target alone.
            if (info.isDir() && !info.isSymLink()) {
                QVERIFY(QDir(info.filePath()).removeRecursively());
            } else {
                QVERIFY(folder.remove(name));
            }
        }
    }

    // ---- extension --------------------------------------------------------------------------

    void extension_for_output_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        // "Same" refers to the container and not to the spelling: the extension is taken from the
        // input and written in lower case.
        QTest::newRow("same keeps .mov, lower-cased") << "Trip.MOV"
                                                      << "same"
                                                      << ".mov";
        QTest::newRow("same keeps .M2TS") << "/v/clip.M2TS"
                                          << "same"
                                          << ".m2ts";
        // Not each container that can be read is also written: .webm and .dv inputs turn into MP4
        // even when the same format is asked for.
        QTest::newRow("same: .webm becomes .mp4") << "clip.webm"
                                                  << "same"
                                                  << ".mp4";
        QTest::newRow("same: .dv becomes .mp4") << "clip.dv"
                                                << "same"
                                                << ".mp4";
        QTest::newRow("same: no extension") << "clip"
                                            << "same"
                                            << ".mp4";
        // A dot at the start of a name begins no extension, so there is none to keep and the
        // result is MP4. The same holds for a file called just ".mov".
        QTest::newRow("same: hidden name") << ".hidden"
                                           << "same"
                                           << ".mp4";
        QTest::newRow("same: hidden .mov has no extension") << "/v/.mov"
                                                            << "same"
                                                            << ".mp4";
        // The dot is there but nothing follows it, which counts as having no extension.
        QTest::newRow("same: trailing dot") << "clip."
                                            << "same"
                                            << ".mp4";
        // Only the file's own name is searched for a dot. Searching the whole path would find
        // ".mkv/clip" here.
        QTest::newRow("same: folder dot ignored") << "/v/x.mkv/clip"
                                                  << "same"
                                                  << ".mp4";
        QTest::newRow("mkv") << "Trip.MOV"
                             << "mkv"
                             << ".mkv";
        QTest::newRow("mov") << "clip.avi"
                             << "mov"
                             << ".mov";
        QTest::newRow("m4v") << "clip.avi"
                             << "m4v"
                             << ".m4v";
        QTest::newRow("avi") << "clip.mp4"
                             << "avi"
                             << ".avi";
        QTest::newRow("mp4") << "clip.mkv"
                             << "mp4"
                             << ".mp4";
        // No input extension is involved: "webm" is missing from the formats, so format_of turns
        // it into MP4 before the engine is called.
        QTest::newRow("unlisted format") << "clip.mkv"
                                         << "webm"
                                         << ".mp4";
        QTest::newRow("format ids are exact") << "clip.mkv"
                                              << "SAME"
                                              << ".mp4";
    }
    void extension_for_output() {
        QFETCH(QString, input);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        // The full name is required. The test slot is called the same as the function under test,
        // and an unqualified call would find the slot.
        QCOMPARE(quarnel::engine::extension_for_output(input, format_of(format)), expected);
    }

    void same_keeps_exactly_the_fourteen_containers() {
        // The set of containers that "same" knows. Some of them still end as MP4 below, depending
        // on the codec.
        const QStringList kept = {u".avi"_s, u".flv"_s,  u".mpg"_s, u".ts"_s,  u".ogv"_s,
                                  u".mts"_s, u".wmv"_s,  u".mov"_s, u".m4v"_s, u".m2ts"_s,
                                  u".mkv"_s, u".mpeg"_s, u".mp4"_s, u".3gp"_s};
        // Where FFmpeg cannot write the codec with AAC sound, the result is an MP4: an MPEG
        // program stream takes no AAC, Ogg no H.264, and FLV, ASF and 3GP no HEVC.
        const QStringList no_h264 = {u".mpg"_s, u".mpeg"_s, u".ogv"_s};
        // HEVC loses three more than H.264, so an .flv input stays .flv with H.264 and becomes
        // .mp4 with HEVC.
        const QStringList no_hevc = no_h264 + QStringList{u".flv"_s, u".wmv"_s, u".3gp"_s};
        for (const QString& ext : kept) {
            // Called without a codec, so this covers the default one. The upper-case input, such
            // as "a.AVI", also checks the lower-casing for each extension.
            QCOMPARE(
                quarnel::engine::extension_for_output(u"a"_s + ext.toUpper(), OutputFormat::Same),
                no_h264.contains(ext) ? u".mp4"_s : ext);
            QCOMPARE(quarnel::engine::extension_for_output(u"a"_s + ext, OutputFormat::Same,
                                                           quarnel::engine::Codec::Hevc),
                     no_hevc.contains(ext) ? u".mp4"_s : ext);
        }
        // The loop cannot notice an additional entry in the engine's table, nor a lost .mpg, which
        // gives .mp4 either way. Comparing the sizes catches both.
        QCOMPARE(detail::CONTAINER_EXTS.size(), kept.size());
        // Every pattern the open-file dialog offers maps to itself, except .webm and .dv.
        const QStringList patterns = VIDEO_FILE_DIALOG_GLOB.split(u' ');
        // The 14 containers above plus .webm and .dv, which can be opened but are not kept.
        QCOMPARE(patterns.size(), 16);
        for (const QString& pattern : patterns) {
            QVERIFY2(pattern.startsWith(u"*."_s), qPrintable(pattern));
            // Drops the star and keeps the dot: "*.mkv" becomes ".mkv".
            const QString ext = pattern.mid(1);
            // With the default codec, five of the 16 patterns give MP4: the two that are never
            // kept and the three that cannot hold H.264 with AAC.
            const bool dropped = ext == u".webm"_s || ext == u".dv"_s || ext == u".mpg"_s ||
                                 ext == u".mpeg"_s || ext == u".ogv"_s;
            QCOMPARE(quarnel::engine::extension_for_output(u"a"_s + ext, OutputFormat::Same),
                     dropped ? u".mp4"_s : ext);
        }
    }

    void dialog_glob_text() {
        // Fixes the text to the character. The single spaces matter, because the test above splits
        // the string at them.
        QCOMPARE(VIDEO_FILE_DIALOG_GLOB, u"*.mp4 *.m4v *.mov *.mkv *.webm *.avi *.wmv *.flv *.ts "
                                         u"*.mts *.m2ts *.mpg *.mpeg *.3gp *.ogv *.dv"_s);
    }

    // ---- tags and paths ---------------------------------------------------------------------

    void output_name_suffix_data() {
        QTest::addColumn<QString>("res");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<QString>("expected");
        // The tag is "_QN", then the letter of the goal, then the height with a p. The original
        // resolution adds no height, so the tag ends after the letter.
        QTest::newRow("original optimal") << "original"
                                          << "optimal"
                                          << "_QNo";
        QTest::newRow("720 quality") << "720"
                                     << "quality"
                                     << "_QNq720p";
        QTest::newRow("1080") << "1080"
                              << "optimal"
                              << "_QNo1080p";
        QTest::newRow("480") << "480"
                             << "optimal"
                             << "_QNo480p";
        QTest::newRow("360") << "360"
                             << "quality"
                             << "_QNq360p";
        QTest::newRow("unlisted goal gives q") << "480"
                                               << "fast"
                                               << "_QNq480p";
        QTest::newRow("goal is exact") << "480"
                                       << "Optimal"
                                       << "_QNq480p";
        // The tag names the resolution that is really used after the fallback, not the one asked
        // for.
        QTest::newRow("unlisted resolution gives 720p") << "2160"
                                                        << "optimal"
                                                        << "_QNo720p";
    }
    void output_name_suffix() {
        QFETCH(QString, res);
        QFETCH(QString, goal);
        QFETCH(QString, expected);
        QCOMPARE(quarnel::engine::output_name_suffix(resolution_of(res), goal_of(goal)), expected);
    }

    void output_path_for_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("res");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<QString>("expected");
        // The result keeps the folder and the stem as written and changes only what follows: the
        // tag is added and the extension is replaced by the lower-case one.
        QTest::newRow("Trip.MOV same") << "/v/Trip.MOV"
                                       << "same"
                                       << "1080"
                                       << "quality"
                                       << "/v/Trip_QNq1080p.mov";
        QTest::newRow("Trip.MOV mkv") << "/v/Trip.MOV"
                                      << "mkv"
                                      << "1080"
                                      << "quality"
                                      << "/v/Trip_QNq1080p.mkv";
        QTest::newRow("Trip.MOV unlisted format") << "/v/Trip.MOV"
                                                  << "flac"
                                                  << "1080"
                                                  << "quality"
                                                  << "/v/Trip_QNq1080p.mp4";
        // Cutting at the first dot would give "a_QNo.mov", so inputs that differ after that dot
        // would collide.
        QTest::newRow("a.b.mov: only the last extension") << "a.b.mov"
                                                          << "same"
                                                          << "original"
                                                          << "optimal"
                                                          << "a.b_QNo.mov";
        // With no extension to cut, the whole name ".hidden" is the stem and the tag follows it.
        QTest::newRow("hidden name") << "/v/.hidden"
                                     << "same"
                                     << "720"
                                     << "optimal"
                                     << "/v/.hidden_QNo720p.mp4";
        // The dot belongs to the stem because no extension follows it. It therefore stays in front
        // of the tag, and the new extension brings a dot of its own.
        QTest::newRow("trailing dot kept in the stem") << "v/clip."
                                                       << "same"
                                                       << "480"
                                                       << "optimal"
                                                       << "v/clip._QNo480p.mp4";
        QTest::newRow("webm") << "clip.webm"
                              << "same"
                              << "720"
                              << "quality"
                              << "clip_QNq720p.mp4";
        // The path is not normalised: "./in/../x" comes back unchanged instead of being shortened
        // to "x".
        QTest::newRow("relative folder kept as written") << "./in/../x/clip.mkv"
                                                         << "same"
                                                         << "360"
                                                         << "optimal"
                                                         << "./in/../x/clip_QNo360p.mkv";
    }
    void output_path_for() {
        QFETCH(QString, input);
        QFETCH(QString, format);
        QFETCH(QString, res);
        QFETCH(QString, goal);
        QFETCH(QString, expected);
        QCOMPARE(quarnel::engine::output_path_for(input, format_of(format), resolution_of(res),
                                                  goal_of(goal)),
                 expected);
    }

    void output_path_for_defaults_to_720_optimal() {
        // Only the input and the format are given, so this fixes the default arguments, 720p and
        // optimal, through the name they produce.
        QCOMPARE(quarnel::engine::output_path_for(u"/v/Trip.mp4"_s, OutputFormat::Same),
                 u"/v/Trip_QNo720p.mp4"_s);
        QCOMPARE(quarnel::engine::output_path_for(u".hidden"_s, OutputFormat::Same),
                 u".hidden_QNo720p.mp4"_s);
    }

    void gif_width_px_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("px");
        QTest::newRow("w480") << "w480" << 480;
        QTest::newRow("w720") << "w720" << 720;
        QTest::newRow("w1080") << "w1080" << 1080;
        // An unknown width must still give a usable number, since it goes into the name: "w640",
        // an empty id and a bare "720" all give 480.
        QTest::newRow("unlisted") << "w640" << 480;
        QTest::newRow("empty") << "" << 480;
        QTest::newRow("bare number") << "720" << 480;
    }
    void gif_width_px() {
        QFETCH(QString, id);
        QFETCH(int, px);
        QCOMPARE(quarnel::engine::width_px(width_of(id)), px);
    }

    void gif_output_path_for_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("expected");
        // A GIF is tagged by its width, without the p that marks a video's height: "_QNo1080" and
        // not "_QNo1080p".
        QTest::newRow("optimal w1080") << "/v/Trip.mp4"
                                       << "optimal"
                                       << "w1080"
                                       << "/v/Trip_QNo1080.gif";
        QTest::newRow("quality, unlisted width") << "/v/Trip.mp4"
                                                 << "quality"
                                                 << "w4000"
                                                 << "/v/Trip_QNq480.gif";
        // The input's extension has no say here; the result is a .gif for each input, even one
        // with no extension at all.
        QTest::newRow("unlisted goal w720") << "Trip.MOV"
                                            << "fast"
                                            << "w720"
                                            << "Trip_QNq720.gif";
        // A third goal with a letter of its own, s. Unlike "fast" in the row above, "smallest" is
        // a listed id and does not fall back to q.
        QTest::newRow("smallest w480") << "/v/Trip.mp4"
                                       << "smallest"
                                       << "w480"
                                       << "/v/Trip_QNs480.gif";
        QTest::newRow("two dots") << "a.b.mov"
                                  << "optimal"
                                  << "w480"
                                  << "a.b_QNo480.gif";
        QTest::newRow("no extension") << "/v/clip"
                                      << "optimal"
                                      << "w480"
                                      << "/v/clip_QNo480.gif";
    }
    void gif_output_path_for() {
        QFETCH(QString, input);
        QFETCH(QString, goal);
        QFETCH(QString, width);
        QFETCH(QString, expected);
        QCOMPARE(quarnel::engine::gif_output_path_for(input, goal_of(goal), width_of(width)),
                 expected);
    }

    void gif_output_name_suffix() {
        // Takes the width in pixels and not the enum, so the number given appears in the tag as it
        // is.
        QCOMPARE(quarnel::engine::gif_output_name_suffix(Goal::Optimal, 480), u"_QNo480"_s);
        QCOMPARE(quarnel::engine::gif_output_name_suffix(Goal::Quality, 1080), u"_QNq1080"_s);
    }

    // ---- numbering past existing names ------------------------------------------------------

    void unique_output_path_data() {
        QTest::addColumn<QStringList>("files"); // created before the call
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("expected");
        // A free name comes back unchanged; the numbering starts only once the plain name is
        // taken.
        QTest::newRow("free") << QStringList() << "Trip_QNo.mov"
                              << "Trip_QNo.mov";
        QTest::newRow("taken once") << QStringList{u"Trip_QNo.mov"_s} << "Trip_QNo.mov"
                                    << "Trip_QNo (1).mov";
        QTest::newRow("taken twice")
            << QStringList{u"Trip_QNo.mov"_s, u"Trip_QNo (1).mov"_s} << "Trip_QNo.mov"
            << "Trip_QNo (2).mov";
        // Gaps are filled: with the plain name and (2) taken, the answer is (1). Counting the
        // existing files or taking the highest number plus one would give (3).
        QTest::newRow("first free number, not after the highest")
            << QStringList{u"Trip_QNo.mov"_s, u"Trip_QNo (2).mov"_s} << "Trip_QNo.mov"
            << "Trip_QNo (1).mov";
        // Numbered names alone do not block the plain one, which is tried first.
        QTest::newRow("only (1) exists: plain name is free")
            << QStringList{u"Trip_QNo (1).mov"_s} << "Trip_QNo.mov"
            << "Trip_QNo.mov";
        QTest::newRow("gif: number before .gif")
            << QStringList{u"Trip_QNo480.gif"_s} << "Trip_QNo480.gif"
            << "Trip_QNo480 (1).gif";
        QTest::newRow("two dots") << QStringList{u"a.b_QNo.mov"_s} << "a.b_QNo.mov"
                                  << "a.b_QNo (1).mov";
        // With no extension, the number goes to the end of the name.
        QTest::newRow("no extension") << QStringList{u"clip"_s} << "clip"
                                      << "clip (1)";
        // The leading dot is not treated as the start of an extension; otherwise the number would
        // come before it, as in " (1).hidden".
        QTest::newRow("hidden name") << QStringList{u".hidden"_s} << ".hidden"
                                     << ".hidden (1)";
        QTest::newRow("trailing dot") << QStringList{u"clip."_s} << "clip."
                                      << "clip. (1)";
        // The plain name and (1) to (10) are taken, so the search must go on past one digit and
        // stop at (11).
        QTest::newRow("many taken")
            << QStringList{u"x.mp4"_s,     u"x (1).mp4"_s, u"x (2).mp4"_s, u"x (3).mp4"_s,
                           u"x (4).mp4"_s, u"x (5).mp4"_s, u"x (6).mp4"_s, u"x (7).mp4"_s,
                           u"x (8).mp4"_s, u"x (9).mp4"_s, u"x (10).mp4"_s}
            << "x.mp4"
            << "x (11).mp4";
    }
    void unique_output_path() {
        QFETCH(QStringList, files);
        QFETCH(QString, wanted);
        QFETCH(QString, expected);
        // The names are really created on disk, since the function decides by looking at the
        // folder.
        for (const QString& name : files) {
            QVERIFY(touch(in_dir(name)));
        }
        QCOMPARE(quarnel::engine::unique_output_path(in_dir(wanted)), in_dir(expected));
    }

    void a_folder_takes_the_name() {
        // A folder blocks a name as much as a file does, because no file can be created in its
        // place.
        QVERIFY(QDir(dir_.path()).mkdir(u"Trip_QNo.mov"_s));
        QCOMPARE(quarnel::engine::unique_output_path(in_dir(u"Trip_QNo.mov"_s)),
                 in_dir(u"Trip_QNo (1).mov"_s));
    }

    void a_dangling_link_takes_the_name() {
        // ffmpeg would write through the link, to wherever it points.
        QVERIFY(QFile::link(in_dir(u"missing target"_s), in_dir(u"Trip_QNo.mov"_s)));
        // An existence check that follows links would call this name free, because the target does
        // not exist. The link itself has to count as taken.
        QCOMPARE(quarnel::engine::unique_output_path(in_dir(u"Trip_QNo.mov"_s)),
                 in_dir(u"Trip_QNo (1).mov"_s));
        QVERIFY(!QFileInfo::exists(in_dir(u"missing target"_s)));
    }

    // The counterpart of the dangling link: the target exists this time, and the name is taken
    // just the same.
    void a_link_to_an_existing_file_takes_the_name() {
        QVERIFY(touch(in_dir(u"target"_s)));
        QVERIFY(QFile::link(in_dir(u"target"_s), in_dir(u"Trip_QNo.mov"_s)));
        QCOMPARE(quarnel::engine::unique_output_path(in_dir(u"Trip_QNo.mov"_s)),
                 in_dir(u"Trip_QNo (1).mov"_s));
    }

    void bare_name_stays_bare() {
        // A name without a folder is looked up in the working folder and returned as a name.
        const QString previous = QDir::currentPath();
        // The working folder belongs to the whole process. It is changed only around the two calls
        // that depend on it.
        QVERIFY(QDir::setCurrent(dir_.path()));
        const bool made = touch(u"clip_QNo.mp4"_s);
        const QString result = quarnel::engine::unique_output_path(u"clip_QNo.mp4"_s);
        // Restored before the results are checked. A failing check returns at once, and the tests
        // after it would then run in the wrong folder.
        QVERIFY(QDir::setCurrent(previous));
        QVERIFY(made);
        QCOMPARE(result, u"clip_QNo (1).mp4"_s);
        QCOMPARE(quarnel::engine::output_path_for(u"clip.mp4"_s, OutputFormat::Same),
                 u"clip_QNo720p.mp4"_s);
    }

    void nothing_is_created() {
        QVERIFY(touch(in_dir(u"a.mp4"_s)));
        // The returned paths are ignored, as only the side effects matter: neither "a (1).mp4" nor
        // "b.mp4" may appear. A name is thus found but not reserved, and the caller has to create
        // the file.
        quarnel::engine::unique_output_path(in_dir(u"a.mp4"_s));
        quarnel::engine::unique_output_path(in_dir(u"b.mp4"_s));
        QCOMPARE(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{u"a.mp4"_s});
    }

    // ---- names that fit the file system -------------------------------------------------------

    void long_names_are_shortened_data() {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<int>("unit"); // UTF-16 units of one character of the stem
        QTest::addColumn<bool>("gif");
        QTest::addColumn<int>("numbered"); // names taken before the call
        QTest::addColumn<QString>("rest"); // what follows the kept part of the stem
        // The input's own name has 246 + 4 = 250 bytes. The tag and extension "_QNo720p.mp4" take
        // 12, so the full result would need 258 bytes, and the stem has to give way.
        const QString ascii(246, u'a');    // with ".mp4": a 250-byte name
        QString hangul;                    // 82 syllables of 3 bytes: 246 bytes
        for (int i = 0; i < 82; ++i) {
            // Hangul syllables are coded in blocks of 28 that share the first consonant and the
            // vowel, and the first in each block has no final consonant. Starting one past 0xAC00
            // and stepping by 28 always lands on one that has it, so each splits into exactly
            // three parts.
            hangul += QChar(0xAC01 + 28 * i); // each with a final consonant
        }
        // The same syllables as leading consonant + vowel + final consonant: 9 bytes each.
        const QString decomposed = hangul.normalized(QString::NormalizationForm_D);
        QTest::newRow("250 bytes, video") << ascii << 1 << false << 0 << "_QNo720p.mp4";
        QTest::newRow("250 bytes, GIF") << ascii << 1 << true << 0 << "_QNo480.gif";
        QTest::newRow("250 bytes, numbered") << ascii << 1 << false << 1 << "_QNo720p (1).mp4";
        QTest::newRow("Hangul, video") << hangul << 1 << false << 0 << "_QNo720p.mp4";
        // With two names taken, the number is part of what must fit: the rest grows to "_QNo480
        // (2).gif", and the stem loses that many more bytes.
        QTest::newRow("Hangul, GIF, numbered twice")
            << hangul << 1 << true << 2 << "_QNo480 (2).gif";
        // Here a character is three UTF-16 units and 9 bytes, so a cut at any unit could split a
        // syllable. The unit of 3 lets the test notice that.
        QTest::newRow("decomposed Hangul") << decomposed << 3 << false << 1 << "_QNo720p (1).mp4";
    }
    void long_names_are_shortened() {
        QFETCH(QString, stem);
        QFETCH(int, unit);
        QFETCH(bool, gif);
        QFETCH(int, numbered);
        QFETCH(QString, rest);
        // Only a path; the input is never created. That is why the decomposed stem may have 82 × 9
        // = 738 bytes, far more than a real name could.
        const QString input = in_dir(stem + u".mp4"_s);
        const QString wanted =
            gif ? quarnel::engine::gif_output_path_for(input, Goal::Optimal, GifWidth::W480)
                : quarnel::engine::output_path_for(input, OutputFormat::Same);
        // Only the name may be shortened; the folder has to come through untouched.
        QCOMPARE(QFileInfo(wanted).path(), dir_.path());
        // The first round takes the wanted name itself and the second takes (1), so two rounds
        // leave (2) for the call that is tested.
        for (int n = 0; n < numbered; ++n) {
            // Each name taken is one that the file system accepted.
            QVERIFY(touch(quarnel::engine::unique_output_path(wanted)));
        }
        const QString result = quarnel::engine::unique_output_path(wanted);
        const QString name = QFileInfo(result).fileName();
        // The limit counts UTF-8 bytes, not the characters of the QString: 82 composed syllables
        // have a size of 82 but take 246 bytes.
        QVERIFY2(name.toUtf8().size() <= MAX_NAME_BYTES,
                 qPrintable(QString::number(name.toUtf8().size())));
        QVERIFY2(name.endsWith(rest), qPrintable(name));
        // Removes the tag, number and extension, which must survive whole, and leaves what was
        // kept of the stem.
        const QString kept = name.left(name.size() - rest.size());
        // The stem may be cut only at its end, with nothing replaced and no mark added.
        QVERIFY(stem.startsWith(kept));
        // Whole characters only, and as many as fit.
        QCOMPARE(kept.size() % unit, 0);
        // Proves that no more was cut than needed: with one more character of the stem, the name
        // would exceed the limit.
        QVERIFY((stem.left(kept.size() + unit) + rest).toUtf8().size() > MAX_NAME_BYTES);
        // The last word is the file system's: it has to accept the shortened name too.
        QVERIFY(touch(result));
    }

    void names_that_fit_are_left_alone() {
        // The name has 200 + 12 = 212 bytes, and 216 with " (1)". Both fit, so the stem must come
        // back in full.
        const QString stem(200, u'b');
        QCOMPARE(quarnel::engine::output_path_for(in_dir(stem + u".mov"_s), OutputFormat::Same),
                 in_dir(stem + u"_QNo720p.mov"_s));
        QVERIFY(touch(in_dir(stem + u"_QNo720p.mov"_s)));
        QCOMPARE(quarnel::engine::unique_output_path(in_dir(stem + u"_QNo720p.mov"_s)),
                 in_dir(stem + u"_QNo720p (1).mov"_s));
    }
};

// Starts the tests with a QCoreApplication, which is enough for work on paths and files. The moc
// include must follow the class, because its code needs the full definition.
QTEST_GUILESS_MAIN(TestOutputNaming)
#include "test_output_naming.moc"
