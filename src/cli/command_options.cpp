#include "cli/command_options.h"

#include "cli/environment_language.h"
#include "config/settings.h"
#include "engine/text/time_text.h"
#include "queue/defaults.h"

using namespace Qt::StringLiterals;

namespace quarnel::cli {

namespace {

using config::I18n;

// An option that takes a value, described by a catalogue text that lists what it accepts.
QCommandLineOption choice_option(const I18n& tr, const QString& name, const QString& value_name,
                                 const char* description_key, const OptionNames& names,
                                 const QString& default_id) {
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

// Help and the version, and --help-all, which the help does not list.
void add_help_and_version(QCommandLineParser& parser, const I18n& i18n) {
    parser.addOption(help_option(i18n));
    parser.addOption(version_option(i18n));
    QCommandLineOption help_all(u"help-all"_s, i18n.t(u"cli_opt_help"_s));
    help_all.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(help_all);
}

} // namespace

CommandOptions::CommandOptions(const I18n& tr)
    : resolutions(resolution_names(tr)), video_goals(video_goal_names(tr)),
      encoders(encoder_names(tr)), formats(format_names(tr)), audio(audio_names(tr)),
      widths(gif_width_names(tr)), colours(gif_colour_names(tr)), gif_goals(gif_goal_names(tr)),
      languages(language_names()),
      output_dir(value_option(u"output-dir"_s, u"folder"_s, tr.t(u"cli_opt_output_dir"_s))),
      lang(choice_option(tr, u"lang"_s, u"ko|en"_s, "cli_opt_lang", languages,
                         environment_language().value_or(config::get_language()))),
      json(flag_option(tr, u"json"_s, "cli_opt_json")),
      log(value_option(u"log"_s, u"file"_s, tr.t(u"cli_opt_log"_s))),
      verbose(flag_option(tr, u"verbose"_s, "cli_opt_verbose")),
      estimate(flag_option(tr, u"estimate"_s, "cli_opt_estimate")),
      notify(flag_option(tr, u"notify"_s, "cli_opt_notify")),
      resolution(choice_option(tr, u"resolution"_s, u"size"_s, "cli_opt_resolution", resolutions,
                               queue::video_defaults().resolution_id)),
      video_goal(choice_option(tr, u"goal"_s, u"goal"_s, "cli_opt_goal", video_goals,
                               queue::video_defaults().goal_id)),
      encoder(choice_option(tr, u"encoder"_s, u"encoder"_s, "cli_opt_encoder", encoders,
                            queue::video_defaults().encoder_id)),
      format(choice_option(tr, u"format"_s, u"format"_s, "cli_opt_format", formats,
                           queue::video_defaults().output_format_id)),
      audio_kbps(choice_option(tr, u"audio"_s, u"kbps"_s, "cli_opt_audio", audio,
                               QString::number(queue::video_defaults().audio_kbps))),
      width(choice_option(tr, u"width"_s, u"px"_s, "cli_opt_width", widths,
                          engine::GifOptions{}.width_id)),
      fps(value_option(u"fps"_s, u"fps"_s,
                       tr.t(u"cli_opt_fps"_s, {{u"min"_s, engine::GIF_FPS_MIN},
                                               {u"max"_s, engine::GIF_FPS_MAX},
                                               {u"default"_s, engine::GifOptions{}.fps}}))),
      colors(choice_option(tr, u"colors"_s, u"colors"_s, "cli_opt_colors", colours,
                           QString::number(engine::GifOptions{}.colors))),
      gif_goal(choice_option(tr, u"goal"_s, u"goal"_s, "cli_opt_gif_goal", gif_goals,
                             engine::GifOptions{}.goal_id)),
      start(value_option(u"start"_s, u"time"_s,
                         tr.text(u"cli_opt_start"_s,
                                 {{u"examples"_s, QLatin1String(engine::TIME_TEXT_EXAMPLES)}}))),
      length(value_option(u"length"_s, u"time"_s, tr.t(u"cli_opt_length"_s))),
      fit(value_option(u"fit"_s, u"size"_s, tr.t(u"cli_opt_fit"_s))),
      enlarge(flag_option(tr, u"enlarge"_s, "cli_opt_enlarge")) {}

QList<QCommandLineOption> CommandOptions::shared() const {
    return {output_dir, lang, json, log, verbose, estimate, notify};
}

QList<QCommandLineOption> CommandOptions::of(Command command) const {
    if (command == Command::Video) {
        return {resolution, video_goal, fit, enlarge, encoder, format, audio_kbps};
    }
    return {width, fps, colors, gif_goal, fit, enlarge, start, length};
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

void set_up_command_parser(QCommandLineParser& parser, Command command,
                           const CommandOptions& options, const config::I18n& i18n) {
    add_help_and_version(parser, i18n);
    parser.addOptions(options.of(command));
    parser.addOptions(options.shared());
}

void set_up_program_parser(QCommandLineParser& parser, const CommandOptions& options,
                           const config::I18n& i18n) {
    add_help_and_version(parser, i18n);
    // The GIF page's goal has the same name as the video page's, and both take --fit and
    // --enlarge; one of each is enough here.
    QList<QCommandLineOption> every = options.shared() + options.of(Command::Video);
    for (const QCommandLineOption& option : options.of(Command::Gif)) {
        if (option.names() != options.video_goal.names() && option.names() != options.fit.names() &&
            option.names() != options.enlarge.names()) {
            every.append(option);
        }
    }
    parser.addOptions(every);
}

} // namespace quarnel::cli
