#pragma once

#include "cli/option_names.h"
#include "config/i18n.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>

// The options every command shares, described in the catalogue's language, the makings of a
// kind's own, and the parsers built from them.

namespace quarnel::cli {

class CommandKind;

struct SharedOptions {
    explicit SharedOptions(const config::I18n& i18n);

    OptionNames languages;
    QCommandLineOption output_dir, lang, json, log, verbose, estimate, notify;

    QList<QCommandLineOption> all() const;
};

// "--resolution": an option as the user types it.
QString typed_name(const QCommandLineOption& option);

// An option that takes one of the names, described by a catalogue text that lists them and
// names the default.
QCommandLineOption choice_option(const config::I18n& tr, const QString& name,
                                 const QString& value_name, const char* description_key,
                                 const OptionNames& names, const QString& default_id);
QCommandLineOption flag_option(const config::I18n& tr, const QString& name,
                               const char* description_key);
QCommandLineOption value_option(const QString& name, const QString& value_name,
                                const QString& description);

// -h, --help and -v, --version, described in the catalogue's language. QCommandLineParser's
// own would add --help-all, which promises Qt's options; a program without a window has none
// worth showing, so it is kept only as a quiet synonym of --help.
QCommandLineOption help_option(const config::I18n& i18n);
QCommandLineOption version_option(const config::I18n& i18n);

// Every kind's options and the shared ones, each name once: what the first look reads and what
// is told apart from a file.
QList<QCommandLineOption> every_option(const SharedOptions& shared, const config::I18n& i18n);

// The parser of one command: help, version, the kind's options and the shared ones; the
// command word and the files are its positional arguments.
void set_up_command_parser(QCommandLineParser& parser, const CommandKind& kind,
                           const SharedOptions& shared, const config::I18n& i18n);
// The parser of the first look: every option of every command, so that whatever comes before
// the command word is read as it will be read then.
void set_up_program_parser(QCommandLineParser& parser, const SharedOptions& shared,
                           const config::I18n& i18n);

} // namespace quarnel::cli
