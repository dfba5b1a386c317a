/*
 * Answers the queue's questions about a video by handing one fixed set of options to the engine.
 * The HDR answer and the job both start from plan_video over those options, so a change to the
 * planning reaches both. A size limit changes the path taken: it forces the no-enlarging rule and
 * selects the fitting job.
 */
#include "queue/video_recipe.h"

#include "queue/encoder_checks.h"

#include "engine/fit/video_fit_budget.h"
#include "engine/fit/video_fit_job.h"
#include "engine/media/output_naming.h"
#include "engine/video/video_job.h"
#include "engine/video/video_plan.h"

namespace quarnel::queue {

engine::FrameSize VideoRecipe::output_frame(const engine::FrameSize& input) const {
    // Fitting under a size never enlarges; it may yet choose a smaller frame when it runs.
    if (opts_.size_limit) {
        // The literal true overrides never_enlarge, which counts only when no limit is set.
        return engine::video_output_frame(input, opts_.resolution, true);
    }
    return engine::video_output_frame(input, opts_.resolution, opts_.never_enlarge);
}

std::optional<HdrResult> VideoRecipe::hdr_result(const engine::MediaFacts& facts) const {
    switch (engine::plan_video(opts_, facts).range) {
    case engine::DynamicRange::ToneMapped:
        return HdrResult::ToSdr;
    case engine::DynamicRange::KeptHdr:
        return HdrResult::StaysHdr;
    // No HDR result to tell: the switch ends and the caller gets nothing.
    case engine::DynamicRange::AsTagged:
        break;
    }
    return std::nullopt;
}

std::unique_ptr<engine::Job> VideoRecipe::make_job(const engine::JobFiles& files,
                                                   const QString& lang) const {
    const engine::VideoPlan plan = engine::plan_video(opts_, files.probed);
    // Both jobs take the same plan; the limit decides only which class runs it.
    if (opts_.size_limit) {
        return std::make_unique<engine::VideoFitJob>(files, plan, lang);
    }
    return std::make_unique<engine::VideoJob>(files, plan, lang);
}

std::optional<QString> VideoRecipe::run_refusal(const config::I18n& texts) const {
    return encoder_refusal(opts_.encoder, texts);
}

// The codec goes into the name, not the encoder: two encoders of one codec ask for the same path
// when the other options are equal.
QString VideoRecipe::output_beside(const QString& input) const {
    return engine::output_path_for(input, opts_.format, opts_.resolution, opts_.goal,
                                   opts_.size_limit, engine::codec_of(opts_.encoder));
}

std::optional<engine::SizeEstimate>
VideoRecipe::estimate(const QString& input, const std::optional<engine::MediaFacts>& facts,
                      const engine::StopToken& stop, const engine::EarlyEstimate& early) const {
    // The plan the job would make of the same options and the same probe.
    return engine::estimate_size(input, opts_, facts, stop, early);
}

} // namespace quarnel::queue
