#include "cli/command_options.h"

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

QString commands_list(const I18n& tr) {
    return tr.t(u"cli_commands"_s) + u"\n  video   "_s + tr.t(u"cli_cmd_video"_s) +
           u"\n  gif     "_s + tr.t(u"cli_cmd_gif"_s) + u"\n\n"_s + tr.t(u"cli_commands_more"_s);
}

} // namespace

CommandOptions::CommandOptions(const I18n& tr)
    : resolutions(resolution_names(tr)), video_goals(video_goal_names(tr)),
      encoders(encoder_names(tr)), formats(format_names(tr)), audio(audio_names(tr)),
      widths(gif_width_names(tr)), colours(gif_colour_names(tr)), gif_goals(gif_goal_names(tr)),
      languages(language_names()),
      output_dir(value_option(u"output-dir"_s, u"folder"_s, tr.t(u"cli_opt_output_dir"_s))),
      lang(choice_option(tr, u"lang"_s, u"ko|en"_s, "cli_opt_lang", languages,
                         config::get_language())),
      json(flag_option(tr, u"json"_s, "cli_opt_json")),
      log(value_option(u"log"_s, u"file"_s, tr.t(u"cli_opt_log"_s))),
      verbose(flag_option(tr, u"verbose"_s, "cli_opt_verbose")),
      estimate(flag_option(tr, u"estimate"_s, "cli_opt_estimate")),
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
      enlarge(flag_option(tr, u"enlarge"_s, "cli_opt_enlarge")),
      keep_location(flag_option(tr, u"keep-location"_s, "cli_opt_keep_location")) {}

QList<QCommandLineOption> CommandOptions::shared() const {
    return {output_dir, lang, json, log, verbose, estimate};
}

QList<QCommandLineOption> CommandOptions::of(Command command) const {
    if (command == Command::Video) {
        return {resolution, video_goal, fit, enlarge, encoder, format, audio_kbps, keep_location};
    }
    return {width, fps, colors, gif_goal, fit, enlarge, start, length};
}

QString typed_name(const QCommandLineOption& option) {
    return u"--"_s + option.names().constFirst();
}

void set_up_command_parser(QCommandLineParser& parser, Command command,
                           const CommandOptions& options, const config::I18n& i18n) {
    const bool video = command == Command::Video;
    parser.setApplicationDescription(i18n.t(video ? u"cli_about_video"_s : u"cli_about_gif"_s));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions(options.of(command));
    parser.addOptions(options.shared());
    const QString word = QLatin1String(video ? VIDEO_COMMAND : GIF_COMMAND);
    parser.addPositionalArgument(word, i18n.t(video ? u"cli_cmd_video"_s : u"cli_cmd_gif"_s), word);
    parser.addPositionalArgument(u"FILE"_s, i18n.t(u"cli_arg_files"_s), u"FILE..."_s);
}

void set_up_program_parser(QCommandLineParser& parser, const CommandOptions& options,
                           const config::I18n& i18n) {
    parser.setApplicationDescription(i18n.t(u"cli_about"_s) + u"\n\n"_s + commands_list(i18n));
    parser.addHelpOption();
    parser.addVersionOption();
    // The GIF page's goal has the same name as the video page's, and both take --fit and
    // --enlarge; one of each is enough here.
    QList<QCommandLineOption> every = options.shared() + options.of(Command::Video);
    for (const QCommandLineOption& option : options.of(Command::Gif)) {
        if (option.names() != options.video_goal.names() && option.names() != options.fit.names() &&
            option.names() != options.enlarge.names()) {
            every.append(option);
        }
    }
    for (QCommandLineOption option : every) {
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(u"command"_s, i18n.t(u"cli_arg_command"_s), u"<command>"_s);
}

} // namespace quarnel::cli
