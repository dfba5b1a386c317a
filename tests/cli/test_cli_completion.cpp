// The bash completion offers what the program takes: each command's options as its help lists
// them, and for each option with a list the names the program accepts, in its order.

#include "cli_room.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What the completion offers for the words typed so far; the last word is the one being
// completed.
QStringList completions(const QStringList& words) {
    QProcess bash;
    bash.start(u"bash"_s, QStringList{u"-c"_s,
                                      u"source \"$1\"; shift; COMP_WORDS=(\"$@\"); "
                                      u"COMP_CWORD=$(($# - 1)); _quarnel_cli; "
                                      u"printf '%s\\n' \"${COMPREPLY[@]}\""_s,
                                      u"bash"_s, QStringLiteral(QUARNEL_BASH_COMPLETION)} +
                              words);
    bash.waitForFinished();
    return QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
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
};

QTEST_GUILESS_MAIN(TestCliCompletion)

#include "test_cli_completion.moc"
