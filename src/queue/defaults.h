#pragma once

#include "common/os.h"
#include "engine/gif/gif_command.h"
#include "engine/video/encode_profiles.h"

// What a new page and the command line start with: the options' own defaults, with the encoder
// this system starts with, and pictures that are never made larger than the input's.

namespace quarnel::queue {

inline engine::EncodeOptions video_defaults(Os os = current_os()) {
    engine::EncodeOptions options;
    options.encoder_id = engine::default_encoder_id(os);
    options.never_enlarge = true;
    return options;
}

inline engine::GifOptions gif_defaults() {
    engine::GifOptions options;
    options.never_enlarge = true;
    return options;
}

} // namespace quarnel::queue
