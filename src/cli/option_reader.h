#pragma once

#include "cli/option_names.h"
#include "config/i18n.h"
#include "engine/options/choice_ids.h"
#include "engine/options/goal.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include <optional>

// Reads the options of a parsed command line into option fields; the first value that is not
// accepted becomes the usage error, which names the option and what it accepts.

namespace quarnel::cli {

class OptionReader {
public:
    OptionReader(const QCommandLineParser& parser, const config::I18n& i18n)
        : parser_(parser), i18n_(i18n) {}

    bool given(const QCommandLineOption& option) const { return parser_.isSet(option); }

    // A choice of the catalogue's list, as the id it names.
    std::optional<QString> choice_id(const QCommandLineOption& option, const OptionNames& names);
    // A choice of a type of the options.
    template <typename Value>
    void choice(const QCommandLineOption& option, const OptionNames& names, Value& field) {
        if (const std::optional<QString> id = choice_id(option, names)) {
            field = engine::choice_or<Value>(*id, field);
        }
    }
    // The goal list, which offers fitting under a size beside the goals: "fit" sets the limit
    // (`default_limit`, unless one is set) and keeps the goal.
    void goal_choice(const QCommandLineOption& option, const OptionNames& names, engine::Goal& goal,
                     std::optional<qint64>& limit, qint64 default_limit);
    // A choice whose ids are numbers.
    void number_choice(const QCommandLineOption& option, const OptionNames& names, int& field);
    void whole_number(const QCommandLineOption& option, int min, int max, int& field);
    // Times as the GIF page reads them: empty text is no time set.
    void time(const QCommandLineOption& option, double& field);
    // A size limit, in the size report's decimal units.
    void size_limit(const QCommandLineOption& option, std::optional<qint64>& field);
    // A flag that turns an option off, or on.
    void off_when_given(const QCommandLineOption& option, bool& field);
    void on_when_given(const QCommandLineOption& option, bool& field);
    void text(const QCommandLineOption& option, std::optional<QString>& field);
    void folder(const QCommandLineOption& option, std::optional<QString>& field);

    // Makes the text of `key` the usage error, unless there is one already; {option} names the
    // option.
    void refuse_option(const QString& key, const QCommandLineOption& option) {
        refuse(key, option, {});
    }

    const std::optional<QString>& error() const { return error_; }

private:
    // The last of the option's values: a later one overrides an earlier one.
    QString value(const QCommandLineOption& option) const { return parser_.value(option); }
    void refuse(const QString& key, const QCommandLineOption& option, config::TextArgs args);

    const QCommandLineParser& parser_;
    const config::I18n& i18n_;
    std::optional<QString> error_;
};

} // namespace quarnel::cli
