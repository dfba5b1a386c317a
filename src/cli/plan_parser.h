#pragma once

#include "cli/plan.h"
#include "config/i18n.h"

#include <QString>
#include <QStringList>

#include <variant>

// Reading the command line into a plan with QCommandLineParser: one parser per command, with
// that page's options and the options every command shares.

namespace quarnel::cli {

// What to print instead of running, and the exit code: help, the version or a usage error.
struct EarlyExit {
    int code = 0;
    QString out; // for standard output
    QString err; // for standard error
};

// The language --lang asks for, else the stored one; a usage error for a code that is neither
// language. `arguments` begin with the program, as QCoreApplication::arguments() do.
std::variant<QString, EarlyExit> language_of(const QStringList& arguments);

// The plan the arguments ask for, or what to print instead, in the language of `i18n`.
std::variant<Plan, EarlyExit> parse_arguments(const QStringList& arguments,
                                              const config::I18n& i18n);

} // namespace quarnel::cli
