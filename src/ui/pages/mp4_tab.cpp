/*
 * Builds the video page from option rows bound to one EncodeOptions value, explains why an encoder
 * or HDR cannot be used, and offers a processor encoder after a hardware one has failed. The
 * encoder row asks encoder_problem(), which relies on checks_; those come in through
 * use_encoder_checks() after construction, and each reported check has the row shown again.
 * recipe() passes the options on as they stand, while sizing() works on a copy with the size limit
 * taken out.
 */
#include "ui/pages/mp4_tab.h"

#include "engine/video/video_plan.h"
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
    // The defaults depend on the platform and have to be in place before build() makes the rows
    // bound to them.
    options_ = queue::video_defaults(os);
    // While the rows are built checks_ is still null, so encoder_problem() blocks no encoder yet.
    // The encoder list captures os by value, which keeps it valid if the list is asked for after
    // the constructor has returned.
    build({
        choice_row("resolution", catalogue_list(&I18n::resolutions),
                   choice_field_of(options_, &EncodeOptions::resolution), Preview::Moves),
        check_row("never_enlarge", "never_enlarge_tip",
                  field_of(options_, &EncodeOptions::never_enlarge), Preview::Moves,
                  [this] { return !options_.size_limit; }),
        note_row("fit_resolution_note", [this] { return options_.size_limit.has_value(); }),
        choice_row("goal", catalogue_list(&I18n::goals), goal_field_of(options_, fit_limit_),
                   Preview::Moves),
        size_limit_row("size_limit", limit_field_of(options_, fit_limit_),
                       [this] { return options_.size_limit.has_value(); }),
        choice_row(
            "encoder", [os](const I18n& tr) { return choices_of(tr.encoders(os)); },
            // The encoder decides whether an HDR clip stays HDR, which the output line tells.
            choice_field_of(options_, &EncodeOptions::encoder), Preview::Moves,
            [this](const QVariant& id, const I18n& tr) { return encoder_problem(id, tr); },
            BlockedEntries::Unavailable),
        choice_row("output_format", catalogue_list(&I18n::output_formats),
                   choice_field_of(options_, &EncodeOptions::format), Preview::Moves),
        check_row("keep_hdr", "keep_hdr_tip", field_of(options_, &EncodeOptions::keep_hdr),
                  Preview::Moves, {}, [this](const I18n& tr) { return keep_hdr_problem(tr); }),
        choice_row("audio", catalogue_list(&I18n::audio),
                   field_of(options_, &EncodeOptions::audio_kbps)),
        // Every other tag is kept; only where the clip was filmed is a choice.
        check_row("keep_location", "keep_location_tip",
                  field_of(options_, &EncodeOptions::keep_location), Preview::Stays, {}),
    });
}

// Null is accepted and leaves every encoder without a reported problem.
void Mp4Tab::use_encoder_checks(queue::EncoderChecks* checks) {
    checks_ = checks;
    if (checks != nullptr) {
        // With this as the context object, Qt drops the connection when either the page or the
        // checks object is destroyed.
        connect(checks, &queue::EncoderChecks::checked, this,
                [this] { guard_slot("encoder check", [&] { show_option_again("encoder"); }); });
        // A check that answered before the connection was made sends no signal to this page, so
        // the row is shown again once here.
        show_option_again("encoder");
    }
}

// An empty string means the encoder may be picked. checks_ is a QPointer and turns null when the
// checks object is destroyed, so the first test covers that case as well.
QString Mp4Tab::encoder_problem(const QVariant& encoder_id, const config::I18n& tr) const {
    if (checks_ == nullptr) {
        return {};
    }
    const std::optional<engine::EncoderCheck> check =
        checks_->result(engine::choice_or(encoder_id.toString(), engine::Encoder::CpuH264));
    // No result yet counts as usable: an entry is blocked only once its check has failed.
    if (!check || check->works()) {
        return {};
    }
    return tr.text(QStringLiteral("encoder_unusable_here"),
                   {{QStringLiteral("reason"), engine::encoder_check_reason(*check, tr.lang())}});
}

// The answer depends on options_ as a whole, so it can change with the encoder as well as with the
// container.
QString Mp4Tab::keep_hdr_problem(const config::I18n& tr) const {
    const std::optional<engine::HdrKeepBlock> block = engine::hdr_keep_block(options_);
    if (!block) {
        return {};
    }
    // There is no default case, so a compiler can warn when HdrKeepBlock gains a value; until it
    // is handled, the return after the switch reports no problem for it.
    switch (*block) {
    case engine::HdrKeepBlock::Encoder:
        return tr.t(QStringLiteral("keep_hdr_needs_h265"));
    case engine::HdrKeepBlock::Container:
        return tr.t(QStringLiteral("keep_hdr_needs_container"));
    }
    return {};
}

// False means that nothing was asked here, which is the case for an encoder that is not a hardware
// one.
bool Mp4Tab::offer_another_way(const queue::FileRow& row) {
    if (!engine::is_hardware(options_.encoder)) {
        return false;
    }
    const bool again = dialogs_.confirm(this, i18n_.t(QStringLiteral("dlg_fail")),
                                        row.message + QStringLiteral("\n\n") +
                                            i18n_.t(QStringLiteral("hw_try_processor")),
                                        i18n_.t(QStringLiteral("hw_try_processor_yes")),
                                        i18n_.t(QStringLiteral("hw_try_processor_no")));
    if (again) {
        // The processor's encoder of the same kind: HEVC stays HEVC.
        options_.encoder = engine::processor_encoder_for(engine::codec_of(options_.encoder));
        // The order matters: options_ already holds the new encoder, the row then shows it, and
        // only after that does the export start again. The processor encoder stays the page's
        // choice afterwards.
        show_option_again("encoder");
        export_again();
    }
    // True after a refusal too, because the question has already shown the failure message to the
    // user.
    return true;
}

// The size limit stays in these options, unlike in the recipe that sizing() makes.
std::shared_ptr<queue::Recipe> Mp4Tab::recipe() const {
    return std::make_shared<queue::VideoRecipe>(options_);
}

ExportPage::Sizing Mp4Tab::sizing() const {
    engine::EncodeOptions opts = options_;
    Sizing sizing;
    if (opts.size_limit) {
        // The fit first tries the goal's quality, never above the clip's picture; it is kept
        // when it fits.
        sizing.limit = *opts.size_limit;
        sizing.limit_within_clip = true;
        // Cleared after being copied to sizing.limit. The goal is left alone, unlike on the GIF
        // page, so another goal gives another key even under the same limit.
        opts.size_limit.reset();
        opts.never_enlarge = true;
    }
    // Every option the estimate of a video reads; the limit is not one of them.
    sizing.key =
        QStringList{engine::id_of(opts.resolution),
                    engine::id_of(opts.goal),
                    engine::id_of(opts.encoder),
                    QString::number(opts.audio_kbps),
                    engine::id_of(opts.format),
                    opts.never_enlarge ? QStringLiteral("bounded") : QString(),
                    engine::can_keep_hdr(opts) && opts.keep_hdr ? QStringLiteral("hdr") : QString()}
            .join(QLatin1Char('|'));
    // keep_hdr enters the key only where can_keep_hdr() allows it, so ticking it with an encoder
    // that cannot keep HDR leaves the key unchanged. keep_location travels in the recipe but is
    // not part of the key.
    sizing.recipe = std::make_shared<queue::VideoRecipe>(opts);
    return sizing;
}

// Enlargement is tested first, so an enlarged H.264 video gets that tip and not the advice to
// switch to H.265.
const char* Mp4Tab::larger_tip_key(const queue::FileRow& row) const {
    if (enlarged(row)) {
        return "larger_tip_enlarged";
    }
    // H.265 is what makes the same picture smaller; with it chosen already, a smaller picture.
    return engine::codec_of(options_.encoder) == engine::Codec::Hevc ? "larger_tip_video"
                                                                     : "larger_tip_h265";
}

} // namespace quarnel::ui
