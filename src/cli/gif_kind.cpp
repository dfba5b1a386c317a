/*
 * Describes the GIF command and turns a parsed command line into a recipe. options() and recipe()
 * each build a GifOptionSet, so the options listed and the options read come from one definition.
 * recipe() starts from the queue's GIF defaults and lets an OptionReader overwrite the fields
 * whose options were given. The outcome is either the reader's error or a shared GifRecipe with
 * the finished settings.
 */
#include "cli/gif_kind.h"

#include "cli/command_options.h"
#include "cli/option_reader.h"
#include "engine/text/time_text.h"
#include "queue/defaults.h"
#include "queue/gif_recipe.h"

using namespace Qt::StringLiterals;

namespace quarnel::cli {

namespace {

using config::I18n;

// The GIF page's options, as the command line names them.
struct GifOptionSet {
    explicit GifOptionSet(const I18n& tr);

    // Declared ahead of the options because members are initialised in declaration order, and
    // width, colors and goal are built from these lists.
    OptionNames widths, colours, goals;
    QCommandLineOption width, fps, colors, goal, fit, enlarge, start, length;

    QList<QCommandLineOption> list() const {
        return {width, fps, colors, goal, fit, enlarge, start, length};
    }
};

GifOptionSet::GifOptionSet(const I18n& tr)
    : widths(gif_width_names(tr)), colours(gif_colour_names(tr)), goals(gif_goal_names(tr)),
      width(choice_option(tr, u"width"_s, u"px"_s, "cli_opt_width", widths,
                          engine::id_of(queue::gif_defaults().width))),
      fps(value_option(u"fps"_s, u"fps"_s,
                       tr.t(u"cli_opt_fps"_s, {{u"min"_s, engine::GIF_FPS_MIN},
                                               {u"max"_s, engine::GIF_FPS_MAX},
                                               {u"default"_s, queue::gif_defaults().fps}}))),
      colors(choice_option(tr, u"colors"_s, u"colors"_s, "cli_opt_colors", colours,
                           QString::number(queue::gif_defaults().colors))),
      goal(choice_option(tr, u"goal"_s, u"goal"_s, "cli_opt_gif_goal", goals,
                         engine::id_of(queue::gif_defaults().goal))),
      fit(value_option(u"fit"_s, u"size"_s, tr.t(u"cli_opt_fit"_s))),
      enlarge(flag_option(tr, u"enlarge"_s, "cli_opt_enlarge")),
      start(value_option(u"start"_s, u"time"_s,
                         tr.text(u"cli_opt_start"_s,
                                 {{u"examples"_s, QLatin1String(engine::TIME_TEXT_EXAMPLES)}}))),
      length(value_option(u"length"_s, u"time"_s, tr.t(u"cli_opt_length"_s))) {}

} // namespace

QString GifCommand::summary(const I18n& i18n) const {
    return i18n.t(u"cli_cmd_gif"_s);
}

QString GifCommand::about(const I18n& i18n) const {
    return i18n.t(u"cli_about_gif"_s);
}

QList<QCommandLineOption> GifCommand::options(const I18n& i18n) const {
    return GifOptionSet(i18n).list();
}

CommandKind::Reading GifCommand::recipe(const QCommandLineParser& parser, const I18n& i18n) const {
    const GifOptionSet o(i18n);
    OptionReader reader(parser, i18n);
    engine::GifOptions g = queue::gif_defaults();
    reader.choice(o.width, o.widths, g.width);
    reader.whole_number(o.fps, engine::GIF_FPS_MIN, engine::GIF_FPS_MAX, g.fps);
    reader.number_choice(o.colors, o.colours, g.colors);
    // The goal option can set the size limit too: its fit choice brings in GIF_FIT_DEFAULT_BYTES
    // when no limit is set yet. An explicit fit size, read next, replaces that default.
    reader.goal_choice(o.goal, o.goals, g.goal, g.size_limit, engine::GIF_FIT_DEFAULT_BYTES);
    reader.size_limit(o.fit, g.size_limit);
    // The option is worded the opposite way to the field, so giving it clears never_enlarge.
    reader.off_when_given(o.enlarge, g.never_enlarge);
    reader.time(o.start, g.start_sec);
    reader.time(o.length, g.duration_sec);
    // One check after all the reads is enough, since the reader holds on to its first error.
    if (reader.error()) {
        return *reader.error();
    }
    return std::make_shared<queue::GifRecipe>(g);
}

} // namespace quarnel::cli
