#pragma once

#include "common/os.h"
#include "engine/options/gif_options.h"
#include "engine/options/video_options.h"

// What a new page and the command line start with: the options' own defaults, with the encoder
// this system starts with, and pictures that are never made larger than the input's.

namespace quarnel::queue {

inline engine::EncodeOptions video_defaults(Os os = current_os()) {
    engine::EncodeOptions options;
    options.encoder = engine::default_encoder(os);
    options.never_enlarge = true;
    return options;
}

inline engine::GifOptions gif_defaults() {
    engine::GifOptions options;
    options.never_enlarge = true;
    return options;
}

} // namespace quarnel::queue
