// The bash completion offers what the program takes: each command's options as its help lists
// them, and for each option with a list the names the program accepts, in its order.

#include "cli_room.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What the completion offers for the words typed so far; the last word is the one being
// completed. Files are looked for in `folder`.
QStringList completions(const QStringList& words, const QString& folder = QString()) {
    QProcess bash;
    bash.setWorkingDirectory(folder);
    bash.start(u"bash"_s, QStringList{u"-c"_s,
                                      u"source \"$1\"; shift; COMP_WORDS=(\"$@\"); "
                                      u"COMP_CWORD=$(($# - 1)); _quarnel_cli; "
                                      u"printf '%s\\n' \"${COMPREPLY[@]}\""_s,
                                      u"bash"_s, QStringLiteral(QUARNEL_BASH_COMPLETION)} +
                              words);
    bash.waitForFinished();
    return QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The command line as it reads after Tab, for each thing the completion offers: bash splits the
// line into words at spaces and at "=" (its COMP_WORDBREAKS), and puts what is offered in place
// of the text after the last of them.
QStringList completed_lines(const QString& line, const QString& folder) {
    QStringList words;
    for (const QString& word : line.split(u' ')) {
        const qsizetype equals = word.startsWith(u"--"_s) ? word.indexOf(u'=') : -1;
        if (equals < 0) {
            words.append(word);
            continue;
        }
        words << word.left(equals) << u"="_s;
        if (equals + 1 < word.size()) {
            words.append(word.mid(equals + 1));
        }
    }
    const qsizetype typed =
        line.size() - std::max(line.lastIndexOf(u' '), line.lastIndexOf(u'=')) - 1;
    QStringList lines;
    for (const QString& offered : completions(words, folder)) {
        lines.append(line.left(line.size() - typed) + offered);
    }
    return lines;
}

} // namespace

class TestCliCompletion : public QObject {
    Q_OBJECT

private:
    CliRoom room_;

private Q_SLOTS:
    void init() {
        room_.enter();
        // A refused --lang is told in the stored language.
        room_.store_language(u"en"_s);
    }
    void cleanup() { room_.leave(); }

    void commands_first() {
        QCOMPARE(completions({u"quarnel-cli"_s, QString()}),
                 (QStringList{u"video"_s, u"gif"_s, u"--help"_s, u"--version"_s}));
    }

    void each_commands_options_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("video") << u"video"_s;
        QTest::newRow("gif") << u"gif"_s;
    }
    void each_commands_options() {
        QFETCH(QString, command);
        const CliRun help = room_.run({command, u"--help"_s});
        QStringList listed;
        static const QRegularExpression option(u"^\\s+(?:-\\S, )?(--[a-z-]+)"_s,
                                               QRegularExpression::MultilineOption);
        for (auto match = option.globalMatch(help.out); match.hasNext();) {
            listed.append(match.next().captured(1));
        }
        QStringList offered = completions({u"quarnel-cli"_s, command, u"--"_s});
        listed.sort();
        offered.sort();
        QCOMPARE(offered, listed);
    }

    void each_options_values_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("option");
        QTest::newRow("resolution") << u"video"_s << u"--resolution"_s;
        QTest::newRow("video goal") << u"video"_s << u"--goal"_s;
        QTest::newRow("encoder") << u"video"_s << u"--encoder"_s;
        QTest::newRow("format") << u"video"_s << u"--format"_s;
        QTest::newRow("audio") << u"video"_s << u"--audio"_s;
        QTest::newRow("width") << u"gif"_s << u"--width"_s;
        QTest::newRow("colors") << u"gif"_s << u"--colors"_s;
        QTest::newRow("GIF goal") << u"gif"_s << u"--goal"_s;
        QTest::newRow("language") << u"gif"_s << u"--lang"_s;
    }
    void each_options_values() {
        QFETCH(QString, command);
        QFETCH(QString, option);
        // The program names what it accepts when it refuses a value.
        const CliRun refused = room_.run({command, option + u"=?"_s, u"clip.mp4"_s});
        static const QRegularExpression accepted(u"Use one of: (.*)\\n$"_s);
        const QRegularExpressionMatch match = accepted.match(refused.err);
        QVERIFY2(match.hasMatch(), qPrintable(refused.err));
        QCOMPARE(completions({u"quarnel-cli"_s, command, option, QString()}),
                 match.captured(1).split(u", "_s));
    }

    // Values complete after "--option=" as after "--option "; after "--" only files are
    // offered, whatever they look like.
    void what_a_line_completes_to_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("completed");
        QTest::newRow("a value after =") << u"quarnel-cli video --resolution=7"_s
                                         << QStringList{u"quarnel-cli video --resolution=720p"_s};
        QTest::newRow("every value after =")
            << u"quarnel-cli gif --colors="_s
            << QStringList{u"quarnel-cli gif --colors=128"_s, u"quarnel-cli gif --colors=256"_s};
        QTest::newRow("the GIF page's goals after =")
            << u"quarnel-cli gif --goal=sm"_s << QStringList{u"quarnel-cli gif --goal=smallest"_s};
        QTest::newRow("the video page's goals after =")
            << u"quarnel-cli video --goal=sm"_s << QStringList{};
        QTest::newRow("a language after =, before the command")
            << u"quarnel-cli --lang=e"_s << QStringList{u"quarnel-cli --lang=en"_s};
        QTest::newRow("a folder after =") << u"quarnel-cli video --output-dir=o"_s
                                          << QStringList{u"quarnel-cli video --output-dir=out"_s};
        QTest::newRow("a value after a space")
            << u"quarnel-cli video --format m"_s
            << QStringList{u"quarnel-cli video --format mp4"_s, u"quarnel-cli video --format mov"_s,
                           u"quarnel-cli video --format mkv"_s,
                           u"quarnel-cli video --format m4v"_s};
        QTest::newRow("options before --")
            << u"quarnel-cli video --enl"_s << QStringList{u"quarnel-cli video --enlarge"_s};
        QTest::newRow("files only after --")
            << u"quarnel-cli video -- --"_s << QStringList{u"quarnel-cli video -- --odd.mp4"_s};
        QTest::newRow("no values after --")
            << u"quarnel-cli video -- --resolution o"_s
            << QStringList{u"quarnel-cli video -- --resolution out"_s,
                           u"quarnel-cli video -- --resolution odd.mp4"_s};
    }
    // Where "=" does not split words (a COMP_WORDBREAKS without it), the whole word is
    // completed and keeps its option.
    void a_whole_option_word_keeps_its_option() {
        QCOMPARE(completions({u"quarnel-cli"_s, u"video"_s, u"--resolution=7"_s}),
                 QStringList{u"--resolution=720p"_s});
    }

    void what_a_line_completes_to() {
        QFETCH(QString, line);
        QFETCH(QStringList, completed);
        QDir(room_.folder()).mkdir(u"out"_s);
        for (const QString& name : {u"--odd.mp4"_s, u"odd.mp4"_s}) {
            QFile file(room_.path(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QStringList offered = completed_lines(line, room_.folder());
        offered.sort();
        completed.sort();
        QCOMPARE(offered, completed);
    }
};

QTEST_GUILESS_MAIN(TestCliCompletion)

#include "test_cli_completion.moc"
