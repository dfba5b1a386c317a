#pragma once

#include "engine/options/gif_options.h"
#include "engine/options/video_options.h"

#include <QString>

// Options written in tests as the catalogue's ids, read as the pages and the command line read
// them: "fit" among the goals sets the size limit (the kind's default one, unless one is set).

namespace quarnel::test_ids {

inline void take_goal(engine::EncodeOptions& options, const QString& id) {
    if (id == engine::FIT_CHOICE_ID) {
        options.size_limit = options.size_limit.value_or(engine::VIDEO_FIT_DEFAULT_BYTES);
        options.goal = engine::Goal::Optimal;
    } else {
        options.goal = engine::choice_or(id, options.goal);
    }
}

inline void take_goal(engine::GifOptions& options, const QString& id) {
    if (id == engine::FIT_CHOICE_ID) {
        options.size_limit = options.size_limit.value_or(engine::GIF_FIT_DEFAULT_BYTES);
        options.goal = engine::Goal::Optimal;
    } else {
        options.goal = engine::choice_or(id, options.goal);
    }
}

} // namespace quarnel::test_ids
