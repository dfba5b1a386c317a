#pragma once

#include "engine/options/gif_options.h"
#include "engine/tools/media_facts.h"

#include <QString>

#include <optional>

// The stretch of a clip a GIF covers: its start and length as ffmpeg reads them, and what they
// leave of a clip of a known length.

namespace quarnel::engine {

// The largest start or length written on the command line; larger ones, infinity included, are
// written as this. It lies past the end of any video (over 31,000 years) and well inside
// ffmpeg's times, which are 64-bit counts of microseconds: ffmpeg refuses a larger number.
inline constexpr double GIF_SECONDS_MAX = 1e12;

namespace detail {

// The fewest significant digits that read back as the same number, written out in plain
// decimal, always with a point: 10.0 stays "10.0", 1e17 is "100000000000000000.0", 0.00005 is
// "0.00005". Never exponent notation, which ffmpeg does not read as a time. Infinity and NaN
// give "inf" and "nan"; gif_seconds_arg keeps them off the command line.
QString seconds_text(double seconds);
// A start or length as the command line and the log show it: seconds_text of the value, kept
// within GIF_SECONDS_MAX either side of 0 (NaN gives "0.0"), so always a number ffmpeg reads.
QString gif_seconds_arg(double seconds);

} // namespace detail

bool gif_has_start(const GifOptions& opts);
bool gif_has_length(const GifOptions& opts);
// How many seconds of video the GIF covers: the length asked for, cut short at the clip's end
// when the clip's length is known; with no length asked for, from the start to the clip's end.
// Nothing when that depends on a clip length that is not known.
std::optional<double> gif_stretch_seconds(const GifOptions& opts,
                                          std::optional<double> clip_seconds);
// Whether the start lies at or past the end of a clip of that length, so the GIF would have no
// frame. Never while the length is unknown or not plausible_duration.
bool gif_start_past_end(const GifOptions& opts, std::optional<double> clip_seconds);
// How far a frame's time may be off the rate's ticks: containers round timestamps to a
// millisecond.
inline constexpr double FRAME_TIME_SLACK_SEC = 0.001;
// Where the clip's last frame begins, in seconds from its start: the last tick of its frame rate
// before its picture ends (or, where the container keeps no length per stream, before the clip
// ends). Nothing without a rate or a believable end.
std::optional<double> gif_last_frame_start(const MediaFacts& facts);
// Whether the start lies after the beginning of the clip's last frame. ffmpeg takes only the
// frames that begin at or after the start, so the GIF would have none, though the start lies
// before the clip's end.
bool gif_start_after_last_frame(const GifOptions& opts, const MediaFacts& facts);
// A GIF longer than this is almost always a mistake (a whole film rather than a moment of it):
// the page asks before making one.
inline constexpr double GIF_LONG_STRETCH_SEC = 60.0;

} // namespace quarnel::engine
