#pragma once

#include "common/bilingual.h"

#include <QLatin1StringView>
#include <QString>

// The short messages that tell the user why a job failed, in Korean and English. They name the
// cause and what to do, and never hold FFmpeg's text, an exit code or a path.

namespace quarnel::engine {

// The keys of the message table, for callers that want one of its texts (detail::t).
namespace message_keys {
inline constexpr QLatin1StringView INVALID_DATA{"invalid_data"};
inline constexpr QLatin1StringView NO_VIDEO{"no_video"};
inline constexpr QLatin1StringView FILE_MISSING{"file_missing"};
// The input is a folder (a name such as "clips.mp4" can belong to one).
inline constexpr QLatin1StringView INPUT_IS_FOLDER{"input_is_folder"};
inline constexpr QLatin1StringView FILE_EMPTY{"file_empty"};
inline constexpr QLatin1StringView UNREADABLE{"unreadable"};
inline constexpr QLatin1StringView HW_NVENC{"hw_nvenc"};
inline constexpr QLatin1StringView HW_VTB{"hw_vtb"};
inline constexpr QLatin1StringView GENERIC{"generic"};
// The output's disk (or the user's quota) is full.
inline constexpr QLatin1StringView DISK_FULL{"disk_full"};
// The output folder does not take new files.
inline constexpr QLatin1StringView OUTPUT_UNWRITABLE{"output_unwritable"};
// No ffmpeg was found, or the one found cannot be run.
inline constexpr QLatin1StringView FFMPEG_MISSING{"ffmpeg_missing"};
// The system ended a child with SIGKILL, typically for lack of memory: what a GIF can do about
// it, and what a video can.
inline constexpr QLatin1StringView KILLED_BY_SYSTEM{"killed_by_system"};
inline constexpr QLatin1StringView KILLED_BY_SYSTEM_VIDEO{"killed_by_system_video"};
// Not one frame came out: the GIF's stretch held no picture, or the video's clip held none.
inline constexpr QLatin1StringView EMPTY_OUTPUT{"empty_output"};
inline constexpr QLatin1StringView EMPTY_OUTPUT_VIDEO{"empty_output_video"};
// The "smallest" GIF goal's optimiser, gifsicle, was not found or cannot be run.
inline constexpr QLatin1StringView GIFSICLE_MISSING{"gifsicle_missing"};
// The gifsicle found is older than the goal needs, or does not tell its version.
inline constexpr QLatin1StringView GIFSICLE_UNSUPPORTED{"gifsicle_unsupported"};
// Dolby Vision with no base layer of standard HDR or SDR: nothing but Dolby Vision's own decoder
// makes a picture of it.
inline constexpr QLatin1StringView DOLBY_VISION_ONLY{"dolby_vision_only"};
// ffprobe ran past its time without an answer: the computer was busy or the file is slow to
// reach, which says nothing about the file itself.
inline constexpr QLatin1StringView PROBE_TIMED_OUT{"probe_timed_out"};
} // namespace message_keys

namespace detail {

// Every message in both languages, one row for each key of message_keys.
BilingualTable<QLatin1StringView> failure_text_table();

// The message for a key of message_keys in "ko" or "en". An unknown key gives the "generic"
// entry; any language other than "ko" and "en" gives English.
QString t(const QString& key, const QString& lang);

} // namespace detail

} // namespace quarnel::engine
