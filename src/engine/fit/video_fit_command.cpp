/*
 * Derives a pass's settings from its rate control: a study discards its output, and constant
 * quality sets no frame-rate mode.
 */
#include "engine/fit/video_fit_command.h"

namespace quarnel::engine {

VideoPass fit_pass(const RateControl& rate) {
    VideoPass pass;
    pass.rate = rate;
    pass.discard = rate.kind == RateControl::Kind::Study;
    if (rate.kind != RateControl::Kind::Quality) {
        pass.fps_mode = QLatin1String(FIT_FPS_MODE);
    }
    return pass;
}

} // namespace quarnel::engine
