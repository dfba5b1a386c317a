#include "cli/plan_parser.h"

#include "cli/command_options.h"
#include "cli/environment_language.h"
#include "cli/exit_codes.h"
#include "cli/help_text.h"
#include "engine/media/goals.h"
#include "engine/media/size_limit.h"
#include "engine/text/time_text.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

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

FirstLook first_look(const QStringList& arguments, const CommandOptions& options,
                     const I18n& i18n) {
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

std::optional<Command> command_named(const QString& word) {
    if (word == QLatin1String(VIDEO_COMMAND)) {
        return Command::Video;
    }
    if (word == QLatin1String(GIF_COMMAND)) {
        return Command::Gif;
    }
    return std::nullopt;
}

EarlyExit usage_error(const QString& message) {
    return {EXIT_USAGE, {}, message + u'\n'};
}

// Reads the options of a parsed command line into a plan's fields; the first value that is not
// accepted becomes the usage error, which names the option and what it accepts.
class OptionReader {
public:
    OptionReader(const QCommandLineParser& parser, const I18n& i18n)
        : parser_(parser), i18n_(i18n) {}

    void choice(const QCommandLineOption& option, const OptionNames& names, QString& field) {
        if (const std::optional<QString> id = choice_id(option, names)) {
            field = *id;
        }
    }
    void choice(const QCommandLineOption& option, const OptionNames& names, int& field) {
        if (const std::optional<QString> id = choice_id(option, names)) {
            field = id->toInt();
        }
    }

    void whole_number(const QCommandLineOption& option, int min, int max, int& field) {
        if (!given(option)) {
            return;
        }
        bool ok = false;
        const int number = value(option).trimmed().toInt(&ok);
        if (ok && number >= min && number <= max) {
            field = number;
            return;
        }
        refuse(u"cli_bad_whole_number"_s, option,
               {{u"min"_s, QString::number(min)}, {u"max"_s, QString::number(max)}});
    }

    // Times as the GIF page reads them: empty text is no time set.
    void time(const QCommandLineOption& option, double& field) {
        if (!given(option)) {
            return;
        }
        const QString text = value(option);
        if (text.trimmed().isEmpty()) {
            field = 0.0;
        } else if (const std::optional<double> seconds = engine::read_time_text(text)) {
            field = *seconds;
        } else {
            refuse(u"cli_bad_time"_s, option,
                   {{u"examples"_s, QLatin1String(engine::TIME_TEXT_EXAMPLES)}});
        }
    }

    // A size limit, in the size report's decimal units; given, it makes the goal "fit".
    void size_limit(const QCommandLineOption& option, qint64& field, QString& goal) {
        if (!given(option)) {
            return;
        }
        if (const std::optional<qint64> bytes = engine::parse_size_limit(value(option))) {
            field = *bytes;
            goal = engine::FIT_GOAL_ID;
        } else {
            refuse(u"cli_bad_size"_s, option, {});
        }
    }

    // A flag that turns an option off.
    void off_when_given(const QCommandLineOption& option, bool& field) {
        if (given(option)) {
            field = false;
        }
    }

    void text(const QCommandLineOption& option, std::optional<QString>& field) {
        if (given(option)) {
            field = value(option);
        }
    }

    void folder(const QCommandLineOption& option, std::optional<QString>& field) {
        if (!given(option)) {
            return;
        }
        if (QFileInfo(value(option)).isDir()) {
            field = value(option);
        } else if (!error_) {
            error_ = i18n_.text(u"cli_not_a_folder"_s, {{u"path"_s, value(option)}});
        }
    }

    const std::optional<QString>& error() const { return error_; }

private:
    bool given(const QCommandLineOption& option) const { return parser_.isSet(option); }
    // The last of the option's values: a later one overrides an earlier one.
    QString value(const QCommandLineOption& option) const { return parser_.value(option); }

    std::optional<QString> choice_id(const QCommandLineOption& option, const OptionNames& names) {
        if (!given(option)) {
            return std::nullopt;
        }
        const std::optional<QString> id = names.id_for(value(option));
        if (!id) {
            refuse(u"cli_bad_choice"_s, option, {{u"choices"_s, names.shown_list()}});
        }
        return id;
    }

    void refuse(const QString& key, const QCommandLineOption& option, config::TextArgs args) {
        if (error_) {
            return;
        }
        args.insert(u"option"_s, typed_name(option));
        args.insert(u"value"_s, value(option));
        error_ = i18n_.text(key, args);
    }

    const QCommandLineParser& parser_;
    const I18n& i18n_;
    std::optional<QString> error_;
};

void read_video_options(OptionReader& reader, const CommandOptions& o, engine::EncodeOptions& v) {
    reader.choice(o.resolution, o.resolutions, v.resolution_id);
    reader.choice(o.video_goal, o.video_goals, v.goal_id);
    reader.size_limit(o.fit, v.fit_limit_bytes, v.goal_id);
    reader.off_when_given(o.enlarge, v.never_enlarge);
    reader.choice(o.encoder, o.encoders, v.encoder_id);
    reader.choice(o.format, o.formats, v.output_format_id);
    reader.choice(o.audio_kbps, o.audio, v.audio_kbps);
}

void read_gif_options(OptionReader& reader, const CommandOptions& o, engine::GifOptions& g) {
    reader.choice(o.width, o.widths, g.width_id);
    reader.whole_number(o.fps, engine::GIF_FPS_MIN, engine::GIF_FPS_MAX, g.fps);
    reader.choice(o.colors, o.colours, g.colors);
    reader.choice(o.gif_goal, o.gif_goals, g.goal_id);
    reader.size_limit(o.fit, g.fit_limit_bytes, g.goal_id);
    reader.off_when_given(o.enlarge, g.never_enlarge);
    reader.time(o.start, g.start_sec);
    reader.time(o.length, g.duration_sec);
}

// After the parser's own error: for an option the command does not have, the ones it has;
// otherwise where the help is.
QString parse_error_hint(const QCommandLineParser& parser, Command command,
                         const CommandOptions& options, const QString& word, const I18n& i18n) {
    if (parser.unknownOptionNames().isEmpty()) {
        return i18n.text(u"cli_see_help"_s, {{u"command"_s, word}});
    }
    QStringList names;
    for (const QCommandLineOption& option : options.of(command) + options.shared()) {
        names.append(typed_name(option));
    }
    return i18n.text(u"cli_known_options"_s,
                     {{u"command"_s, word}, {u"options"_s, names.join(u", "_s)}});
}

std::variant<Plan, EarlyExit> read_command(const QStringList& arguments, Command command,
                                           const CommandOptions& options, const I18n& i18n) {
    QCommandLineParser parser;
    set_up_command_parser(parser, command, options, i18n);
    const QString word = QLatin1String(command == Command::Video ? VIDEO_COMMAND : GIF_COMMAND);
    if (!parser.parse(arguments)) {
        return usage_error(parse_error(parser, i18n) + u' ' +
                           parse_error_hint(parser, command, options, word, i18n));
    }
    Plan plan;
    plan.command = command;
    plan.lang = i18n.lang();
    plan.files = parser.positionalArguments().mid(1);
    plan.json = parser.isSet(options.json);
    plan.estimate = parser.isSet(options.estimate);
    plan.verbose = parser.isSet(options.verbose);
    plan.notify = parser.isSet(options.notify);

    OptionReader reader(parser, i18n);
    if (command == Command::Video) {
        read_video_options(reader, options, plan.video);
    } else {
        read_gif_options(reader, options, plan.gif);
    }
    reader.folder(options.output_dir, plan.output_dir);
    reader.text(options.log, plan.log_path);
    if (reader.error()) {
        return usage_error(*reader.error());
    }
    if (plan.files.isEmpty()) {
        return usage_error(i18n.text(u"cli_no_files"_s, {{u"command"_s, word}}));
    }
    return plan;
}

} // namespace

std::variant<QString, EarlyExit> language_of(const QStringList& arguments) {
    // The options' descriptions do not matter for this look, only what each option takes.
    const I18n any(u"en"_s);
    const CommandOptions options(any);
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
std::optional<QString> argument_problem(const QStringList& arguments, const CommandOptions& options,
                                        const I18n& i18n) {
    QStringList taking_values;
    for (const QCommandLineOption& option :
         options.shared() + options.of(Command::Video) + options.of(Command::Gif)) {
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
            const bool gif = arguments.mid(1, i - 1).contains(QLatin1String(GIF_COMMAND));
            return i18n.text(u"cli_short_option"_s,
                             {{u"argument"_s, word},
                              {u"command"_s, QLatin1String(gif ? GIF_COMMAND : VIDEO_COMMAND)}});
        }
    }
    return std::nullopt;
}

std::variant<Plan, EarlyExit> parse_arguments(const QStringList& arguments, const I18n& i18n) {
    const CommandOptions options(i18n);
    if (const std::optional<QString> problem = argument_problem(arguments, options, i18n)) {
        return usage_error(*problem);
    }
    const FirstLook look = first_look(arguments, options, i18n);
    const std::optional<Command> command = command_named(look.command);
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
        return usage_error(first + i18n.t(u"cli_no_command"_s));
    }
    if (!command) {
        return usage_error(i18n.text(u"cli_unknown_command"_s, {{u"command"_s, look.command}}));
    }
    return read_command(arguments, *command, options, i18n);
}

} // namespace quarnel::cli
