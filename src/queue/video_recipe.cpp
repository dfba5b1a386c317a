#include "queue/video_recipe.h"

#include "engine/fit/video_fit_budget.h"
#include "engine/fit/video_fit_job.h"
#include "engine/media/goals.h"
#include "engine/media/output_naming.h"
#include "engine/video/video_job.h"

namespace quarnel::queue {

engine::FrameSize VideoRecipe::output_frame(const engine::FrameSize& input) const {
    // Fitting under a size never enlarges; it may yet choose a smaller frame when it runs.
    if (engine::fits_under_a_size(opts_.goal_id)) {
        return engine::video_output_frame(input,
                                          engine::resolution_within(opts_.resolution_id, input));
    }
    return engine::video_output_frame(input, opts_.resolution_id, opts_.never_enlarge);
}

std::unique_ptr<engine::Job> VideoRecipe::make_job(const engine::JobFiles& files,
                                                   const QString& lang) const {
    if (engine::fits_under_a_size(opts_.goal_id)) {
        return std::make_unique<engine::VideoFitJob>(files, opts_, lang);
    }
    return std::make_unique<engine::VideoJob>(files, opts_, lang);
}

QString VideoRecipe::output_beside(const QString& input) const {
    return engine::output_path_for(input, opts_.output_format_id, opts_.resolution_id,
                                   opts_.goal_id, opts_.fit_limit_bytes);
}

std::optional<engine::SizeEstimate>
VideoRecipe::estimate(const QString& input, const std::optional<engine::ClipFacts>& facts,
                      const engine::StopToken& stop, const engine::EarlyEstimate& early) const {
    return engine::estimate_size(input, opts_, facts, stop, early);
}

} // namespace quarnel::queue
