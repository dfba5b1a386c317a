#pragma once

#include "config/i18n.h"
#include "queue/recipe.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <memory>
#include <variant>

// A kind of work as the command line offers it: its command word, its options (described in the
// catalogue's language), the recipe they make, and its lines of help. The program's commands are
// the kinds it is built with; nothing else in the command line names one.

namespace quarnel::cli {

class CommandKind {
public:
    virtual ~CommandKind() = default;

    // The command word, as typed: "video".
    virtual QLatin1StringView word() const = 0;
    // Its line in the program's help, and the paragraph that opens its own.
    virtual QString summary(const config::I18n& i18n) const = 0;
    virtual QString about(const config::I18n& i18n) const = 0;
    // Its own options, in the order its help lists them.
    virtual QList<QCommandLineOption> options(const config::I18n& i18n) const = 0;
    // The recipe the parsed options make, or the usage error of the first value not accepted,
    // which names the option and what it accepts.
    using Reading = std::variant<std::shared_ptr<queue::Recipe>, QString>;
    virtual Reading recipe(const QCommandLineParser& parser, const config::I18n& i18n) const = 0;
};

// The kinds this program is built with, in the order its help lists them.
const QList<const CommandKind*>& command_kinds();
// The kind of that command word; nullptr for none.
const CommandKind* kind_named(const QString& word);

} // namespace quarnel::cli
