#pragma once

#include "engine/media/frame_size.h"
#include "engine/tools/stop_token.h"

#include <QString>

#include <optional>

// Asking ffprobe about an input file, and the check every job runs before it starts ffmpeg.

namespace quarnel::engine {

inline constexpr int PROBE_TIMEOUT_SEC = 12;
inline constexpr char PROBE_MAX_BYTES[] = "8000000";
inline constexpr char PROBE_ANALYZE_US[] = "5000000";

// The container's length in seconds, or no value when ffprobe is missing, fails, times out or
// prints no number. A requested stop kills the ffprobe child at once and gives no value.
std::optional<double> probe_duration_seconds(const QString& path,
                                             const StopToken& stop = StopToken());

// What a page shows of a chosen file, from one ffprobe run: its length, and the size of its
// first video stream's picture as it is shown (a clip that its display matrix turns by a
// quarter has width and height swapped, as ffmpeg turns it upright when converting). With them
// come what tells where the picture's last frame begins: the stream's frame rate (the rate its
// timestamps fall on) and where its picture ends, in seconds from the clip's start, as a GIF's
// start is counted; a container that keeps no length per stream leaves that empty.
struct MediaFacts {
    std::optional<double> seconds;
    std::optional<FrameSize> frame;
    std::optional<double> fps;
    std::optional<double> picture_end;
    // ffprobe ran to its end and could not read the file at all: no job can convert it.
    bool unreadable = false;
};

// A probed length worth believing: finite, above zero and below a week. Anything else (a broken
// container can claim years) is as good as no length.
bool plausible_duration(double seconds);

// Facts that ffprobe does not give (no ffprobe, a failure, a time out, "N/A") stay empty. A
// requested stop kills the ffprobe child at once and gives no facts.
MediaFacts probe_media(const QString& path, const StopToken& stop = StopToken());

namespace detail {

// The facts in ffprobe's "key=value" lines for the format's duration and start time and the
// stream's width, height, display rotation, frame rate, start time and duration. A duration
// inside a "[STREAM]" section is the stream's; any other is the clip's.
MediaFacts media_facts_from(const QString& ffprobe_output);

// "30000/1001" -> 29.97; nothing for "0/0" and other rates that are no rate (none above 1000).
std::optional<double> frame_rate_of(const QString& rational);

// Whether the file has a video stream. Asks ffprobe; without an ffprobe that starts, reads the
// stream list that ffmpeg prints for "-i". When no ffmpeg can be located or started there is
// nobody to ask: the answer is yes, and the job then reports the FFmpeg problem itself.
bool probe_has_video_stream(const QString& path, const StopToken& stop = StopToken());

// Whether ffmpeg's description of its inputs lists a video stream.
bool stream_list_has_video(const QString& ffmpeg_diagnostics);

} // namespace detail

// No value when the file looks encodable, else one short message ("input_is_folder",
// "file_missing", "file_empty" or "unreadable") in the language "ko" or "en". A requested stop
// cuts the probe short; the caller then ignores the answer. `video_seen`: what a probe of the
// file has just found, so that ffprobe is not asked again: a video stream (true) or nothing it
// could read (false).
std::optional<QString> validate_input_for_encode(const QString& path,
                                                 const QString& lang = QStringLiteral("ko"),
                                                 const StopToken& stop = StopToken(),
                                                 std::optional<bool> video_seen = std::nullopt);

} // namespace quarnel::engine
