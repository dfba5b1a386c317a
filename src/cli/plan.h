#pragma once

#include "engine/gif/gif_command.h"
#include "engine/video/encode_profiles.h"
#include "queue/defaults.h"
#include "queue/recipe.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// What one run of the command line does: one command's settings over a list of files.

namespace quarnel::cli {

enum class Command { Video, Gif };

struct Plan {
    Command command = Command::Video;
    engine::EncodeOptions video = queue::video_defaults();
    engine::GifOptions gif = queue::gif_defaults();
    QStringList files;                 // as given on the command line
    std::optional<QString> output_dir; // results beside each input when not set
    QString lang;                      // "ko" or "en"
    bool json = false;
    std::optional<QString> log_path;
    bool verbose = false;
    // Tell the size each file would come to, and make none.
    bool estimate = false;
    // A desktop notification when the run ends.
    bool notify = false;
};

// What the plan does to each file, as the pages would do it, with the results beside the inputs
// or in the plan's output folder.
std::shared_ptr<const queue::Recipe> recipe_for(const Plan& plan);

} // namespace quarnel::cli
