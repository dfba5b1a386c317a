#pragma once

#include "engine/estimate/size_figure.h"
#include "engine/gif/gif_plan.h"
#include "engine/tools/media_facts.h"
#include "engine/tools/stop_token.h"
#include "engine/video/video_plan.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The size a conversion would come to, told before it runs: a few short stretches of the clip
// are coded exactly as the job's plan codes the whole (the same stream, filters and encoder),
// measured frame by frame, and the whole is worked out from them. Nothing is written beside the
// input: the samples live in a temporary folder of the estimate's own, gone however it ends.

namespace quarnel::engine {

// The size of the video the plan makes of the input; `facts` are what the probe the plan was made
// from found (its length, rate and sound). Nothing when its length is unknown, FFmpeg is missing
// or fails, or a stop was requested: a requested stop kills the running child at once. Blocks;
// call it off the thread that shows anything. `early` hears the first figure of a clip long
// enough to be sampled; the answer is the same with or without it.
std::optional<SizeEstimate> estimate_plan(const QString& input, const VideoPlan& plan,
                                          const MediaFacts& facts,
                                          const StopToken& stop = StopToken(),
                                          const EarlyEstimate& early = {});

// The size of the GIF the plan makes of the input's stretch; the same rules. A goal whose
// optimiser is not installed gives nothing.
std::optional<SizeEstimate> estimate_plan(const QString& input, const GifPlan& plan,
                                          const MediaFacts& facts,
                                          const StopToken& stop = StopToken());

// The same for the options alone: the clip is probed when `facts` are not given, and the plan is
// made from the options and the facts as a job makes it.
std::optional<SizeEstimate> estimate_size(const QString& input, const EncodeOptions& opts,
                                          const std::optional<MediaFacts>& facts,
                                          const StopToken& stop = StopToken(),
                                          const EarlyEstimate& early = {});
std::optional<SizeEstimate> estimate_size(const QString& input, const GifOptions& opts,
                                          const std::optional<MediaFacts>& facts,
                                          const StopToken& stop = StopToken());

} // namespace quarnel::engine
