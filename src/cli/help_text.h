#pragma once

#include "cli/command_kind.h"
#include "cli/command_options.h"
#include "config/i18n.h"

#include <QString>

// The help as the program prints it, laid out here rather than by QCommandLineParser: every
// word of it is in the run's language (the placeholders of the usage line and of the options'
// values too), and its lines wrap at the terminal's width counted in columns, where a Hangul
// syllable takes two.

namespace quarnel::cli {

// The program's help: the commands, and how to get each one's options.
QString program_help(const config::I18n& i18n);
// One command's help: its options, the shared ones, help and the version.
QString command_help(const CommandKind& kind, const SharedOptions& options,
                     const config::I18n& i18n);

// The lines of a paragraph, broken between words so that none is wider than `columns` (a word
// wider than that takes a line of its own).
QStringList wrapped_lines(const QString& text, int columns);

} // namespace quarnel::cli
