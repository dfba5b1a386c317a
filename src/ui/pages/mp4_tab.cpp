#include "ui/pages/mp4_tab.h"

#include "engine/media/goals.h"
#include "engine/video/video_command.h"
#include "queue/defaults.h"
#include "queue/video_recipe.h"
#include "ui/widgets/slot_guard.h"

namespace quarnel::ui {

namespace {

const ExportPage::Traits VIDEO_PAGE{
    .object_name = "Mp4Tab",
    .name_key = "tab_mp4",
    .browse_title_key = "browse_video",
    .output_hint_key = "output_mp4_hint",
    .tip_key = nullptr,
    .kept_tip_key = "kept_tip_video",
    .weighted_log = true,
    .browse_inset = 4,
};

} // namespace

Mp4Tab::Mp4Tab(QWidget* parent, config::I18n& i18n, Dialogs& dialogs, Os os)
    : ExportPage(parent, i18n, dialogs, VIDEO_PAGE) {
    using config::I18n;
    using engine::EncodeOptions;
    options_ = queue::video_defaults(os);
    build({
        choice_row("resolution", catalogue_list(&I18n::resolutions),
                   field_of(options_, &EncodeOptions::resolution_id), Preview::Moves),
        check_row("never_enlarge", "never_enlarge_tip",
                  field_of(options_, &EncodeOptions::never_enlarge), Preview::Moves,
                  [this] { return !engine::fits_under_a_size(options_.goal_id); }),
        note_row("fit_resolution_note",
                 [this] { return engine::fits_under_a_size(options_.goal_id); }),
        choice_row("goal", catalogue_list(&I18n::goals),
                   field_of(options_, &EncodeOptions::goal_id), Preview::Moves),
        size_limit_row("size_limit", field_of(options_, &EncodeOptions::fit_limit_bytes),
                       [this] { return engine::fits_under_a_size(options_.goal_id); }),
        choice_row(
            "encoder", [os](const I18n& tr) { return choices_of(tr.encoders(os)); },
            field_of(options_, &EncodeOptions::encoder_id), Preview::Stays,
            [this](const QVariant& id, const I18n& tr) { return encoder_problem(id, tr); },
            BlockedEntries::Unavailable),
        choice_row("output_format", catalogue_list(&I18n::output_formats),
                   field_of(options_, &EncodeOptions::output_format_id), Preview::Moves),
        choice_row("audio", catalogue_list(&I18n::audio),
                   field_of(options_, &EncodeOptions::audio_kbps)),
        // Every other tag is kept; only where the clip was filmed is a choice.
        check_row("keep_location", "keep_location_tip",
                  field_of(options_, &EncodeOptions::keep_location), Preview::Stays, {}),
    });
}

void Mp4Tab::use_encoder_checks(queue::EncoderChecks* checks) {
    checks_ = checks;
    if (checks != nullptr) {
        connect(checks, &queue::EncoderChecks::checked, this,
                [this] { guard_slot("encoder check", [&] { show_option_again("encoder"); }); });
        show_option_again("encoder");
    }
}

QString Mp4Tab::encoder_problem(const QVariant& encoder_id, const config::I18n& tr) const {
    if (checks_ == nullptr) {
        return {};
    }
    const std::optional<engine::EncoderCheck> check = checks_->result(encoder_id.toString());
    if (!check || check->works()) {
        return {};
    }
    return tr.text(QStringLiteral("encoder_unusable_here"),
                   {{QStringLiteral("reason"), engine::encoder_check_reason(*check, tr.lang())}});
}

bool Mp4Tab::offer_another_way(const queue::FileRow& row) {
    if (!engine::is_hardware_encoder(options_.encoder_id)) {
        return false;
    }
    const bool again = dialogs_.confirm(this, i18n_.t(QStringLiteral("dlg_fail")),
                                        row.message + QStringLiteral("\n\n") +
                                            i18n_.t(QStringLiteral("hw_try_processor")),
                                        i18n_.t(QStringLiteral("hw_try_processor_yes")),
                                        i18n_.t(QStringLiteral("hw_try_processor_no")));
    if (again) {
        // The processor's encoder of the same kind: HEVC stays HEVC.
        options_.encoder_id = engine::detail::encodes_hevc(options_.encoder_id)
                                  ? QStringLiteral("cpu_h265")
                                  : QStringLiteral("cpu_h264");
        show_option_again("encoder");
        export_again();
    }
    return true;
}

std::shared_ptr<queue::Recipe> Mp4Tab::recipe() const {
    return std::make_shared<queue::VideoRecipe>(options_);
}

ExportPage::Sizing Mp4Tab::sizing() const {
    engine::EncodeOptions opts = options_;
    Sizing sizing;
    if (engine::fits_under_a_size(opts.goal_id)) {
        // The fit first tries the "Optimal" quality, never above the clip's picture; it is kept
        // when it fits.
        sizing.limit = opts.fit_limit_bytes;
        sizing.limit_within_clip = true;
        opts.goal_id = QStringLiteral("optimal");
        opts.never_enlarge = true;
    }
    // Every option the estimate of a video reads; the limit is not one of them.
    sizing.key =
        QStringList{
            opts.resolution_id,    opts.goal_id,
            opts.encoder_id,       QString::number(opts.audio_kbps),
            opts.output_format_id, opts.never_enlarge ? QStringLiteral("bounded") : QString()}
            .join(QLatin1Char('|'));
    sizing.recipe = std::make_shared<queue::VideoRecipe>(opts);
    return sizing;
}

const char* Mp4Tab::larger_tip_key(const queue::FileRow& row) const {
    if (enlarged(row)) {
        return "larger_tip_enlarged";
    }
    // H.265 is what makes the same picture smaller; with it chosen already, a smaller picture.
    return engine::detail::encodes_hevc(options_.encoder_id) ? "larger_tip_video"
                                                             : "larger_tip_h265";
}

} // namespace quarnel::ui
