#include "ui/pages/mp4_tab.h"

#include "engine/fit/video_fit_budget.h"
#include "engine/media/output_naming.h"
#include "engine/video/video_job.h"

namespace quarnel::ui {

namespace {

const ExportPage::Traits VIDEO_PAGE{
    .object_name = "Mp4Tab",
    .name_key = "tab_mp4",
    .browse_title_key = "browse_video",
    .output_hint_key = "output_mp4_hint",
    .tip_key = nullptr,
    .larger_tip_key = "larger_tip_video",
    .weighted_log = true,
    .browse_inset = 4,
};

} // namespace

Mp4Tab::Mp4Tab(QWidget* parent, config::I18n& i18n, Dialogs& dialogs, Os os)
    : ExportPage(parent, i18n, dialogs, VIDEO_PAGE) {
    using config::I18n;
    using engine::EncodeOptions;
    options_.encoder_id = engine::default_encoder_id(os);
    build({
        choice_row("resolution", catalogue_list(&I18n::resolutions),
                   field_of(options_, &EncodeOptions::resolution_id), Preview::Moves),
        choice_row("goal", catalogue_list(&I18n::goals),
                   field_of(options_, &EncodeOptions::goal_id), Preview::Moves),
        size_limit_row("size_limit", field_of(options_, &EncodeOptions::fit_limit_bytes),
                       [this] { return fits_under_a_size(); }),
        choice_row(
            "encoder", [os](const I18n& tr) { return choices_of(tr.encoders(os)); },
            field_of(options_, &EncodeOptions::encoder_id)),
        choice_row("output_format", catalogue_list(&I18n::output_formats),
                   field_of(options_, &EncodeOptions::output_format_id), Preview::Moves),
        choice_row("audio", catalogue_list(&I18n::audio),
                   field_of(options_, &EncodeOptions::audio_kbps)),
    });
}

QString Mp4Tab::output_path_for(const QString& input) const {
    return engine::output_path_for(input, options_.output_format_id, options_.resolution_id,
                                   options_.goal_id, options_.fit_limit_bytes);
}

engine::FrameSize Mp4Tab::output_frame_for(const engine::FrameSize& input) const {
    // Fitting under a size never enlarges; it may yet choose a smaller frame when it runs.
    const QString resolution = fits_under_a_size()
                                   ? engine::resolution_within(options_.resolution_id, input)
                                   : options_.resolution_id;
    return engine::video_output_frame(input, resolution);
}

bool Mp4Tab::fits_under_a_size() const {
    return options_.goal_id == QLatin1String("fit");
}

engine::JobHandle Mp4Tab::start_job(const JobOrder& order) {
    return engine::run_ffmpeg_encode(order.input, order.output, options_, order.senders.on_progress,
                                     order.senders.on_done, order.senders.on_log, order.lang);
}

} // namespace quarnel::ui
