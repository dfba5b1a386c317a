/*
 * Builds the GIF page from a list of option rows bound to one GifOptions value, and turns that
 * value into a recipe for the job and another for the size estimate. The goal and size limit rows
 * also share fit_limit_. The other methods read the user's choices from options_ when they are
 * called. A size limit changes the path: recipe() passes it on inside the options, while sizing()
 * takes it out and estimates the GIF from which the fit starts.
 */
#include "ui/pages/gif_tab.h"

#include "engine/gif/gif_command.h"
#include "engine/jobs/time_left.h"
#include "engine/tools/tool_location.h"
#include "queue/defaults.h"
#include "queue/gif_recipe.h"

namespace quarnel::ui {

namespace {

// ExportPage's constructor receives these before any member of GifTab is constructed, so they
// cannot depend on options_.
const ExportPage::Traits GIF_PAGE{
    .object_name = "GifTab",
    .name_key = "tab_gif",
    .browse_title_key = "browse_title_gif",
    .output_hint_key = "output_gif_hint",
    .tip_key = "gif_tip",
    .kept_tip_key = "kept_tip_gif",
    .weighted_log = false,
    .browse_inset = 0,
};

// The "smallest" goal runs gifsicle after ffmpeg; without it that goal cannot be made.
QString goal_blocker(const QVariant& goal_id, const config::I18n& i18n, Os os) {
    // Default options with just the goal replaced: the answer depends on the entry asked about,
    // not on what the page has chosen.
    engine::GifOptions options;
    options.goal = engine::choice_or(goal_id.toString(), engine::Goal::Optimal);
    // An empty string means nothing stands in the way. gifsicle is looked up only when the plan
    // needs it.
    if (!engine::plan_gif(options).needs_optimiser() || engine::gifsicle_exe(os)) {
        return {};
    }
    return i18n.gifsicle_note(os);
}

} // namespace

GifTab::GifTab(QWidget* parent, config::I18n& i18n, Dialogs& dialogs)
    : ExportPage(parent, i18n, dialogs, GIF_PAGE), options_(queue::gif_defaults()) {
    using config::I18n;
    using engine::GifOptions;
    // The rows are bound to options_ and fit_limit_, which are both initialised before this body
    // runs. The conditions of never_enlarge and fit_width_note are exact opposites, because
    // sizing() forces never_enlarge on under a limit and the user's tick then has no effect there.
    build({
        choice_row("gif_width", catalogue_list(&I18n::gif_widths),
                   choice_field_of(options_, &GifOptions::width), Preview::Moves),
        check_row("never_enlarge", "gif_never_enlarge_tip",
                  field_of(options_, &GifOptions::never_enlarge), Preview::Moves,
                  [this] { return !options_.size_limit; }),
        note_row("fit_width_note", [this] { return options_.size_limit.has_value(); }),
        slider_row("gif_fps", engine::GIF_FPS_MIN, engine::GIF_FPS_MAX, {"gif_fps_note", "fps"},
                   field_of(options_, &GifOptions::fps)),
        choice_row("gif_colors", catalogue_list(&I18n::gif_colors),
                   field_of(options_, &GifOptions::colors)),
        choice_row(
            "gif_goal", catalogue_list(&I18n::gif_goals), goal_field_of(options_, fit_limit_),
            Preview::Moves,
            [](const QVariant& id, const I18n& tr) { return goal_blocker(id, tr, current_os()); }),
        size_limit_row("size_limit", limit_field_of(options_, fit_limit_),
                       [this] { return options_.size_limit.has_value(); }),
        // An empty start is the beginning; an empty length runs to the end, as does one that
        // runs past it.
        time_row("start_sec", field_of(options_, &GifOptions::start_sec)),
        time_row("duration_sec", field_of(options_, &GifOptions::duration_sec), "duration_ph"),
    });
}

std::shared_ptr<queue::Recipe> GifTab::recipe() const {
    return std::make_shared<queue::GifRecipe>(options_);
}

// Works on a copy, so the changes made for a fit never reach the page's own choices.
ExportPage::Sizing GifTab::sizing() const {
    engine::GifOptions opts = options_;
    Sizing sizing;
    if (opts.size_limit) {
        // The fit starts from the "Optimal" GIF at the chosen width, never wider than the clip.
        sizing.limit = *opts.size_limit;
        // Cleared only after its value has gone into sizing.limit. As the key leaves the limit
        // out, limits of 5 MB and 8 MB over the same other options give the same key.
        opts.size_limit.reset();
        opts.goal = engine::Goal::Optimal;
        opts.never_enlarge = true;
    }
    // Every option the estimate of a GIF reads; the limit is not one of them.
    sizing.key = QStringList{engine::id_of(opts.width),
                             QString::number(opts.width_px),
                             QString::number(opts.fps),
                             QString::number(opts.colors),
                             engine::id_of(opts.goal),
                             QString::number(opts.start_sec, 'g', 12),
                             QString::number(opts.duration_sec, 'g', 12),
                             opts.never_enlarge ? QStringLiteral("bounded") : QString()}
                     .join(QLatin1Char('|'));
    // Built from the same adjusted options as the key. An option that starts to affect the
    // estimate has to join the key too, or changing it would leave the key as it was.
    sizing.recipe = std::make_shared<queue::GifRecipe>(opts);
    return sizing;
}

bool GifTab::confirm_start(const std::optional<engine::MediaFacts>& facts) {
    const std::optional<double> stretch =
        engine::gif_stretch_seconds(options_, facts ? facts->seconds : std::nullopt);
    // A stretch of unknown length starts without a question, and so does one of exactly
    // GIF_LONG_STRETCH_SEC.
    if (!stretch || *stretch <= engine::GIF_LONG_STRETCH_SEC) {
        return true;
    }
    // The cast drops the fraction, so a stretch of 75.9 seconds is shown as 75 seconds in clock
    // form.
    return dialogs_.confirm(
        this, i18n_.t(QStringLiteral("long_gif_title")),
        i18n_.text(QStringLiteral("long_gif_question"),
                   {{QStringLiteral("length"), engine::clock_text(static_cast<qint64>(*stretch))}}),
        i18n_.t(QStringLiteral("long_gif_yes")), i18n_.t(QStringLiteral("long_gif_no")));
}

// Enlargement is tested first, so an enlarged GIF gets that tip whatever its goal.
const char* GifTab::larger_tip_key(const queue::FileRow& row) const {
    if (enlarged(row)) {
        return "larger_tip_gif_enlarged";
    }
    // After "Smallest", never "try Smallest".
    const bool smallest = engine::plan_gif(options_).needs_optimiser();
    return smallest ? "larger_tip_gif_smallest" : "larger_tip_gif";
}

} // namespace quarnel::ui
