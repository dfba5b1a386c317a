/*
 * Reads options from the parsed command line into the fields of a settings object. A field keeps
 * the value it came with when its option is absent or its value is refused, so callers fill in
 * defaults first. The methods return no success flag; a refused value leaves a translated message
 * in error_, which callers check after their reads. Only the first message is kept.
 */
#include "cli/option_reader.h"

#include "cli/command_options.h"
#include "engine/media/size_limit.h"
#include "engine/text/time_text.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace quarnel::cli {

// An empty result means either that the option is absent or that its value was refused; error_ is
// set in the second case, and callers leave their field alone in both.
std::optional<QString> OptionReader::choice_id(const QCommandLineOption& option,
                                               const OptionNames& names) {
    if (!given(option)) {
        return std::nullopt;
    }
    const std::optional<QString> id = names.id_for(value(option));
    if (!id) {
        refuse(u"cli_bad_choice"_s, option, {{u"choices"_s, names.shown_list()}});
    }
    return id;
}

void OptionReader::goal_choice(const QCommandLineOption& option, const OptionNames& names,
                               engine::Goal& goal, std::optional<qint64>& limit,
                               qint64 default_limit) {
    const std::optional<QString> id = choice_id(option, names);
    if (!id) {
        return;
    }
    if (*id == engine::FIT_CHOICE_ID) {
        // The fit choice is a size limit rather than a goal, so goal stays as it was. A limit that
        // is already set wins over the default.
        limit = limit.value_or(default_limit);
    } else {
        goal = engine::choice_or(*id, goal);
    }
}

void OptionReader::number_choice(const QCommandLineOption& option, const OptionNames& names,
                                 int& field) {
    if (const std::optional<QString> id = choice_id(option, names)) {
        // toInt() gives 0 for text that is no number, so the names passed in need decimal ids, as
        // gif_colour_names() makes them.
        field = id->toInt();
    }
}

void OptionReader::whole_number(const QCommandLineOption& option, int min, int max, int& field) {
    if (!given(option)) {
        return;
    }
    bool ok = false;
    const int number = value(option).trimmed().toInt(&ok);
    // Both bounds are accepted. Text such as "12.5" or a number too large for an int clears ok and
    // is refused like one out of range.
    if (ok && number >= min && number <= max) {
        field = number;
        return;
    }
    refuse(u"cli_bad_whole_number"_s, option,
           {{u"min"_s, QString::number(min)}, {u"max"_s, QString::number(max)}});
}

void OptionReader::time(const QCommandLineOption& option, double& field) {
    if (!given(option)) {
        return;
    }
    const QString text = value(option);
    // A blank value counts as zero seconds and is no error.
    if (text.trimmed().isEmpty()) {
        field = 0.0;
    } else if (const std::optional<double> seconds = engine::read_time_text(text)) {
        field = *seconds;
    } else {
        refuse(u"cli_bad_time"_s, option,
               {{u"examples"_s, QLatin1String(engine::TIME_TEXT_EXAMPLES)}});
    }
}

void OptionReader::size_limit(const QCommandLineOption& option, std::optional<qint64>& field) {
    if (!given(option)) {
        return;
    }
    if (const std::optional<qint64> bytes = engine::parse_size_limit(value(option))) {
        field = *bytes;
    } else {
        refuse(u"cli_bad_size"_s, option, {});
    }
}

void OptionReader::off_when_given(const QCommandLineOption& option, bool& field) {
    if (given(option)) {
        field = false;
    }
}

void OptionReader::on_when_given(const QCommandLineOption& option, bool& field) {
    if (given(option)) {
        field = true;
    }
}

void OptionReader::text(const QCommandLineOption& option, std::optional<QString>& field) {
    if (given(option)) {
        // An empty value is stored as well, which keeps it distinct from an option that was not
        // given.
        field = value(option);
    }
}

void OptionReader::folder(const QCommandLineOption& option, std::optional<QString>& field) {
    if (!given(option)) {
        return;
    }
    if (QFileInfo(value(option)).isDir()) {
        field = value(option);
    } else if (!error_) {
        // The message names the path instead of the option, so it is built here and repeats
        // refuse()'s rule that the first error stays.
        error_ = i18n_.text(u"cli_not_a_folder"_s, {{u"path"_s, value(option)}});
    }
}

// Adds the option's name and the value as typed to the caller's own arguments, so callers pass
// just what is special to their message, such as min and max.
void OptionReader::refuse(const QString& key, const QCommandLineOption& option,
                          config::TextArgs args) {
    if (error_) {
        return;
    }
    args.insert(u"option"_s, typed_name(option));
    args.insert(u"value"_s, value(option));
    error_ = i18n_.text(key, args);
}

} // namespace quarnel::cli
