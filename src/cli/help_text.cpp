#include "cli/help_text.h"

#include "cli/command_kind.h"
#include "cli/console.h"

#include <QList>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace quarnel::cli {

namespace {

using config::I18n;

// Help is read, not scanned: past this width lines get hard to follow, however wide the
// terminal.
constexpr int WIDEST_HELP = 100;
// Below this the two columns of a table would hold a word or two each.
constexpr int NARROWEST_HELP = 40;
constexpr int INDENT = 2;
constexpr int COLUMN_GAP = 2;

// The placeholders of option values that are words, with their catalogue texts; units
// ("kbps", "px", "fps") and lists of choices ("ko|en") read the same in both languages.
constexpr std::pair<const char*, const char*> WORD_VALUE_NAMES[] = {
    {"size", "cli_value_size"},       {"goal", "cli_value_goal"},
    {"encoder", "cli_value_encoder"}, {"format", "cli_value_format"},
    {"folder", "cli_value_folder"},   {"file", "cli_value_file"},
    {"time", "cli_value_time"},       {"colors", "cli_value_colors"},
};

int help_width() {
    return std::clamp(terminal_columns(), NARROWEST_HELP, WIDEST_HELP);
}

QString shown_value_name(const QString& name, const I18n& i18n) {
    for (const auto& [word, key] : WORD_VALUE_NAMES) {
        if (name == QLatin1String(word)) {
            return i18n.t(QLatin1String(key));
        }
    }
    return name;
}

// "--resolution <크기>", "-h, --help": the option as the help's left column shows it.
QString option_term(const QCommandLineOption& option, const I18n& i18n) {
    QStringList names;
    for (const QString& name : option.names()) {
        names.append((name.size() == 1 ? u"-"_s : u"--"_s) + name);
    }
    QString term = names.join(u", "_s);
    if (!option.valueName().isEmpty()) {
        term += u" <"_s + shown_value_name(option.valueName(), i18n) + u'>';
    }
    return term;
}

// Where the descriptions of a table start: past its widest term, or, when that would leave them
// too little room, on lines of their own under each term.
struct Column {
    int at = 0;
    bool beside = true;
};

Column column_for(const QList<std::pair<QString, QString>>& rows, int width) {
    int widest_term = 0;
    for (const auto& [term, description] : rows) {
        widest_term = std::max(widest_term, display_width(term));
    }
    const int at = INDENT + widest_term + COLUMN_GAP;
    if (width - at >= width / 2) {
        return {at, true};
    }
    return {2 * INDENT + COLUMN_GAP, false};
}

// Two columns: the terms, and beside each its description, wrapped within the rest of the
// width.
QString table(const QList<std::pair<QString, QString>>& rows, int width, Column column) {
    const QString margin(column.at, u' ');
    QString text;
    for (const auto& [term, description] : rows) {
        const QStringList lines = wrapped_lines(description, width - column.at);
        QString head = QString(INDENT, u' ') + term;
        if (column.beside) {
            head += QString(column.at - INDENT - display_width(term), u' ');
        } else {
            head += u'\n' + margin;
        }
        text += head + lines.value(0) + u'\n';
        for (qsizetype i = 1; i < lines.size(); ++i) {
            text += margin + lines.at(i) + u'\n';
        }
    }
    return text;
}

QString paragraph(const QString& text, int width) {
    return wrapped_lines(text, width).join(u'\n') + u'\n';
}

QList<std::pair<QString, QString>> option_rows(const QList<QCommandLineOption>& options,
                                               const I18n& i18n) {
    QList<std::pair<QString, QString>> rows;
    for (const QCommandLineOption& option : options) {
        if (!(option.flags() & QCommandLineOption::HiddenFromHelp)) {
            rows.append({option_term(option, i18n), option.description()});
        }
    }
    return rows;
}

} // namespace

QStringList wrapped_lines(const QString& text, int columns) {
    QStringList lines;
    QString line;
    int used = 0;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        const int width = display_width(word);
        if (!line.isEmpty() && used + 1 + width > columns) {
            lines.append(line);
            line.clear();
            used = 0;
        }
        if (!line.isEmpty()) {
            line += u' ';
            ++used;
        }
        line += word;
        used += width;
    }
    if (!line.isEmpty() || lines.isEmpty()) {
        lines.append(line);
    }
    return lines;
}

QString program_help(const I18n& i18n) {
    const int width = help_width();
    QList<std::pair<QString, QString>> commands;
    for (const CommandKind* kind : command_kinds()) {
        commands.append({kind->word(), kind->summary(i18n)});
    }
    const QList<std::pair<QString, QString>> options =
        option_rows({help_option(i18n), version_option(i18n)}, i18n);
    const Column column = column_for(commands + options, width);
    return paragraph(i18n.t(u"cli_usage_program"_s), width) +
           paragraph(i18n.t(u"cli_about"_s), width) + u'\n' + i18n.t(u"cli_commands"_s) + u'\n' +
           table(commands, width, column) + u'\n' +
           paragraph(i18n.t(u"cli_commands_more"_s), width) + u'\n' +
           i18n.t(u"cli_help_options"_s) + u'\n' + table(options, width, column);
}

QString command_help(const CommandKind& kind, const SharedOptions& options, const I18n& i18n) {
    const int width = help_width();
    const QString word = kind.word();
    const QList<std::pair<QString, QString>> listed = option_rows(
        kind.options(i18n) + options.all() + QList{help_option(i18n), version_option(i18n)}, i18n);
    const QList<std::pair<QString, QString>> arguments{
        {i18n.t(u"cli_files_placeholder"_s), i18n.t(u"cli_arg_files"_s)}};
    // One column for both tables, so that they read as one.
    const Column column = column_for(listed + arguments, width);
    return paragraph(i18n.text(u"cli_usage_command"_s, {{u"command"_s, word}}), width) +
           paragraph(kind.about(i18n), width) + u'\n' + i18n.t(u"cli_help_options"_s) + u'\n' +
           table(listed, width, column) + u'\n' + i18n.t(u"cli_help_arguments"_s) + u'\n' +
           table(arguments, width, column);
}

} // namespace quarnel::cli
