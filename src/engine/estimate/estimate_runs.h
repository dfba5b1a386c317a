#pragma once

#include "engine/estimate/size_figure.h"
#include "engine/gif/gif_plan.h"
#include "engine/media/clip_samples.h"
#include "engine/tools/media_facts.h"
#include "engine/tools/stop_token.h"
#include "engine/video/video_plan.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>

// What every estimate does around its samples: runs a child to its end, a folder of its own for
// what it writes, the clip's key frames (where samples are moved to, and how often the picture
// changes), and the clock.

namespace quarnel::engine::detail {

// Runs a child to its end; its standard output when it succeeded.
std::optional<QString> run_to_end(const QStringList& argv, const StopToken& stop);

// A folder of the estimate's own for what it writes on the way, gone with the object.
std::optional<QTemporaryDir> scratch_folder();

// A figure of so many bytes; nothing for none.
std::optional<SizeEstimate> measured(double bytes);

// How often the picture of the video stream (its number; the first when not given) changes over
// `seconds` from `from` on, from its key frames; nothing when they are too far apart to tell (a
// change between two of them counts once however many there were).
std::optional<int> picture_changes(const QString& input, double from, double seconds,
                                   std::optional<int> video_stream, const StopToken& stop);

// The samples moved to the key frames nearest their places, of those from `from` to `to`
// seconds; where they were when the key frames cannot be listed.
ClipSamples at_key_frames(const QString& input, const ClipSamples& samples, double from, double to,
                          std::optional<int> video_stream, const StopToken& stop);

// Runs the body with the time it took; nothing when it gives nothing, stops or throws (no
// ffmpeg, no temporary folder). The body tells its early figure through the one it is handed,
// which stamps it with the time so far and keeps it back once a stop is requested.
std::optional<SizeEstimate>
timed(const StopToken& stop, const EarlyEstimate& early,
      const std::function<std::optional<SizeEstimate>(const EarlyEstimate&)>& body);

} // namespace quarnel::engine::detail

namespace quarnel::engine::detail {

// The estimates of each kind, for facts with a believable length; `tell_early` as timed hands
// it.
std::optional<SizeEstimate> estimate_video(const QString& input, const VideoPlan& plan,
                                           const MediaFacts& facts, const StopToken& stop,
                                           const EarlyEstimate& tell_early);
std::optional<SizeEstimate> estimate_gif(const QString& input, const GifPlan& plan,
                                         const MediaFacts& facts, const StopToken& stop);

} // namespace quarnel::engine::detail
