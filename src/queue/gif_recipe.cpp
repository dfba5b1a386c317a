#include "queue/gif_recipe.h"

#include "engine/fit/gif_fit_job.h"
#include "engine/gif/gif_job.h"
#include "engine/media/goals.h"
#include "engine/media/output_naming.h"
#include "engine/tools/tool_location.h"

#include <algorithm>

namespace quarnel::queue {

engine::FrameSize GifRecipe::output_frame(const engine::FrameSize& input) const {
    int width = engine::gif_width_px(opts_.width_id);
    // Fitting under a size never widens the picture; it may yet narrow it when it runs.
    if ((opts_.never_enlarge || engine::fits_under_a_size(opts_.goal_id)) && input.width > 0) {
        width = std::min(width, input.width);
    }
    return engine::scaled_to_width(input, width);
}

bool GifRecipe::needs_facts() const {
    return engine::gif_has_start(opts_);
}

std::optional<Refusal> GifRecipe::refusal(const std::optional<engine::MediaFacts>& facts) const {
    const bool needs_optimiser =
        !engine::detail::gif_goal_settings(opts_.goal_id).optimiser_options.isEmpty();
    if (needs_optimiser && !engine::gifsicle_exe(os_)) {
        return Refusal::NoOptimiser;
    }
    if (facts && engine::gif_start_past_end(opts_, facts->seconds)) {
        return Refusal::StartPastEnd;
    }
    if (facts && engine::gif_start_after_last_frame(opts_, *facts)) {
        return Refusal::StartAfterLastFrame;
    }
    return std::nullopt;
}

std::unique_ptr<engine::Job> GifRecipe::make_job(const engine::JobFiles& files,
                                                 const QString& lang) const {
    if (engine::fits_under_a_size(opts_.goal_id)) {
        return std::make_unique<engine::GifFitJob>(files, opts_, lang);
    }
    return std::make_unique<engine::GifJob>(files, opts_, lang);
}

QString GifRecipe::output_beside(const QString& input) const {
    return engine::gif_output_path_for(input, opts_.goal_id, opts_.width_id, opts_.fit_limit_bytes);
}

std::optional<engine::SizeEstimate>
GifRecipe::estimate(const QString& input, const std::optional<engine::ClipFacts>& facts,
                    const engine::StopToken& stop, const engine::EarlyEstimate& /*early*/) const {
    // A GIF's estimate tells its answer alone.
    return engine::estimate_size(input, opts_, facts, stop);
}

} // namespace quarnel::queue
