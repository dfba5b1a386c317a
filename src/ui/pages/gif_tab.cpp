#include "ui/pages/gif_tab.h"

#include "engine/jobs/time_left.h"
#include "engine/media/goals.h"
#include "engine/tools/tool_location.h"
#include "queue/defaults.h"
#include "queue/gif_recipe.h"

namespace quarnel::ui {

namespace {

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
    if (engine::detail::gif_goal_settings(goal_id.toString()).optimiser_options.isEmpty() ||
        engine::gifsicle_exe(os)) {
        return {};
    }
    return i18n.gifsicle_note(os);
}

} // namespace

GifTab::GifTab(QWidget* parent, config::I18n& i18n, Dialogs& dialogs)
    : ExportPage(parent, i18n, dialogs, GIF_PAGE), options_(queue::gif_defaults()) {
    using config::I18n;
    using engine::GifOptions;
    build({
        choice_row("gif_width", catalogue_list(&I18n::gif_widths),
                   field_of(options_, &GifOptions::width_id), Preview::Moves),
        check_row("never_enlarge", "gif_never_enlarge_tip",
                  field_of(options_, &GifOptions::never_enlarge), Preview::Moves,
                  [this] { return !engine::fits_under_a_size(options_.goal_id); }),
        note_row("fit_width_note", [this] { return engine::fits_under_a_size(options_.goal_id); }),
        slider_row("gif_fps", engine::GIF_FPS_MIN, engine::GIF_FPS_MAX, {"gif_fps_note", "fps"},
                   field_of(options_, &GifOptions::fps)),
        choice_row("gif_colors", catalogue_list(&I18n::gif_colors),
                   field_of(options_, &GifOptions::colors)),
        choice_row(
            "gif_goal", catalogue_list(&I18n::gif_goals), field_of(options_, &GifOptions::goal_id),
            Preview::Moves,
            [](const QVariant& id, const I18n& tr) { return goal_blocker(id, tr, current_os()); }),
        size_limit_row("size_limit", field_of(options_, &GifOptions::fit_limit_bytes),
                       [this] { return engine::fits_under_a_size(options_.goal_id); }),
        // An empty start is the beginning; an empty length runs to the end, as does one that
        // runs past it.
        time_row("start_sec", field_of(options_, &GifOptions::start_sec)),
        time_row("duration_sec", field_of(options_, &GifOptions::duration_sec), "duration_ph"),
    });
}

std::shared_ptr<queue::Recipe> GifTab::recipe() const {
    return std::make_shared<queue::GifRecipe>(options_);
}

ExportPage::Sizing GifTab::sizing() const {
    engine::GifOptions opts = options_;
    Sizing sizing;
    if (engine::fits_under_a_size(opts.goal_id)) {
        // The fit starts from the "Optimal" GIF at the chosen width, never wider than the clip.
        sizing.limit = opts.fit_limit_bytes;
        opts.goal_id = QStringLiteral("optimal");
        opts.never_enlarge = true;
    }
    // Every option the estimate of a GIF reads; the limit is not one of them.
    sizing.key = QStringList{opts.width_id,
                             QString::number(opts.width_px),
                             QString::number(opts.fps),
                             QString::number(opts.colors),
                             opts.goal_id,
                             QString::number(opts.start_sec, 'g', 12),
                             QString::number(opts.duration_sec, 'g', 12),
                             opts.never_enlarge ? QStringLiteral("bounded") : QString()}
                     .join(QLatin1Char('|'));
    sizing.recipe = std::make_shared<queue::GifRecipe>(opts);
    return sizing;
}

bool GifTab::confirm_start(const std::optional<engine::MediaFacts>& facts) {
    const std::optional<double> stretch =
        engine::gif_stretch_seconds(options_, facts ? facts->seconds : std::nullopt);
    if (!stretch || *stretch <= engine::GIF_LONG_STRETCH_SEC) {
        return true;
    }
    return dialogs_.confirm(
        this, i18n_.t(QStringLiteral("long_gif_title")),
        i18n_.text(QStringLiteral("long_gif_question"),
                   {{QStringLiteral("length"), engine::clock_text(static_cast<qint64>(*stretch))}}),
        i18n_.t(QStringLiteral("long_gif_yes")), i18n_.t(QStringLiteral("long_gif_no")));
}

const char* GifTab::option_refused_by(queue::Refusal refusal) const {
    switch (refusal) {
    case queue::Refusal::StartPastEnd:
    case queue::Refusal::StartAfterLastFrame:
        return "start_sec";
    case queue::Refusal::NoOptimiser:
        return "gif_goal";
    case queue::Refusal::SamePath:
    case queue::Refusal::Unreadable:
        break;
    }
    return nullptr;
}

const char* GifTab::larger_tip_key(const queue::FileRow& row) const {
    if (enlarged(row)) {
        return "larger_tip_gif_enlarged";
    }
    // After "Smallest", never "try Smallest".
    const bool smallest =
        !engine::detail::gif_goal_settings(options_.goal_id).optimiser_options.isEmpty();
    return smallest ? "larger_tip_gif_smallest" : "larger_tip_gif";
}

} // namespace quarnel::ui
