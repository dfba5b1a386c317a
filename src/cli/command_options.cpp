/*
 * Builds the command line's options and loads them into a parser. The small makers turn a name and
 * a catalogue text into an option, and SharedOptions uses them for what every command accepts. A
 * command's parser gets that command's options plus the shared ones, while the program's parser
 * gets the merged list from every_option(). Both start with the same help and version options.
 */
#include "cli/command_options.h"

#include "cli/command_kind.h"
#include "cli/environment_language.h"
#include "config/settings.h"

using namespace Qt::StringLiterals;

namespace quarnel::cli {

namespace {

using config::I18n;

// Help and the version, and --help-all, which the help does not list.
void add_help_and_version(QCommandLineParser& parser, const I18n& i18n) {
    parser.addOption(help_option(i18n));
    parser.addOption(version_option(i18n));
    QCommandLineOption help_all(u"help-all"_s, i18n.t(u"cli_opt_help"_s));
    help_all.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(help_all);
}

} // namespace

QCommandLineOption choice_option(const I18n& tr, const QString& name, const QString& value_name,
                                 const char* description_key, const OptionNames& names,
                                 const QString& default_id) {
    // The catalogue text is expected to carry the placeholders "choices" and "default", filled
    // here with the names as the user sees them.
    return QCommandLineOption(
        name,
        tr.text(QLatin1String(description_key),
                {{u"choices"_s, names.shown_list()}, {u"default"_s, names.shown_for(default_id)}}),
        value_name);
}

QCommandLineOption flag_option(const I18n& tr, const QString& name, const char* description_key) {
    return QCommandLineOption(name, tr.t(QLatin1String(description_key)));
}

QCommandLineOption value_option(const QString& name, const QString& value_name,
                                const QString& description) {
    return QCommandLineOption(name, description, value_name);
}

// The members are initialised in the order they are declared, so languages has to stay ahead of
// lang, whose description lists its names. The default shown for lang is the environment's
// language, or the stored setting when the environment names none.
SharedOptions::SharedOptions(const I18n& tr)
    : languages(language_names()),
      output_dir(value_option(u"output-dir"_s, u"folder"_s, tr.t(u"cli_opt_output_dir"_s))),
      lang(choice_option(tr, u"lang"_s, u"ko|en"_s, "cli_opt_lang", languages,
                         environment_language().value_or(config::get_language()))),
      json(flag_option(tr, u"json"_s, "cli_opt_json")),
      log(value_option(u"log"_s, u"file"_s, tr.t(u"cli_opt_log"_s))),
      verbose(flag_option(tr, u"verbose"_s, "cli_opt_verbose")),
      estimate(flag_option(tr, u"estimate"_s, "cli_opt_estimate")),
      notify(flag_option(tr, u"notify"_s, "cli_opt_notify")) {}

QList<QCommandLineOption> SharedOptions::all() const {
    return {output_dir, lang, json, log, verbose, estimate, notify};
}

QString typed_name(const QCommandLineOption& option) {
    return u"--"_s + option.names().constFirst();
}

QCommandLineOption help_option(const I18n& i18n) {
    return QCommandLineOption(QStringList{u"h"_s, u"help"_s}, i18n.t(u"cli_opt_help"_s));
}

QCommandLineOption version_option(const I18n& i18n) {
    return QCommandLineOption(QStringList{u"v"_s, u"version"_s}, i18n.t(u"cli_opt_version"_s));
}

QList<QCommandLineOption> every_option(const SharedOptions& shared, const I18n& i18n) {
    // Kinds share some names (--goal, --fit, --enlarge); one of each is enough here.
    QList<QCommandLineOption> every = shared.all();
    // Holds every spelling taken so far, while a new option is tested by its first name only. The
    // shared options go in first, then each kind's in list order, so when two kinds offer --goal,
    // the first kind's option and description are kept.
    QStringList names;
    for (const QCommandLineOption& option : every) {
        names << option.names();
    }
    for (const CommandKind* kind : command_kinds()) {
        for (const QCommandLineOption& option : kind->options(i18n)) {
            if (!names.contains(option.names().constFirst())) {
                names << option.names();
                every.append(option);
            }
        }
    }
    return every;
}

// The kind's options are added before the shared ones, which is also their order in the help. A
// kind must not reuse a shared name or one of help's and version's, because QCommandLineParser
// refuses an option whose name is already taken.
void set_up_command_parser(QCommandLineParser& parser, const CommandKind& kind,
                           const SharedOptions& shared, const I18n& i18n) {
    add_help_and_version(parser, i18n);
    parser.addOptions(kind.options(i18n));
    parser.addOptions(shared.all());
}

void set_up_program_parser(QCommandLineParser& parser, const SharedOptions& shared,
                           const I18n& i18n) {
    add_help_and_version(parser, i18n);
    parser.addOptions(every_option(shared, i18n));
}

} // namespace quarnel::cli
