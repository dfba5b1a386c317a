#pragma once

#include "cli/option_names.h"
#include "cli/plan.h"
#include "config/i18n.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>

// The options of the command line, described in the catalogue's language, and the parsers
// built from them.

namespace quarnel::cli {

// The command words, as typed.
inline constexpr char VIDEO_COMMAND[] = "video";
inline constexpr char GIF_COMMAND[] = "gif";

struct CommandOptions {
    explicit CommandOptions(const config::I18n& i18n);

    // What each option accepts, from the catalogue.
    OptionNames resolutions, video_goals, encoders, formats, audio;
    OptionNames widths, colours, gif_goals, languages;

    // Every command's.
    QCommandLineOption output_dir, lang, json, log, verbose, estimate, notify;
    // The video page's.
    QCommandLineOption resolution, video_goal, encoder, format, audio_kbps;
    // The GIF page's.
    QCommandLineOption width, fps, colors, gif_goal, start, length;
    // Both commands: fit under a size, which sets the goal "fit"; let the picture grow past the
    // input's size, as the resolution or width asks.
    QCommandLineOption fit, enlarge;

    QList<QCommandLineOption> shared() const;
    QList<QCommandLineOption> of(Command command) const;
};

// "--resolution": an option as the user types it.
QString typed_name(const QCommandLineOption& option);

// -h, --help and -v, --version, described in the catalogue's language. QCommandLineParser's
// own would add --help-all, which promises Qt's options; a program without a window has none
// worth showing, so it is kept only as a quiet synonym of --help.
QCommandLineOption help_option(const config::I18n& i18n);
QCommandLineOption version_option(const config::I18n& i18n);

// The parser of one command: help, version, the command's options and the shared ones; the
// command word and the files are its positional arguments.
void set_up_command_parser(QCommandLineParser& parser, Command command,
                           const CommandOptions& options, const config::I18n& i18n);
// The parser of the first look: every option of every command, so that whatever comes before
// the command word is read as it will be read then.
void set_up_program_parser(QCommandLineParser& parser, const CommandOptions& options,
                           const config::I18n& i18n);

} // namespace quarnel::cli
