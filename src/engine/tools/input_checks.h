#pragma once

#include "engine/tools/child_process.h"
#include "engine/tools/media_facts.h"
#include "engine/tools/stop_token.h"

#include <QString>

#include <optional>

// Asking ffprobe about an input file, and the check every job runs before it starts ffmpeg.

namespace quarnel::engine {

// A probe may take this much of the processor: far more than any file needs (a second or so), so
// that only a probe gone wrong reaches it. However little a busy machine gives it, it is killed
// after PROBE_WALL_LIMIT_SEC: a file that never answers (a network share gone away).
inline constexpr int PROBE_TIMEOUT_SEC = 12;
inline constexpr int PROBE_WALL_LIMIT_SEC = 120;
inline constexpr detail::RunLimits PROBE_LIMITS{std::chrono::seconds(PROBE_TIMEOUT_SEC),
                                                std::chrono::seconds(PROBE_WALL_LIMIT_SEC)};
inline constexpr char PROBE_MAX_BYTES[] = "8000000";
inline constexpr char PROBE_ANALYZE_US[] = "5000000";

// The container's length in seconds, or no value when ffprobe is missing, fails, times out or
// prints no number. A requested stop kills the ffprobe child at once and gives no value.
std::optional<double> probe_duration_seconds(const QString& path,
                                             const StopToken& stop = StopToken());

// Every stream of the file and the facts of those a conversion takes, from one ffprobe run.
// Facts that ffprobe does not give (no ffprobe, a failure, a time out, "N/A") stay empty; a file
// it ran to the end of and could not read is marked unreadable. A requested stop kills the
// ffprobe child at once and gives no facts.
MediaFacts probe_media(const QString& path, const StopToken& stop = StopToken());

namespace detail {

// Whether the file has a video stream. Asks ffprobe; without an ffprobe that starts, reads the
// stream list that ffmpeg prints for "-i". When no ffmpeg can be located or started there is
// nobody to ask: the answer is yes, and the job then reports the FFmpeg problem itself. Nothing
// when the probe ran out of time or was stopped: that says nothing of the file.
std::optional<bool> probe_has_video_stream(const QString& path,
                                           const StopToken& stop = StopToken());

// Whether ffmpeg's description of its inputs lists a video stream.
bool stream_list_has_video(const QString& ffmpeg_diagnostics);

} // namespace detail

// No value when the file looks encodable, else one short message ("input_is_folder",
// "file_missing", "file_empty", "unreadable", or "probe_timed_out" when the probe ran out of time,
// which says nothing of the file) in the language "ko" or "en". A requested stop
// cuts the probe short; the caller then ignores the answer. `video_seen`: what a probe of the
// file has just found, so that ffprobe is not asked again: a video stream (true) or nothing it
// could read (false).
std::optional<QString> validate_input_for_encode(const QString& path,
                                                 const QString& lang = QStringLiteral("ko"),
                                                 const StopToken& stop = StopToken(),
                                                 std::optional<bool> video_seen = std::nullopt);

} // namespace quarnel::engine
