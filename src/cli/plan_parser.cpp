#include "cli/plan_parser.h"

#include "cli/command_kind.h"
#include "cli/command_options.h"
#include "cli/environment_language.h"
#include "cli/exit_codes.h"
#include "cli/help_text.h"
#include "cli/option_reader.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <optional>

using namespace Qt::StringLiterals;

namespace quarnel::cli {

namespace {

using config::I18n;

// What the first look at the arguments finds: the command word (the first argument that is no
// option), and whether help or the version is asked for.
struct FirstLook {
    QString command;
    bool help = false;
    bool version = false;
    QString error; // the parser's, e.g. for an option no command has
    std::optional<QString> lang;
};

// The parser's complaint, with an unknown option as it was typed, with its dashes; the
// parser's own words drop them.
QString parse_error(const QCommandLineParser& parser, const I18n& i18n) {
    const QStringList unknown = parser.unknownOptionNames();
    if (unknown.isEmpty()) {
        return parser.errorText();
    }
    return i18n.text(
        u"cli_unknown_option"_s,
        {{u"option"_s, (unknown.first().size() > 1 ? u"--"_s : u"-"_s) + unknown.first()}});
}

FirstLook first_look(const QStringList& arguments, const SharedOptions& options, const I18n& i18n) {
    QCommandLineParser parser;
    set_up_program_parser(parser, options, i18n);
    FirstLook look;
    if (!parser.parse(arguments)) {
        look.error = parse_error(parser, i18n);
    }
    look.command = parser.positionalArguments().value(0);
    look.help = parser.isSet(u"help"_s) || parser.isSet(u"help-all"_s);
    look.version = parser.isSet(u"version"_s);
    if (parser.isSet(options.lang)) {
        look.lang = parser.value(options.lang);
    }
    return look;
}

// "video, gif": the commands this program is built with.
QString command_words() {
    QStringList words;
    for (const CommandKind* kind : command_kinds()) {
        words << kind->word();
    }
    return words.join(u", "_s);
}

EarlyExit usage_error(const QString& message) {
    return {EXIT_USAGE, {}, message + u'\n'};
}

// After the parser's own error: for an option the command does not have, the ones it has;
// otherwise where the help is.
QString parse_error_hint(const QCommandLineParser& parser, const CommandKind& kind,
                         const SharedOptions& options, const QString& word, const I18n& i18n) {
    if (parser.unknownOptionNames().isEmpty()) {
        return i18n.text(u"cli_see_help"_s, {{u"command"_s, word}});
    }
    QStringList names;
    for (const QCommandLineOption& option : kind.options(i18n) + options.all()) {
        names.append(typed_name(option));
    }
    return i18n.text(u"cli_known_options"_s,
                     {{u"command"_s, word}, {u"options"_s, names.join(u", "_s)}});
}

std::variant<Plan, EarlyExit> read_command(const QStringList& arguments, const CommandKind& kind,
                                           const SharedOptions& options, const I18n& i18n) {
    QCommandLineParser parser;
    set_up_command_parser(parser, kind, options, i18n);
    const QString word = kind.word();
    if (!parser.parse(arguments)) {
        return usage_error(parse_error(parser, i18n) + u' ' +
                           parse_error_hint(parser, kind, options, word, i18n));
    }
    Plan plan;
    plan.kind = &kind;
    plan.lang = i18n.lang();
    plan.files = parser.positionalArguments().mid(1);
    plan.json = parser.isSet(options.json);
    plan.estimate = parser.isSet(options.estimate);
    plan.verbose = parser.isSet(options.verbose);
    plan.notify = parser.isSet(options.notify);

    const CommandKind::Reading recipe = kind.recipe(parser, i18n);
    if (const auto* error = std::get_if<QString>(&recipe)) {
        return usage_error(*error);
    }
    plan.recipe = std::get<std::shared_ptr<queue::Recipe>>(recipe);
    OptionReader reader(parser, i18n);
    reader.folder(options.output_dir, plan.output_dir);
    reader.text(options.log, plan.log_path);
    if (reader.error()) {
        return usage_error(*reader.error());
    }
    if (plan.files.isEmpty()) {
        return usage_error(i18n.text(u"cli_no_files"_s, {{u"command"_s, word}}));
    }
    plan.recipe->output_folder = plan.output_dir;
    return plan;
}

} // namespace

std::variant<QString, EarlyExit> language_of(const QStringList& arguments) {
    // The options' descriptions do not matter for this look, only what each option takes.
    const I18n any(u"en"_s);
    const SharedOptions options(any);
    const FirstLook look = first_look(arguments, options, any);
    if (!look.lang) {
        // The terminal's locale, as command-line programs follow it; the window's stored
        // language only when the environment names none.
        return environment_language().value_or(I18n().lang());
    }
    if (const std::optional<QString> code = options.languages.id_for(*look.lang)) {
        return *code;
    }
    const I18n stored;
    return usage_error(
        stored.text(u"cli_bad_choice"_s, {{u"option"_s, typed_name(options.lang)},
                                          {u"value"_s, *look.lang},
                                          {u"choices"_s, options.languages.shown_list()}}));
}

// What the parser would read otherwise than the user meant, found before it reads anything: a
// word of short options (only -h and -v are the program's, and only alone: "-vid.mp4" is a
// file, not -v), and a value-taking option followed by another option instead of its value.
// Everything after "--" is a file.
std::optional<QString> argument_problem(const QStringList& arguments, const SharedOptions& options,
                                        const I18n& i18n) {
    QStringList taking_values;
    QStringList words;
    for (const CommandKind* kind : command_kinds()) {
        words << kind->word();
    }
    for (const QCommandLineOption& option : every_option(options, i18n)) {
        if (!option.valueName().isEmpty()) {
            for (const QString& name : option.names()) {
                taking_values << u"--"_s + name;
            }
        }
    }
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& word = arguments.at(i);
        if (word == u"--"_s) {
            break;
        }
        if (taking_values.contains(word)) {
            const QString next = arguments.value(i + 1);
            if (next.startsWith(u"--"_s) || next.isEmpty()) {
                return i18n.text(u"cli_missing_value"_s, {{u"option"_s, word}});
            }
            ++i; // its value may start with a dash
            continue;
        }
        const bool short_options =
            word.startsWith(u'-') && !word.startsWith(u"--"_s) && word.size() > 1;
        if (short_options && word != u"-h"_s && word != u"-v"_s) {
            // The command typed before it, else the first there is.
            QString command = words.value(0);
            for (const QString& earlier : arguments.mid(1, i - 1)) {
                if (words.contains(earlier)) {
                    command = earlier;
                    break;
                }
            }
            return i18n.text(u"cli_short_option"_s,
                             {{u"argument"_s, word}, {u"command"_s, command}});
        }
    }
    return std::nullopt;
}

std::variant<Plan, EarlyExit> parse_arguments(const QStringList& arguments, const I18n& i18n) {
    const SharedOptions options(i18n);
    if (const std::optional<QString> problem = argument_problem(arguments, options, i18n)) {
        return usage_error(*problem);
    }
    const FirstLook look = first_look(arguments, options, i18n);
    const CommandKind* command = kind_named(look.command);
    if (look.version) {
        return EarlyExit{EXIT_ALL_DONE,
                         QCoreApplication::applicationName() + u' ' +
                             QCoreApplication::applicationVersion() + u'\n',
                         {}};
    }
    if (look.help) {
        return EarlyExit{EXIT_ALL_DONE,
                         command ? command_help(*command, options, i18n) : program_help(i18n),
                         {}};
    }
    if (look.command.isEmpty()) {
        // One line: what was wrong, then what is missing.
        const QString first = look.error.isEmpty() ? QString() : look.error + u' ';
        return usage_error(first +
                           i18n.text(u"cli_no_command"_s, {{u"commands"_s, command_words()}}));
    }
    if (!command) {
        return usage_error(i18n.text(u"cli_unknown_command"_s, {{u"command"_s, look.command},
                                                                {u"commands"_s, command_words()}}));
    }
    return read_command(arguments, *command, options, i18n);
}

} // namespace quarnel::cli
