// What the command line says before anything runs: help, the version, and one clear message
// for arguments it does not take, after which nothing has run and nothing has been made.

#include "cli_room.h"

#include "support/fake_tools.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestCliUsage : public QObject {
    Q_OBJECT

private:
    CliRoom room_;

    // An ffmpeg and ffprobe that only leave a mark, so a test can tell that neither ran.
    QString marker() const { return room_.path(u"ran"_s); }
    // Both tools get the same script: append a line to the marker, then fail. The single quotes
    // keep a room path with spaces in one piece for the shell.
    void use_marking_tools() {
        const QString mark = u"echo ran >> '%1'\nexit 1\n"_s.arg(marker());
        room_.use_ffmpeg(fake_tools::fake_ffmpeg(room_.path(u"tools"_s), mark, mark));
    }

private Q_SLOTS:
    void init() {
        // The room is entered first because the tools and the clip are both placed at paths inside
        // it.
        room_.enter();
        use_marking_tools();
        // Six bytes of text stand in for a video, which is enough where no tool may run. The file
        // is closed when it goes out of scope, so the content is on disk before a test starts the
        // program.
        QFile clip(room_.path(u"clip.mp4"_s));
        QVERIFY(clip.open(QIODevice::WriteOnly));
        clip.write("a clip");
    }
    void cleanup() { room_.leave(); }

    // The arguments leave out --lang en, which the test puts in front. Each mention is looked for
    // as a substring, so a row fixes the parts of a message that matter and leaves the rest of its
    // wording free.
    void usage_errors_run_nothing_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("mentions"); // what the message must name
        const QString clip = u"clip.mp4"_s;
        // Matched as one string, so order and separators count too: adding, removing or moving a
        // video option means changing this list, or the two rows that use it fail.
        const QString all_video_options =
            u"--resolution, --goal, --fit, --enlarge, --encoder, --format, --audio, "
            u"--keep-hdr, --keep-location, "
            u"--output-dir, --lang, --json, --log, --verbose, --estimate, --notify"_s;
        QTest::newRow("an unknown option") << QStringList{u"video"_s, u"--bogus"_s, clip}
                                           << QStringList{u"'--bogus'"_s, all_video_options};
        // --fps is a real option of gif, but after video it has to be refused like an unknown one,
        // with the options of video listed.
        QTest::newRow("an option of the other command")
            << QStringList{u"video"_s, u"--fps"_s, u"10"_s, clip}
            << QStringList{u"'--fps'"_s, all_video_options};
        QTest::newRow("a resolution the pages lack")
            << QStringList{u"video"_s, u"--resolution"_s, u"4k"_s, clip}
            << QStringList{u"--resolution"_s, u"'4k'"_s, u"480p, 720p, 1080p, original"_s};
        // The value reaches the program as one argument with a space inside. The message has to
        // show accepted spellings and say how a number without a unit is read.
        QTest::newRow("a size that is no size")
            << QStringList{u"gif"_s, u"--fit"_s, u"10 MiB"_s, clip}
            << QStringList{u"--fit"_s, u"'10 MiB'"_s, u"10MB, 800KB"_s, u"a bare number is MB"_s};
        // 50KB is well formed, so this row reaches the lower limit rather than the check on
        // spelling. It also covers the form with an equals sign.
        QTest::newRow("a size below 100 KB") << QStringList{u"video"_s, u"--fit=50KB"_s, clip}
                                             << QStringList{u"'50KB'"_s, u"100KB"_s};
        // smallest is a goal in the help of gif; video has fit in its place.
        QTest::newRow("a goal only the GIF page has")
            << QStringList{u"video"_s, u"--goal=smallest"_s, clip}
            << QStringList{u"--goal"_s, u"'smallest'"_s, u"optimal, quality, fit"_s};
        QTest::newRow("an encoder of another system")
            << QStringList{u"video"_s, u"--encoder"_s, u"nvenc_h264"_s, clip}
            << QStringList{u"--encoder"_s, u"'nvenc_h264'"_s, u"cpu_h264, cpu_h265"_s};
        QTest::newRow("a format the page lacks")
            << QStringList{u"video"_s, u"--format"_s, u"webm"_s, clip}
            << QStringList{u"--format"_s, u"same, mp4, mov, mkv, m4v, avi"_s};
        QTest::newRow("a bitrate off the list")
            << QStringList{u"video"_s, u"--audio"_s, u"100"_s, clip}
            << QStringList{u"--audio"_s, u"160, 128, 96, 64"_s};
        // No encoder is named, so the default one is in effect, and the message must name the
        // encoder to ask for.
        QTest::newRow("HDR kept by an encoder that cannot")
            << QStringList{u"video"_s, u"--keep-hdr"_s, clip}
            << QStringList{u"--keep-hdr"_s, u"--encoder cpu_h265"_s};
        // The encoder is now the one the row above asks for, which leaves the AVI container as the
        // reason to refuse.
        QTest::newRow("HDR kept in a container that cannot")
            << QStringList{u"video"_s, u"--keep-hdr"_s, u"--encoder=cpu_h265"_s, u"--format=avi"_s,
                           clip}
            << QStringList{u"--keep-hdr"_s, u"MP4, MOV or MKV"_s};
        QTest::newRow("a GIF width off the list")
            << QStringList{u"gif"_s, u"--width"_s, u"640"_s, clip}
            << QStringList{u"--width"_s, u"480, 720, 1080"_s};
        QTest::newRow("colours off the list") << QStringList{u"gif"_s, u"--colors"_s, u"64"_s, clip}
                                              << QStringList{u"--colors"_s, u"128, 256"_s};
        // 60 is a proper number but lies above the range of 5 to 30, and the message has to give
        // both ends.
        QTest::newRow("a frame rate out of range")
            << QStringList{u"gif"_s, u"--fps"_s, u"60"_s, clip}
            << QStringList{u"--fps"_s, u"'60'"_s, u"5"_s, u"30"_s};
        QTest::newRow("a frame rate that is no number")
            << QStringList{u"gif"_s, u"--fps=fast"_s, clip} << QStringList{u"--fps"_s, u"'fast'"_s};
        // The shape is that of minutes and seconds, but 75 seconds is more than the 59 that can
        // follow a colon.
        QTest::newRow("a start that is no time")
            << QStringList{u"gif"_s, u"--start"_s, u"1:75"_s, clip}
            << QStringList{u"--start"_s, u"'1:75'"_s, u"90, 2.5, 1:30, 0:01:30"_s};
        // The equals sign ties -2 to --length, so its dash cannot be read as the start of another
        // option. The option also follows the file here, an order the program has to accept.
        QTest::newRow("a length below zero") << QStringList{u"gif"_s, clip, u"--length=-2"_s}
                                             << QStringList{u"--length"_s, u"'-2'"_s, u"m:ss"_s};
        // The option comes last, so no word is left to be its value.
        QTest::newRow("a missing value")
            << QStringList{u"video"_s, clip, u"--resolution"_s} << QStringList{u"'--resolution'"_s};
        // --json must not be swallowed as the resolution: the complaint is about a missing value,
        // not about a resolution called '--json'.
        QTest::newRow("an option where a value should be")
            << QStringList{u"video"_s, u"--resolution"_s, u"--json"_s, clip}
            << QStringList{u"'--resolution'"_s, u"needs a value"_s};
        // The leading dash makes the name look like a bundle of short options, v first. The
        // message has to offer the form with a bare --, after which words are files whatever they
        // begin with.
        QTest::newRow("a file named like short options")
            << QStringList{u"gif"_s, u"-vid.mp4"_s}
            << QStringList{u"'-vid.mp4'"_s, u"quarnel-cli gif -- -vid.mp4"_s};
        QTest::newRow("a short option that is not the program's")
            << QStringList{u"video"_s, u"-x"_s, clip} << QStringList{u"'-x'"_s, u"-h and -v"_s};
        // The word contains an h, and -h asks for help. It still has to be refused as a whole with
        // exit code 2, not answered with the help.
        QTest::newRow("help in a word of short options")
            << QStringList{u"video"_s, u"-dash.mp4"_s} << QStringList{u"'-dash.mp4'"_s};
        QTest::newRow("an unknown option, with its dashes")
            << QStringList{u"video"_s, u"--frobnicate"_s, clip}
            << QStringList{u"Unknown option '--frobnicate'."_s, u"video takes: --resolution"_s};
        // With --lang en put in front, that option is all the program gets, so the message has to
        // name both commands to choose from.
        QTest::newRow("no command") << QStringList{} << QStringList{u"video"_s, u"gif"_s};
        QTest::newRow("an unknown option and no command")
            << QStringList{u"--bogus"_s}
            << QStringList{u"Unknown option '--bogus'."_s, u"video"_s, u"gif"_s};
        QTest::newRow("an unknown command")
            << QStringList{u"resize"_s, clip} << QStringList{u"'resize'"_s, u"video"_s, u"gif"_s};
        // The option is valid for gif; only the file is missing, and the message points to the
        // help of that command.
        QTest::newRow("no file") << QStringList{u"gif"_s, u"--fps"_s, u"10"_s}
                                 << QStringList{u"quarnel-cli gif --help"_s};
        // The folder must be refused, not created: the test compares the entries of the room
        // before and after.
        QTest::newRow("an output folder that is not there")
            << QStringList{u"video"_s, u"--output-dir"_s, u"nowhere"_s, clip}
            << QStringList{u"--output-dir"_s, u"'nowhere'"_s};
        // The clip is given twice, first as the value of --output-dir and then as the input. The
        // path exists, so a check for mere existence would let it through.
        QTest::newRow("an output folder that is a file")
            << QStringList{u"video"_s, u"--output-dir"_s, clip, clip}
            << QStringList{u"--output-dir"_s, u"'clip.mp4'"_s};
        // The parent folder does not exist, so the log cannot be opened, and that has to come out
        // before any work starts.
        QTest::newRow("a log that cannot be written")
            << QStringList{u"video"_s, u"--log"_s, u"nowhere/run.log"_s, clip}
            << QStringList{u"--log"_s, u"'nowhere/run.log'"_s};
    }
    void usage_errors_run_nothing() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, mentions);
        // Taken after init, so the clip and the tools are already in the list and only what the
        // run itself adds or removes can make a difference.
        const QStringList before = room_.entries();
        // --lang en fixes the language of the message, since the mentions are English. It stands
        // before the command, so that position is covered by every row.
        const CliRun run = room_.run(QStringList{u"--lang"_s, u"en"_s} + arguments);
        // Checked first because the exit code of a run that did not finish means nothing.
        QVERIFY(run.finished);
        QCOMPARE(run.exit_code, 2);
        // The complaint belongs on the error stream; standard output stays empty for whoever reads
        // results from it.
        QVERIFY2(run.out.isEmpty(), qPrintable(run.out));
        // One message, on one line.
        QVERIFY2(run.err.endsWith(u'\n') && run.err.count(u'\n') == 1, qPrintable(run.err));
        for (const QString& mention : mentions) {
            QVERIFY2(run.err.contains(mention), qPrintable(run.err + u" lacks "_s + mention));
        }
        QVERIFY2(!QFile::exists(marker()), "a tool ran");
        QCOMPARE(room_.entries(), before);
        QCOMPARE(room_.temp_files(), QStringList());
    }

    // A language the program does not speak is refused in the stored one.
    void an_unknown_language_is_refused_in_the_stored_one_data() {
        // These messages are compared whole, final newline included, unlike the mentions above.
        // The Korean one writes the particle in both forms, 은(는), because the right one depends on
        // the final sound of the quoted value.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("English") << u"en"_s
                                 << u"--lang: 'fr' is not accepted. Use one of: ko, en\n"_s;
        QTest::newRow("Korean") << u"ko"_s
                                << u"--lang: 'fr'은(는) 쓸 수 없습니다. 다음 중 하나를 적어 "
                                   u"주세요: ko, en\n"_s;
    }
    void an_unknown_language_is_refused_in_the_stored_one() {
        QFETCH(QString, stored);
        QFETCH(QString, message);
        // No locale is set here, because a locale would take precedence over the stored language.
        // The bad argument is --lang itself, so it cannot choose the language of its own refusal.
        room_.store_language(stored);
        const CliRun run = room_.run({u"video"_s, u"--lang"_s, u"fr"_s, u"clip.mp4"_s});
        QCOMPARE(run.exit_code, 2);
        QCOMPARE(run.err, message);
        QVERIFY(!QFile::exists(marker()));
    }

    // Messages come in the language asked for; else in the one the terminal's locale names
    // (LC_ALL, then LC_MESSAGES, then LANG: Korean for "ko…", English for anything else);
    // else in the window's stored one.
    void messages_speak_the_chosen_language_data() {
        QTest::addColumn<QString>("stored"); // empty: no settings file
        QTest::addColumn<QStringList>("locale");
        QTest::addColumn<QStringList>("lang");
        QTest::addColumn<QString>("message");
        // One refused argument, --audio 1, serves all rows, so the two expected texts differ in
        // language only.
        const QString english = u"--audio: '1' is not accepted. Use one of: 160, 128, 96, 64\n"_s;
        const QString korean = u"--audio: '1'은(는) 쓸 수 없습니다. 다음 중 하나를 적어 주세요: "
                               u"160, 128, 96, 64\n"_s;
        // A named QStringList, because the type streamed into a row has to match that of its
        // column.
        const QStringList none;
        // With nothing to go by, the program speaks Korean. This is what gives the rows without a
        // stored language their meaning.
        QTest::newRow("nothing stored, no locale") << QString() << none << none << korean;
        QTest::newRow("English stored, no locale") << u"en"_s << none << none << english;
        QTest::newRow("Korean asked for")
            << u"en"_s << none << QStringList{u"--lang"_s, u"ko"_s} << korean;
        // The stored language and the locale are both Korean, so English can come from --lang
        // alone.
        QTest::newRow("English asked for") << u"ko"_s << QStringList{u"LANG=ko_KR.UTF-8"_s}
                                           << QStringList{u"--lang=en"_s} << english;
        QTest::newRow("an English LANG over the stored Korean")
            << u"ko"_s << QStringList{u"LANG=en_US.UTF-8"_s} << none << english;
        // Without a stored language the fallback would be Korean, so an English message shows that
        // the locale was read.
        QTest::newRow("C.UTF-8 is English")
            << QString() << QStringList{u"LANG=C.UTF-8"_s} << none << english;
        QTest::newRow("POSIX is English")
            << u"ko"_s << QStringList{u"LC_ALL=POSIX"_s} << none << english;
        QTest::newRow("a Korean LANG over the stored English")
            << u"en"_s << QStringList{u"LANG=ko_KR.UTF-8"_s} << none << korean;
        QTest::newRow("LC_MESSAGES before LANG")
            << u"en"_s << QStringList{u"LC_MESSAGES=ko_KR.UTF-8"_s, u"LANG=en_US.UTF-8"_s} << none
            << korean;
        // Everything below LC_ALL says Korean, so English proves that LC_ALL is asked first.
        QTest::newRow("LC_ALL before both")
            << u"ko"_s
            << QStringList{u"LC_ALL=en_GB.UTF-8"_s, u"LC_MESSAGES=ko_KR.UTF-8"_s,
                           u"LANG=ko_KR.UTF-8"_s}
            << none << english;
        // Taken as set, the empty value would not begin with ko and would give English. Skipping
        // it leads on to LANG and so to Korean, against the stored English.
        QTest::newRow("an empty LC_ALL counts as unset")
            << u"en"_s << QStringList{u"LC_ALL="_s, u"LANG=ko_KR.UTF-8"_s} << none << korean;
    }
    void messages_speak_the_chosen_language() {
        QFETCH(QString, stored);
        QFETCH(QStringList, locale);
        QFETCH(QStringList, lang);
        QFETCH(QString, message);
        if (!stored.isEmpty()) {
            room_.store_language(stored);
        }
        room_.use_locale(locale);
        // The language option goes last, after the file, so its position must not matter even when
        // an earlier argument is the one refused.
        const CliRun run =
            room_.run(QStringList{u"video"_s, u"--audio"_s, u"1"_s, u"clip.mp4"_s} + lang);
        QCOMPARE(run.exit_code, 2);
        QCOMPARE(run.err, message);
    }

    // Help and the version need no display: the room's environment has none.
    void help_and_version_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("mentions");
        QTest::newRow("the program's help")
            << QStringList{u"--help"_s}
            << QStringList{u"video"_s, u"gif"_s, u"--version"_s, u"quarnel-cli <command> --help"_s};
        // --json belongs to the commands and none is given, yet the request for help wins: exit
        // code 0 and no complaint.
        QTest::newRow("help without a command's options")
            << QStringList{u"-h"_s, u"--json"_s} << QStringList{u"video"_s, u"gif"_s};
        QTest::newRow("the video command's help")
            << QStringList{u"video"_s, u"--help"_s}
            << QStringList{u"--resolution"_s, u"480p, 720p, 1080p, original"_s,
                           u"--encoder"_s,    u"cpu_h264, cpu_h265"_s,
                           u"--format"_s,     u"--audio"_s,
                           u"--output-dir"_s, u"--json"_s,
                           u"--log"_s,        u"FILE..."_s};
        // The file comes before -h, and the help is still printed without touching the clip.
        QTest::newRow("the GIF command's help") << QStringList{u"gif"_s, u"clip.mp4"_s, u"-h"_s}
                                                << QStringList{u"--width"_s,
                                                               u"--fps"_s,
                                                               u"5 to 30 (default: 15)"_s,
                                                               u"--colors"_s,
                                                               u"optimal, quality, smallest"_s,
                                                               u"--start"_s,
                                                               u"--length"_s};
        // The version macro is a string literal that the compiler joins with its neighbours, so
        // the expected line follows the version of the build.
        QTest::newRow("the version") << QStringList{u"--version"_s}
                                     << QStringList{u"quarnel-cli " QUARNEL_APP_VERSION "\n"_s};
    }
    void help_and_version() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, mentions);
        const CliRun run = room_.run(QStringList{u"--lang"_s, u"en"_s} + arguments);
        QCOMPARE(run.exit_code, 0);
        // Help that was asked for is a result, so it goes to standard output and the error stream
        // stays empty.
        QCOMPARE(run.err, QString());
        for (const QString& mention : mentions) {
            QVERIFY2(run.out.contains(mention), qPrintable(run.out + u" lacks "_s + mention));
        }
        QVERIFY(!QFile::exists(marker()));
    }

    // Printing the help or the version leaves no trace: not even an empty settings folder,
    // though the stored language is looked for.
    void printing_writes_nothing_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("--help") << QStringList{u"--help"_s};
        QTest::newRow("--version") << QStringList{u"--version"_s};
        QTest::newRow("a command's help") << QStringList{u"gif"_s, u"--help"_s};
    }
    void printing_writes_nothing() {
        QFETCH(QStringList, arguments);
        // No --lang is passed, so the program has to look for a stored language, the step that
        // might create a folder.
        const CliRun run = room_.run(arguments);
        QCOMPARE(run.exit_code, 0);
        QVERIFY(!run.out.isEmpty());
        // Hidden entries are included because settings folders often begin with a dot and would
        // otherwise go unnoticed. The entries . and .. are left out, since they would keep the
        // list from ever being empty.
        QCOMPARE(QDir(room_.path(u"home"_s))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    // The help speaks the run's language to its last word (the usage line's placeholders and
    // the options' values too) and wraps where a terminal of 80 columns would, a Hangul
    // syllable taking two of them.
    void help_speaks_one_language_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("usage");
        QTest::addColumn<QStringList>("other_language");
        // Words that must not turn up in the Korean help; the list below does the same for the
        // English help. The search is case-sensitive, so FILE and Usage match only as written.
        const QStringList english{u"FILE"_s,  u"<command>"_s, u"command"_s,  u"[options]"_s,
                                  u"Usage"_s, u"<size>"_s,    u"<folder>"_s, u"<time>"_s};
        const QStringList korean{u"사용법"_s, u"옵션"_s, u"파일"_s};
        QTest::newRow("Korean, the program's")
            << u"ko"_s << QStringList{u"--help"_s} << u"사용법: quarnel-cli [<옵션>] <명령>"_s
            << english;
        QTest::newRow("Korean, video")
            << u"ko"_s << QStringList{u"video"_s, u"--help"_s}
            << u"사용법: quarnel-cli video [<옵션>] <파일>..."_s << english;
        QTest::newRow("Korean, GIF") << u"ko"_s << QStringList{u"gif"_s, u"-h"_s}
                                     << u"사용법: quarnel-cli gif [<옵션>] <파일>..."_s << english;
        QTest::newRow("English, the program's")
            << u"en"_s << QStringList{u"--help"_s} << u"Usage: quarnel-cli [options] <command>"_s
            << korean;
        QTest::newRow("English, video")
            << u"en"_s << QStringList{u"video"_s, u"--help"_s}
            << u"Usage: quarnel-cli video [options] FILE..."_s << korean;
        QTest::newRow("English, GIF") << u"en"_s << QStringList{u"gif"_s, u"--help"_s}
                                      << u"Usage: quarnel-cli gif [options] FILE..."_s << korean;
    }
    void help_speaks_one_language() {
        QFETCH(QString, lang);
        QFETCH(QStringList, arguments);
        QFETCH(QString, usage);
        QFETCH(QStringList, other_language);
        // The language is chosen through the locale rather than --lang, so the arguments in the
        // table are exactly what the program gets.
        room_.use_locale({u"LANG="_s + (lang == u"ko"_s ? u"ko_KR.UTF-8"_s : u"en_US.UTF-8"_s)});
        const CliRun run = room_.run(arguments);
        QCOMPARE(run.exit_code, 0);
        const QStringList lines = run.out.split(u'\n');
        // The usage line is compared whole, which fixes the order and the brackets of its
        // placeholders.
        QCOMPARE(lines.first(), usage);
        for (const QString& word : other_language) {
            QVERIFY2(!run.out.contains(word), qPrintable(word + u" in:\n"_s + run.out));
        }
        for (const QString& line : lines) {
            // Width is counted in terminal columns, not characters: "사용법: " has five characters
            // but takes 3 × 2 + 2 = 8 columns. A line of 40 syllables comes to exactly 80 and
            // still passes.
            int columns = 0;
            for (const QChar c : line) {
                // Hangul syllables, then the two blocks of single letters. They all fit in one
                // UTF-16 unit, so going through the line by QChar is enough.
                const bool hangul = (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3) ||
                                    (c.unicode() >= 0x1100 && c.unicode() <= 0x11FF) ||
                                    (c.unicode() >= 0x3130 && c.unicode() <= 0x318F);
                columns += hangul ? 2 : 1;
            }
            QVERIFY2(columns <= 80, qPrintable(line));
        }
    }

    // QCommandLineParser's --help-all promises Qt's options, which a program without a window
    // does not have: it is not listed, and gives the same help as --help.
    void help_all_is_plain_help_data() {
        QTest::addColumn<QStringList>("command");
        // An empty list means no command, so the help of the program itself is compared.
        QTest::newRow("the program") << QStringList{};
        QTest::newRow("video") << QStringList{u"video"_s};
        QTest::newRow("gif") << QStringList{u"gif"_s};
    }
    void help_all_is_plain_help() {
        QFETCH(QStringList, command);
        const CliRun help =
            room_.run(QStringList{u"--lang=en"_s} + command + QStringList{u"--help"_s});
        const CliRun help_all =
            room_.run(QStringList{u"--lang=en"_s} + command + QStringList{u"--help-all"_s});
        QCOMPARE(help_all.exit_code, 0);
        QCOMPARE(help_all.err, QString());
        QCOMPARE(help_all.out, help.out);
        // Both outputs are equal by now, so looking through one of them covers the other.
        QVERIFY(!help.out.contains(u"help-all"_s));
        QVERIFY(!help.out.contains(u"Qt"_s));
    }

    // The help tells the language a run takes without --lang: the locale's over the stored one.
    void the_help_tells_the_language_in_effect() {
        // The stored language and the locale disagree on purpose: "now en" can only come from the
        // locale.
        room_.store_language(u"ko"_s);
        room_.use_locale({u"LANG=en_US.UTF-8"_s});
        const CliRun run = room_.run({u"video"_s, u"--help"_s});
        // simplified turns line breaks and padding into single spaces, so the sentence is found
        // wherever the help wraps it.
        QVERIFY2(run.out.simplified().contains(u"(default: the terminal's locale, else the "
                                               u"window's language; now en)"_s),
                 qPrintable(run.out));
    }

    void the_gif_commands_help_lacks_the_video_options() {
        const CliRun run = room_.run({u"--lang"_s, u"en"_s, u"gif"_s, u"--help"_s});
        // These options appear in the help of video, so finding one here would mean that the two
        // commands share a list they should not.
        for (const QString& option : {u"--resolution"_s, u"--encoder"_s, u"--audio"_s}) {
            QVERIFY2(!run.out.contains(option), qPrintable(option));
        }
    }
};

// The main function made here uses a QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestCliUsage)

#include "test_cli_usage.moc"
