#pragma once

#include "engine/stop_token.h"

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

namespace detail {

// Whether the file has a video stream. Asks ffprobe; without an ffprobe that starts, reads the
// stream list that ffmpeg prints for "-i". When no ffmpeg can be located or started there is
// nobody to ask: the answer is yes, and the job then reports the FFmpeg problem itself.
bool probe_has_video_stream(const QString& path, const StopToken& stop = StopToken());

// Whether ffmpeg's description of its inputs lists a video stream.
bool stream_list_has_video(const QString& ffmpeg_diagnostics);

} // namespace detail

// No value when the file looks encodable, else one short message ("file_missing",
// "file_empty" or "unreadable") in the language "ko" or "en". A requested stop cuts the probe
// short; the caller then ignores the answer.
std::optional<QString> validate_input_for_encode(const QString& path,
                                                 const QString& lang = QStringLiteral("ko"),
                                                 const StopToken& stop = StopToken());

} // namespace quarnel::engine
