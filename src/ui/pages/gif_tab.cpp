#include "ui/pages/gif_tab.h"

#include "engine/gif/gif_job.h"
#include "engine/jobs/time_left.h"
#include "engine/media/output_naming.h"
#include "engine/tools/tool_location.h"
#include "ui/flow/status_text.h"

#include <algorithm>

namespace quarnel::ui {

namespace {

const ExportPage::Traits GIF_PAGE{
    .object_name = "GifTab",
    .name_key = "tab_gif",
    .browse_title_key = "browse_title_gif",
    .output_hint_key = "output_gif_hint",
    .tip_key = "gif_tip",
    .larger_tip_key = "larger_tip_gif",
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
    : ExportPage(parent, i18n, dialogs, GIF_PAGE) {
    using config::I18n;
    using engine::GifOptions;
    build({
        choice_row("gif_width", catalogue_list(&I18n::gif_widths),
                   field_of(options_, &GifOptions::width_id), Preview::Moves),
        slider_row("gif_fps", engine::GIF_FPS_MIN, engine::GIF_FPS_MAX, {"gif_fps_note", "fps"},
                   field_of(options_, &GifOptions::fps)),
        choice_row("gif_colors", catalogue_list(&I18n::gif_colors),
                   field_of(options_, &GifOptions::colors)),
        choice_row(
            "gif_goal", catalogue_list(&I18n::gif_goals), field_of(options_, &GifOptions::goal_id),
            Preview::Moves,
            [](const QVariant& id, const I18n& tr) { return goal_blocker(id, tr, current_os()); }),
        size_limit_row("size_limit", field_of(options_, &GifOptions::fit_limit_bytes),
                       [this] { return options_.goal_id == QLatin1String("fit"); }),
        // An empty start is the beginning; an empty length runs to the end, as does one that
        // runs past it.
        time_row("start_sec", field_of(options_, &GifOptions::start_sec)),
        time_row("duration_sec", field_of(options_, &GifOptions::duration_sec), "duration_ph"),
    });
}

QString GifTab::output_path_for(const QString& input) const {
    return engine::gif_output_path_for(input, options_.goal_id, options_.width_id,
                                       options_.fit_limit_bytes);
}

engine::FrameSize GifTab::output_frame_for(const engine::FrameSize& input) const {
    int width = engine::gif_width_px(options_.width_id);
    // Fitting under a size never widens the picture; it may yet narrow it when it runs.
    if (options_.goal_id == QLatin1String("fit") && input.width > 0) {
        width = std::min(width, input.width);
    }
    return engine::scaled_to_width(input, width);
}

std::optional<QString> GifTab::refusal_for(const engine::MediaFacts& facts) {
    if (!engine::gif_start_past_end(options_, facts.seconds)) {
        return std::nullopt;
    }
    mark_option("start_sec");
    return i18n_.text(
        QStringLiteral("start_past_end"),
        {{QStringLiteral("length"), engine::clock_text(static_cast<qint64>(*facts.seconds))}});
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

engine::JobHandle GifTab::start_job(const JobOrder& order) {
    return engine::run_gif_encode(order.input, order.output, options_, order.senders.on_progress,
                                  order.senders.on_done, order.senders.on_log, order.lang);
}

} // namespace quarnel::ui
