// The command line makes what the pages make, with the real ffmpeg on generated clips: the same
// names, never over an existing file, a failure that ends only its own file, and reports for
// people and for programs.

#include "cli_room.h"

#include "config/i18n.h"
#include "engine/media/size_limit.h"
#include "engine/text/size_text.h"
#include "engine/tools/ffmpeg_errors.h"

#include "support/fake_tools.h"
#include "support/media.h"

#include <algorithm>
#include <numeric>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace quarnel;

namespace {

// Takes the expected text from the engine in English, which fits because run() puts --lang en
// before the arguments, so a reworded message needs no change in these tests.
QString engine_message(QLatin1StringView key) {
    return engine::detail::t(QString(key), u"en"_s);
}

// An unreadable file and an empty one both give an empty array. Comparing with text that is not
// empty, such as "precious", therefore also proves that the file is still there.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The room's entries with one more, in the room's order.
QStringList plus(QStringList entries, const QString& added) {
    // The list came in by value, so the caller's snapshot stays unchanged and can be compared
    // again.
    entries.append(added);
    entries.sort();
    return entries;
}

// Replaces what the file held. Buffered bytes are flushed when the QFile goes out of scope on
// return, so a program started afterwards reads the whole file. With no bytes, 0 == 0 holds and an
// empty file is created.
bool write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A pseudo-terminal of a given width for the program's standard output, as a terminal window
// gives it.
class Terminal {
public:
    // Opens the main end first, then the side a program writes to, which can be opened only after
    // it has been granted and unlocked. If a step fails, side_ stays -1 and is_open() says so.
    // O_NOCTTY keeps either end from becoming the test's own controlling terminal.
    explicit Terminal(int columns) {
        main_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (main_ < 0 || grantpt(main_) != 0 || unlockpt(main_) != 0) {
            return;
        }
        side_ = open(ptsname(main_), O_RDWR | O_NOCTTY);
        // The size is set before a program is attached, so the program finds the intended width
        // from its first line on.
        winsize size{};
        size.ws_row = 24;
        size.ws_col = static_cast<unsigned short>(columns);
        ioctl(side_, TIOCSWINSZ, &size);
        // Without O_NONBLOCK the read in drain() would hang as soon as the buffer is empty: this
        // object keeps side_ open itself, so no end of file would come to release it.
        fcntl(main_, F_SETFL, fcntl(main_, F_GETFL) | O_NONBLOCK);
    }
    ~Terminal() {
        close(side_);
        close(main_);
    }
    // A copy would close the same two descriptors a second time.
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // side_ is the last descriptor to be opened, so it alone tells whether the earlier steps
    // worked too.
    bool is_open() const { return side_ >= 0; }
    // Makes the terminal the standard output of the process about to start.
    void attach(QProcess& process) const {
        // The lambda runs in the child between fork and exec, after QProcess has set up its
        // channels, so dup2 replaces the output pipe with the terminal. Standard error stays with
        // QProcess. The descriptor is copied into the lambda so that it doesn't depend on this
        // object's address.
        const int side = side_;
        process.setChildProcessModifier([side] { dup2(side, STDOUT_FILENO); });
    }
    // Takes in what has been written to the terminal so far, so its buffer never fills.
    void drain() {
        char buffer[4096];
        ssize_t got = 0;
        // Ends when read returns -1 because nothing is waiting, or 0, so a call takes what is
        // there and comes back at once.
        while ((got = read(main_, buffer, sizeof buffer)) > 0) {
            shown_ += QByteArray(buffer, got);
        }
    }
    // Decoded from the collected bytes as a whole. A single read may end inside a character, since
    // a Hangul syllable takes three bytes in UTF-8, and decoding piece by piece would spoil it.
    QString shown() const { return QString::fromUtf8(shown_); }

private:
    int main_ = -1;
    int side_ = -1;
    QByteArray shown_;
};

} // namespace

// QTest calls a test once for each row its _data function adds, with init() before and cleanup()
// after, so each row starts in a newly entered room. A test places its inputs there, usually notes
// the entries, runs the program, and then compares exit code, output and files. The names and
// types in QFETCH must match those in addColumn.
class TestCliRuns : public QObject {
    Q_OBJECT

private:
    CliRoom room_;
    media::ClipStock clips_;

    // A 160x120 clip of 2 seconds with sound, made once and copied into each room.
    QString clip(const QString& name = u"clip.mp4"_s) {
        // The stock name stays clip.mp4 whatever the copy is called, so copies under different
        // names come from the same clip and have the same size. A clip of another shape would need
        // a stock name of its own.
        clips_.copy_to(room_.path(name), u"clip.mp4"_s, {160, 120, 2.0, 10, true, true});
        return name;
    }

    // The language goes in front of the subcommand, so the expected sentences can be written in
    // English. The terminal test doesn't come through here: it needs the process before it starts,
    // and passes --lang itself.
    CliRun run(const QStringList& arguments) const {
        return room_.run(QStringList{u"--lang"_s, u"en"_s} + arguments);
    }

private Q_SLOTS:
    void init() { room_.enter(); }
    void cleanup() {
        // Checked after each row, before the room is left, so a temporary file left behind fails
        // the row that made it, also where the test itself doesn't look for one.
        QCOMPARE(room_.temp_files(), QStringList());
        room_.leave();
    }

    void makes_what_the_pages_make_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("made");
        QTest::addColumn<int>("width"); // of the result's picture
        // The page's defaults never enlarge: the 160-pixel clip keeps its width.
        QTest::newRow("video with the page's defaults")
            << QStringList{u"video"_s, u"clip.mp4"_s} << u"clip_QNo720p.mp4"_s << 160;
        // With --enlarge the picture takes the full width of the resolution, 854 for 480p and 1280
        // for 720p. Scaling 160x120 to 480 lines alone would give a width of only 640. The chosen
        // goal changes the letter after QN from o to q.
        QTest::newRow("video with every choice")
            << QStringList{u"video"_s,   u"--resolution"_s, u"480p"_s,     u"--goal"_s,
                           u"quality"_s, u"--encoder"_s,    u"cpu_h265"_s, u"--format"_s,
                           u"mkv"_s,     u"--audio"_s,      u"96k"_s,      u"--enlarge"_s,
                           u"clip.mp4"_s}
            << u"clip_QNq480p.mkv"_s << 854;
        // Choices are accepted in capitals and without their unit, 64 where the row above writes
        // 96k. Keeping the original resolution leaves the size out of the result's name.
        QTest::newRow("options after the file, with an equals sign, by id")
            << QStringList{u"video"_s, u"clip.mp4"_s, u"--resolution=ORIGINAL"_s, u"--audio=64"_s}
            << u"clip_QNo.mp4"_s << 160;
        QTest::newRow("a GIF with the page's defaults")
            << QStringList{u"gif"_s, u"clip.mp4"_s} << u"clip_QNo480.gif"_s << 160;
        // The start is written with a decimal comma, the length as minutes and seconds, and the
        // width with its unit. Half a second plus one second ends at 1.5, inside the 2-second
        // clip.
        QTest::newRow("a GIF with every choice")
            << QStringList{u"gif"_s,      u"--width"_s,  u"720px"_s,  u"--fps"_s,     u"8"_s,
                           u"--colors"_s, u"128"_s,      u"--goal"_s, u"quality"_s,   u"--start"_s,
                           u"0,5"_s,      u"--length"_s, u"0:01"_s,   u"--enlarge"_s, u"clip.mp4"_s}
            << u"clip_QNq720.gif"_s << 720;
        // The folder is given relative to the room, and 480 stands without its p. The expected
        // entry includes the folder's name, so room_.entries() has to look into subfolders.
        QTest::newRow("into another folder")
            << QStringList{u"video"_s, u"--output-dir"_s, u"out"_s,     u"--resolution"_s,
                           u"480"_s,   u"--enlarge"_s,    u"clip.mp4"_s}
            << u"out/clip_QNo480p.mp4"_s << 854;
        // After the bare -- the parser takes -clip.mp4 as a file. Without it the leading dash
        // would make it an option.
        QTest::newRow("a name that looks like an option")
            << QStringList{u"video"_s, u"--enlarge"_s, u"--"_s, u"-clip.mp4"_s}
            << u"-clip_QNo720p.mp4"_s << 1280;
    }
    void makes_what_the_pages_make() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, made);
        QFETCH(int, width);
        clip();
        clip(u"-clip.mp4"_s);
        QDir(room_.folder()).mkdir(u"out"_s);
        // Taken once both clips and the out folder exist, so the comparison with plus() shows that
        // the run added exactly the one result and removed nothing.
        const QStringList before = room_.entries();
        const CliRun run = this->run(arguments);
        QCOMPARE(run.exit_code, 0);
        QCOMPARE(room_.entries(), plus(before, made));
        const media::ProbeInfo info = media::probe(room_.path(made));
        QVERIFY(info.ok);
        QCOMPARE(info.width, width);
        // This holds for the row that converts -clip.mp4 too, because both inputs are copies of
        // the same stock clip.
        const qint64 input = QFileInfo(room_.path(u"clip.mp4"_s)).size();
        const qint64 output = QFileInfo(room_.path(made)).size();
        const QString sizes = engine::size_change_text(input, output);
        // With a single file the total equals that file's own sizes, so the closing line can be
        // worked out from the two files on disk.
        QVERIFY2(run.out.endsWith(u"1 done, 0 failed: "_s + sizes + u'\n'), qPrintable(run.out));
        // A result that grew is done, and warned of where warnings go.
        QCOMPARE(run.err, output > input ? u"warning: %1 is larger than its input: %2. Both files "
                                           u"are kept.\n"_s.arg(QFileInfo(made).fileName(), sizes)
                                         : QString());
    }

    // A phone's clip keeps its creation time, camera tags and file date; the location only with
    // --keep-location.
    void keeps_dates_and_drops_the_location_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("made");
        QTest::addColumn<bool>("location_kept");
        QTest::newRow("by default")
            << QStringList{u"video"_s, u"--format"_s, u"mp4"_s, u"camera.mov"_s}
            << u"camera_QNo720p.mp4"_s << false;
        // No format is given here, and the result keeps the input's .mov, while the first row asks
        // for mp4 explicitly.
        QTest::newRow("--keep-location")
            << QStringList{u"video"_s, u"--keep-location"_s, u"camera.mov"_s}
            << u"camera_QNo720p.mov"_s << true;
    }
    void keeps_dates_and_drops_the_location() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, made);
        QFETCH(bool, location_kept);
        const QString input = room_.path(u"camera.mov"_s);
        QVERIFY(media::make_camera_clip(input));
        // Fixed in UTC and compared after toUTC(), so the time zone of the machine makes no
        // difference.
        const QDateTime filmed(QDate(2021, 6, 5), QTime(14, 30, 15), Qt::UTC);
        {
            QFile file(input);
            // The date is set after the clip has been written, since writing would renew it, and
            // ReadWrite opens the file without emptying it. The braces close it before the program
            // starts.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(filmed, QFileDevice::FileModificationTime));
        }
        const CliRun run = this->run(arguments);
        QCOMPARE(run.exit_code, 0);
        const media::TagInfo tags = media::probe_tags(room_.path(made));
        QVERIFY(tags.ok);
        QCOMPARE(tags.format.value(u"creation_time"_s), QString(media::camera::CREATION_TIME));
        QCOMPARE(tags.format.value(u"model"_s), QString(media::camera::MODEL));
        // Comparing contains() with the flag checks both directions: the location must be gone by
        // default and present when asked for. It is looked for under the plain key and under
        // QuickTime's, so dropping just one of them is not enough.
        QCOMPARE(tags.format.contains(u"location"_s), location_kept);
        QCOMPARE(tags.format.contains(u"com.apple.quicktime.location.iso6709"_s), location_kept);
        QCOMPARE(QFileInfo(room_.path(made)).lastModified().toUTC(), filmed);
    }

    // Not on a terminal: no redrawn line, one line for each file as it ends, then one line for
    // each file and the total. What failed is told on standard error, the rest on standard
    // output.
    void people_read_one_line_per_file() {
        clip();
        const CliRun run = this->run({u"gif"_s, u"clip.mp4"_s, u"gone.mp4"_s});
        // One failed file is enough for exit code 1, although the other was made.
        QCOMPARE(run.exit_code, 1);
        QVERIFY(!run.out.contains(u'\r'));
        const QString gif_sizes =
            engine::size_change_text(QFileInfo(room_.path(u"clip.mp4"_s)).size(),
                                     QFileInfo(room_.path(u"clip_QNo480.gif"_s)).size());
        // The sizes are read from disk after the run, so the test doesn't depend on the encoder's
        // exact byte count. The total covers the finished file alone; the missing one adds nothing
        // to it.
        const QStringList results{
            u"[1/2] Done \u00B7 clip.mp4"_s,
            u"clip.mp4 \u2192 clip_QNo480.gif \u00B7 "_s + gif_sizes,
            u"1 done, 1 failed: "_s + gif_sizes,
        };
        QCOMPARE(run.out.split(u'\n', Qt::SkipEmptyParts), results);
        QStringList failures;
        // Whether the GIF outgrows this small clip depends on the encoder, so the warning is
        // expected only if it did. It comes first because clip.mp4 ends before gone.mp4 is tried.
        if (QFileInfo(room_.path(u"clip_QNo480.gif"_s)).size() >
            QFileInfo(room_.path(u"clip.mp4"_s)).size()) {
            failures << u"warning: clip_QNo480.gif is larger than its input: %1. Both files are "
                        u"kept."_s.arg(gif_sizes);
        }
        // A failure is told twice: once as the file ends, with its place in the list, and again in
        // the summary with the reason.
        failures << u"[2/2] Failed \u00B7 gone.mp4"_s
                 << u"gone.mp4 \u00B7 Failed: "_s +
                        engine_message(engine::message_keys::FILE_MISSING);
        QCOMPARE(run.err.split(u'\n', Qt::SkipEmptyParts), failures);
    }

    // On a terminal, the file's line is redrawn in place, never wider than the terminal (a
    // Hangul syllable takes two columns), and then says how the file ended.
    void a_terminal_shows_a_live_line_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("head"); // how the live line shows the start of the name
        // Of the 39 usable columns, "[1/1] Encoding… · " takes 18 and leaves 21 for the name: ten
        // for its start, one for the ellipsis and ten for its end. Ten columns hold the ten
        // characters of "a holiday " but only five Hangul syllables.
        QTest::newRow("a long name")
            << u"a holiday clip whose name is far too long for the terminal.mp4"_s
            << u"a holiday "_s;
        QTest::newRow("a long Korean name")
            << u"여름휴가바닷가에서찍은아주긴이름의동영상파일.mp4"_s << u"여름휴가바"_s;
    }
    void a_terminal_shows_a_live_line() {
        QFETCH(QString, name);
        QFETCH(QString, head);
        // Counts the syllables from U+AC00 to U+D7A3 as two columns and everything else as one.
        // That is enough for the names used here, but a row with other wide characters would need
        // a wider range.
        const auto columns_of = [](const QString& text) {
            return std::accumulate(text.begin(), text.end(), 0, [](int sum, QChar c) {
                return sum + (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3 ? 2 : 1);
            });
        };
        clip(name);
        Terminal terminal(40);
        QVERIFY(terminal.is_open());
        QProcess cli;
        room_.prepare(cli, {u"--lang"_s, u"en"_s, u"video"_s, name});
        // Has to come before start(), because the modifier is applied when the child is created.
        terminal.attach(cli);
        cli.start();
        // Waits in steps of 20 ms and empties the terminal in between. If the test simply waited
        // for the end, a full terminal buffer could block the program in a write, and neither side
        // would go on.
        while (!cli.waitForFinished(20) && cli.state() != QProcess::NotRunning) {
            terminal.drain();
        }
        // Collects what was written between the last turn of the loop and the program's end, which
        // includes the summary.
        terminal.drain();
        QCOMPARE(cli.exitCode(), 0);
        const QString shown = terminal.shown();
        QStringList live;
        // A redraw returns to the start of the line with a carriage return, so splitting at both
        // characters yields each drawing as a piece of its own.
        for (const QString& line : shown.split(QRegularExpression(u"[\\r\\n]+"_s))) {
            if (line.startsWith(u"[1/1] "_s)) {
                live.append(line.trimmed());
                // Measured on the untrimmed line, since trailing blanks take up columns as well.
                // The limit of 39 keeps the last of the 40 columns free.
                QVERIFY2(columns_of(line) <= 39, qPrintable(line));
            }
        }
        // Three is the least that the checks below need: the first drawing, the one at 100% and
        // the one that tells the end.
        QVERIFY2(live.size() >= 3, qPrintable(shown));
        // The ellipsis after "Encoding" is at index 14, so the search from 16 finds the one inside
        // the shortened name. The line's own text from there on is reused, so this checks the
        // prefix, which has no percentage yet, and the name's start; the next check covers its
        // end.
        QCOMPARE(live.first(), u"[1/1] Encoding\u2026 \u00B7 "_s + head +
                                   live.first().mid(live.first().indexOf(u'\u2026', 16)));
        QVERIFY2(live.first().endsWith(u".mp4"_s), qPrintable(live.first()));
        QVERIFY2(std::any_of(live.begin(), live.end(),
                             [](const QString& line) {
                                 return line.startsWith(u"[1/1] Encoding\u2026 100% \u00B7 "_s);
                             }),
                 qPrintable(live.join(u'\n')));
        QVERIFY2(live.last().startsWith(u"[1/1] Done \u00B7 "_s), qPrintable(live.last()));
        // The summary is no live line: it names the whole file.
        QVERIFY(shown.contains(name + u" \u2192 "_s));
    }

    void never_overwrites_a_file() {
        clip();
        QVERIFY(write_file(room_.path(u"clip_QNo720p.mp4"_s), "precious"));
        // The first run finds the plain name taken and uses (1). The second finds both taken and
        // uses (2), so names made by earlier runs are respected as well as the user's own file.
        const CliRun first = run({u"video"_s, u"clip.mp4"_s});
        const CliRun second = run({u"video"_s, u"clip.mp4"_s});
        QCOMPARE(first.exit_code, 0);
        QCOMPARE(second.exit_code, 0);
        QCOMPARE(contents(room_.path(u"clip_QNo720p.mp4"_s)), QByteArray("precious"));
        QVERIFY(media::probe(room_.path(u"clip_QNo720p (1).mp4"_s)).ok);
        QVERIFY(media::probe(room_.path(u"clip_QNo720p (2).mp4"_s)).ok);
        QVERIFY(second.out.contains(u"clip.mp4 \u2192 clip_QNo720p (2).mp4"_s));
    }

    // Each bad input gets the engine's message; the other files are made all the same, and no
    // file is touched or left behind.
    void bad_inputs_lose_nothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << u"missing"_s
                                 << engine_message(engine::message_keys::FILE_MISSING);
        QTest::newRow("a folder") << u"folder"_s
                                  << engine_message(engine::message_keys::INPUT_IS_FOLDER);
        QTest::newRow("empty") << u"empty"_s << engine_message(engine::message_keys::FILE_EMPTY);
        QTest::newRow("text named .mp4")
            << u"text"_s << engine_message(engine::message_keys::UNREADABLE);
    }
    void bad_inputs_lose_nothing() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        clip();
        const QString bad = room_.path(u"bad.mp4"_s);
        // The kind "missing" has no branch: bad.mp4 is then simply never created.
        if (kind == u"folder"_s) {
            QVERIFY(QDir().mkdir(bad));
        } else if (kind == u"empty"_s) {
            QVERIFY(write_file(bad, {}));
        } else if (kind == u"text"_s) {
            QVERIFY(write_file(bad, "This is no video.\n"));
        }
        // The name the bad file's result would take, already in use.
        QVERIFY(write_file(room_.path(u"bad_QNo720p.mp4"_s), "precious"));
        const QStringList before = room_.entries();

        // The bad file comes first, so a finished clip.mp4 proves that the run went on after the
        // failure.
        const CliRun run = this->run({u"video"_s, u"--json"_s, u"bad.mp4"_s, u"clip.mp4"_s});
        QCOMPARE(run.exit_code, 1);
        const auto events = json_lines(run.out);
        QVERIFY2(events, qPrintable(run.out));
        // The failure has to be the very first event, so no progress may be reported for a file
        // that can't be converted.
        QCOMPARE(events->first().value(u"event"_s).toString(), u"failed"_s);
        QCOMPARE(events->first().value(u"file"_s).toString(), u"bad.mp4"_s);
        QCOMPARE(events->first().value(u"message"_s).toString(), message);
        QCOMPARE(events->last().value(u"event"_s).toString(), u"done"_s);
        QCOMPARE(room_.entries(), plus(before, u"clip_QNo720p.mp4"_s));
        QCOMPARE(contents(room_.path(u"bad_QNo720p.mp4"_s)), QByteArray("precious"));
    }

    // Every line is one JSON object; each file ends with exactly one done or failed, in the
    // order given, after progress that never falls.
    void json_lines_for_programs() {
        clip();
        clip(u"second.mp4"_s);
        const CliRun run =
            this->run({u"gif"_s, u"--json"_s, u"clip.mp4"_s, u"gone.mp4"_s, u"second.mp4"_s});
        QCOMPARE(run.exit_code, 1);
        // In JSON mode a failure is told as an event on standard output, and standard error stays
        // empty even though gone.mp4 failed.
        QCOMPARE(run.err, QString());
        const auto events = json_lines(run.out);
        QVERIFY2(events, qPrintable(run.out));

        QStringList endings;
        QMap<QString, double> last_percent;
        for (const QJsonObject& event : *events) {
            const QString kind = event.value(u"event"_s).toString();
            const QString file = event.value(u"file"_s).toString();
            if (kind == u"progress"_s) {
                QVERIFY2(!endings.contains(file), "progress after the end");
                // A progress event without a percentage reads as -1, which falls below the
                // starting value of 0 and fails the next check.
                const double percent = event.value(u"percent"_s).toDouble(-1.0);
                // Equal values in a row are allowed; only a step back or a value above 100 fails.
                // Each file is followed on its own, because the next one starts again from 0.
                QVERIFY(percent >= last_percent.value(file, 0.0) && percent <= 100.0);
                last_percent[file] = percent;
                continue;
            }
            // Whatever is not progress counts as an ending. An event of an unknown kind therefore
            // fails the comparison with "failed" below, and a second ending for a file breaks the
            // list compared at the end.
            endings.append(file);
            if (kind == u"done"_s) {
                const QString output = event.value(u"output"_s).toString();
                QCOMPARE(event.value(u"input_bytes"_s).toInteger(),
                         QFileInfo(room_.path(file)).size());
                QCOMPARE(event.value(u"output_bytes"_s).toInteger(),
                         QFileInfo(room_.path(output)).size());
                QCOMPARE(event.value(u"larger_than_input"_s).toBool(),
                         QFileInfo(room_.path(output)).size() > QFileInfo(room_.path(file)).size());
                QVERIFY(media::probe(room_.path(output)).ok);
            } else {
                QCOMPARE(kind, u"failed"_s);
                QCOMPARE(event.value(u"message"_s).toString(),
                         engine_message(engine::message_keys::FILE_MISSING));
            }
        }
        QCOMPARE(endings, (QStringList{u"clip.mp4"_s, u"gone.mp4"_s, u"second.mp4"_s}));
        QCOMPARE(last_percent.value(u"clip.mp4"_s), 100.0);
    }

    // --fit makes the goal "fit": the result stays under the limit and is named after it; the
    // JSON line carries the limit, and the summary for people shows the result beside it with
    // the digits that tell on which side of it the result lies.
    void fits_under_a_size_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("made");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("json");
        // Runs both fits once for each audience, four rows in all. Sizes are decimal: 300KB is
        // 300,000 bytes, and 0.5mb is 500,000, which the file name writes as 500KB.
        for (const bool json : {true, false}) {
            const char* to = json ? "JSON" : "people";
            QTest::addRow("video, for %s", to)
                << QStringList{u"video"_s, u"--fit"_s, u"300KB"_s} << u"grain_QNf300KB.mp4"_s
                << qint64(300'000) << json;
            QTest::addRow("GIF, for %s", to) << QStringList{u"gif"_s, u"--fit=0.5mb"_s}
                                             << u"grain_QNf500KB.gif"_s << qint64(500'000) << json;
        }
    }
    void fits_under_a_size() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, made);
        QFETCH(qint64, limit);
        QFETCH(bool, json);
        QVERIFY(media::make_grain_clip(room_.path(u"grain.mp4"_s), 480, 270, 3.0));
        if (!json) {
            const CliRun run = this->run(arguments + QStringList{u"grain.mp4"_s});
            QCOMPARE(run.exit_code, 0);
            const qint64 size = QFileInfo(room_.path(made)).size();
            // A missing file has size 0 and would pass as under the limit, so the size must be
            // above zero too.
            QVERIFY(size > 0 && size <= limit);
            const engine::SizeBesideLimit shown = engine::size_beside_limit(size, limit);
            const QString line = u"grain.mp4 \u2192 "_s + made + u" \u00B7 "_s + shown.size +
                                 u" (limit "_s + shown.limit + u')';
            // filter() keeps the output lines that contain the expected text, so the result must
            // be shown exactly once, wherever it stands in the output.
            QVERIFY2(run.out.split(u'\n').filter(line).size() == 1, qPrintable(run.out));
            return;
        }
        const CliRun run = this->run(arguments + QStringList{u"--json"_s, u"grain.mp4"_s});
        QCOMPARE(run.exit_code, 0);
        const auto events = json_lines(run.out);
        QVERIFY2(events && !events->isEmpty(), qPrintable(run.out));
        const QJsonObject done = events->constLast();
        QCOMPARE(done.value(u"event"_s).toString(), u"done"_s);
        QCOMPARE(done.value(u"output"_s).toString(), made);
        QCOMPARE(done.value(u"limit_bytes"_s).toInteger(), limit);
        const qint64 size = QFileInfo(room_.path(made)).size();
        QVERIFY(size > 0 && size <= limit);
        QCOMPARE(done.value(u"output_bytes"_s).toInteger(), size);
    }

    // What the GIF page refuses before Export starts anything is refused here too, and --estimate
    // gives the run's own words.
    void gif_refusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("without_gifsicle");
        QTest::addColumn<QString>("message");
        QTest::newRow("a start past the end")
            << QStringList{u"--start"_s, u"0:05"_s} << false
            << u"The start is at or past the end of the clip (0:02)."_s;
        // The end itself is already too late: in the 2-second clip a start of 2 is refused just
        // like one of 5.
        QTest::newRow("a start at the end")
            << QStringList{u"--start"_s, u"2"_s} << false
            << u"The start is at or past the end of the clip (0:02)."_s;
        QTest::newRow("the smallest goal without gifsicle")
            << QStringList{u"--goal"_s, u"smallest"_s} << true
            << config::I18n(u"en"_s).gifsicle_note();
    }
    void gif_refusals() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, without_gifsicle);
        QFETCH(QString, message);
        clip();
        if (without_gifsicle) {
            // Points the program at a path where nothing exists, so it behaves as on a machine
            // without gifsicle even if one is installed.
            room_.use_gifsicle(room_.path(u"no-gifsicle"_s));
        }
        const QStringList before = room_.entries();
        const CliRun run = this->run(QStringList{u"gif"_s, u"clip.mp4"_s} + arguments);
        QCOMPARE(run.exit_code, 1);
        QVERIFY2(run.err.contains(u"clip.mp4 \u00B7 Failed: "_s + message), qPrintable(run.err));
        QCOMPARE(room_.entries(), before);

        // The same arguments are asked again as an estimate. The message must be identical, only
        // the words before it differ, and the folder must still be as it was before the first run.
        const CliRun estimate =
            this->run(QStringList{u"gif"_s, u"--estimate"_s, u"clip.mp4"_s} + arguments);
        QCOMPARE(estimate.exit_code, 1);
        QVERIFY2(estimate.err.contains(u"clip.mp4 \u2192 no estimate: "_s + message),
                 qPrintable(estimate.err));
        QCOMPARE(room_.entries(), before);
    }

    // A stream with no container tells no length until it has been read: no percentage is made
    // up for it, only the time the job has run.
    void a_stream_without_a_length_shows_no_percentage() {
        QVERIFY(media::make_raw_h264(room_.path(u"raw.h264"_s)));
        const CliRun run = this->run({u"video"_s, u"--json"_s, u"raw.h264"_s});
        QCOMPARE(run.exit_code, 0);
        const auto events = json_lines(run.out);
        QVERIFY2(events && !events->isEmpty(), qPrintable(run.out));
        for (const QJsonObject& event : *events) {
            if (event.value(u"event"_s).toString() == u"progress"_s) {
                QVERIFY2(!event.contains(u"percent"_s), qPrintable(run.out));
                // A missing elapsed time reads as -1 and fails, so a progress event without a
                // percentage has to say how long the job has run.
                QVERIFY(event.value(u"elapsed_seconds"_s).toInteger(-1) >= 0);
            }
        }
        QCOMPARE(events->constLast().value(u"event"_s).toString(), u"done"_s);
    }

    // A motion photo is converted, fitted and estimated as its moving clip, not its larger
    // still, whichever road the command line takes.
    void a_motion_photo_is_its_motion_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("made");
        QTest::addColumn<int>("frames");
        QTest::newRow("video") << QStringList{u"video"_s} << u"motion_QNo720p.mp4"_s << 90;
        QTest::newRow("video fitted")
            << QStringList{u"video"_s, u"--fit"_s, u"5MB"_s} << u"motion_QNf5MB.mp4"_s << 90;
        // At the page's defaults the GIF keeps half the frames of the video, 45 instead of 90.
        QTest::newRow("gif") << QStringList{u"gif"_s} << u"motion_QNo480.gif"_s << 45;
    }
    void a_motion_photo_is_its_motion() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, made);
        QFETCH(int, frames);
        QVERIFY(media::make_motion_photo(room_.path(u"motion.mp4"_s)));
        // Estimated before converting, with the same options, so that the prediction can be held
        // against the real result further down.
        const CliRun estimate =
            this->run(arguments + QStringList{u"--estimate"_s, u"--json"_s, u"motion.mp4"_s});
        QCOMPARE(estimate.exit_code, 0);
        const auto told = json_lines(estimate.out);
        QVERIFY2(told && told->size() == 1, qPrintable(estimate.out));
        const CliRun run = this->run(arguments + QStringList{u"motion.mp4"_s});
        QVERIFY2(run.exit_code == 0, qPrintable(run.err));
        const media::ProbeInfo result = media::probe(room_.path(made), true);
        // The width tells the two pictures apart: 320 is the moving clip's, and the still is
        // larger.
        QCOMPARE(result.width, 320);
        QVERIFY2(qAbs(result.frames - frames) <= 1, qPrintable(QString::number(result.frames)));
        const qint64 real = QFileInfo(room_.path(made)).size();
        const qint64 predicted = told->constFirst().value(u"estimate_bytes"_s).toInteger();
        // With a size limit the estimate is an upper bound, so the result only has to stay at or
        // below it. Otherwise it may be off by 15 percent either way: for a result of 1000 bytes,
        // anything from 850 to 1150 passes.
        if (told->constFirst().contains(u"limit_bytes"_s)) {
            QVERIFY(real <= predicted);
        } else {
            QVERIFY2(qAbs(static_cast<double>(predicted) / static_cast<double>(real) - 1.0) <= 0.15,
                     qPrintable(u"estimate %1, result %2"_s.arg(predicted).arg(real)));
        }
    }

    // --log appends the jobs' lines to what the file holds; --verbose shows them on standard
    // error; neither changes standard output.
    void the_log_goes_where_it_is_asked_to_data() {
        QTest::addColumn<bool>("to_file");
        QTest::addColumn<bool>("verbose");
        QTest::newRow("to a file") << true << false;
        QTest::newRow("to standard error") << false << true;
        QTest::newRow("both") << true << true;
    }
    void the_log_goes_where_it_is_asked_to() {
        QFETCH(bool, to_file);
        QFETCH(bool, verbose);
        clip();
        // Written in each row, also where no log is asked for. There the file must not gain any of
        // the run's lines, and where it is asked for, the old text must still stand at the top.
        QVERIFY(write_file(room_.path(u"run.log"_s), "an earlier run\n"));
        QStringList arguments{u"video"_s, u"--resolution=480p"_s, u"clip.mp4"_s,
                              u"a missing clip.mp4"_s};
        if (to_file) {
            arguments << u"--log"_s << u"run.log"_s;
        }
        if (verbose) {
            arguments << u"--verbose"_s;
        }
        const CliRun run = this->run(arguments);
        QCOMPARE(run.exit_code, 1);
        const QString log = QString::fromUtf8(contents(room_.path(u"run.log"_s)));
        const QStringList lines{
            u"[file 1/2] clip.mp4"_s,
            u"[start] Output: "_s,
            u"[done]"_s,
            u"[file 2/2] a missing clip.mp4"_s,
            u"[check failed] "_s + engine_message(engine::message_keys::FILE_MISSING),
        };
        // The run's own lines begin with when it ran and what it was asked, set apart from the
        // earlier run's; a name a shell would split is quoted.
        static const QRegularExpression heading(
            u"^an earlier run\n\n\\[run\\] \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \u00B7 "
            u"quarnel-cli --lang en video --resolution=480p clip.mp4 'a missing clip.mp4' "
            u"--log run.log"_s);
        // The pattern is tied to the start of the file, so it matches only if the earlier text was
        // kept and the new heading follows after an empty line. In the row without --log it must
        // not match.
        QCOMPARE(heading.match(log).hasMatch(), to_file);
        for (const QString& line : lines) {
            QCOMPARE(log.contains(line), to_file);
            // Comparing with the flag makes each row check the absence of the lines as well as
            // their presence.
            QCOMPARE(run.err.contains(line), verbose);
        }
        // The same closing line is expected in each row, wherever the log goes. Its sizes count
        // clip.mp4 alone, as the missing file has none.
        QVERIFY(run.out.endsWith(
            u"1 done, 1 failed: "_s +
            engine::size_change_text(QFileInfo(room_.path(u"clip.mp4"_s)).size(),
                                     QFileInfo(room_.path(u"clip_QNo480p.mp4"_s)).size()) +
            u'\n'));
    }

    // The job's "still running" lines are for someone watching: --verbose shows them, the file
    // read afterwards does without them.
    void the_log_file_leaves_out_the_heartbeat() {
        clip();
        // A stand-in that works long enough for one heartbeat, then fails.
        room_.use_ffmpeg(fake_tools::fake_ffmpeg(
            room_.path(u"tools"_s),
            u"printf 'out_time_us=500000\\nprogress=continue\\n' > \"$progress\"\n"
            u"sleep 9\nexit 1\n"_s));
        // Both outputs are asked for in a single run, so the heartbeat seen on standard error is
        // the very one that must be absent from the file.
        const CliRun run =
            this->run({u"video"_s, u"--log"_s, u"run.log"_s, u"--verbose"_s, u"clip.mp4"_s});
        QCOMPARE(run.exit_code, 1);
        QVERIFY2(run.err.contains(u"[heartbeat] still running"_s), qPrintable(run.err));
        const QString log = QString::fromUtf8(contents(room_.path(u"run.log"_s)));
        QVERIFY2(log.contains(u"[ffmpeg] exited with code 1"_s), qPrintable(log));
        QVERIFY2(!log.contains(u"[heartbeat]"_s), qPrintable(log));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCliRuns)

#include "test_cli_runs.moc"
