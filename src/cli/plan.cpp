/*
 * Builds the recipe for a plan: a video recipe for the Video command, a GIF recipe otherwise, with
 * the plan's output folder set on either.
 */
#include "cli/plan.h"

#include "queue/gif_recipe.h"
#include "queue/video_recipe.h"

namespace quarnel::cli {

std::shared_ptr<const queue::Recipe> recipe_for(const Plan& plan) {
    std::shared_ptr<queue::Recipe> recipe;
    if (plan.command == Command::Video) {
        recipe = std::make_shared<queue::VideoRecipe>(plan.video);
    } else {
        recipe = std::make_shared<queue::GifRecipe>(plan.gif);
    }
    recipe->output_folder = plan.output_dir;
    return recipe;
}

} // namespace quarnel::cli
