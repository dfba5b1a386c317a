#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// Turns FFmpeg's exit code and diagnostic text into one short user-facing message and one
// technical log text. Messages come from a fixed bilingual table and never contain FFmpeg's
// text, an exit code or a path.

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
// The system ended a child with SIGKILL, typically for lack of memory.
inline constexpr QLatin1StringView KILLED_BY_SYSTEM{"killed_by_system"};
// The "smallest" GIF goal's optimiser, gifsicle, was not found or cannot be run.
inline constexpr QLatin1StringView GIFSICLE_MISSING{"gifsicle_missing"};
} // namespace message_keys

namespace detail {

// A child ended by a signal has minus the signal as its exit code (Linux and macOS).
inline constexpr qint64 SIGKILL_SIGNAL = 9;
inline constexpr qint64 AVERROR_INVALIDDATA_SIGNED = -1094995529;
inline constexpr qint64 AVERROR_INVALIDDATA_UNSIGNED = 3199971767;

// The message for a key of message_keys in "ko" or "en". An unknown key gives the "generic"
// entry; any language other than "ko" and "en" gives English.
QString t(const QString& key, const QString& lang);

// "invalid_data" and/or "no_video", found by case-insensitive substring search. FFmpeg's
// advisory about options that no stream used is left out: it says "e.g. a video option with no
// video streams" after every run on an input without sound.
QSet<QString> stderr_hints(const QString& stderr_text);

// The diagnostic text with every occurrence of the given file paths taken out (also in the form
// they take on ffmpeg's command line), so that a file or folder name is never read as FFmpeg's
// own words.
QString without_paths(const QString& stderr_text, const QStringList& paths);

// A cause of failure that the user can do something about, as a message key: DISK_FULL,
// OUTPUT_UNWRITABLE or FFMPEG_MISSING; empty when the text and exit code show none of them.
QString actionable_cause(const QString& stderr_text, qint64 returncode, const QString& output_path);

} // namespace detail

// Reads an unsigned 32-bit exit status (as Windows reports it) as the signed value.
qint64 normalize_exit_code(qint64 code);

// The first rule that applies picks the message: FFmpeg's invalid-data exit code; a cause the
// user can act on (actionable_cause); the hints; the hardware encoder's own advice; the generic
// text. The hints are looked for with the job's input and output paths taken out.
QString user_facing_encode_error(const QString& stderr_text, qint64 returncode,
                                 const QString& lang = QStringLiteral("ko"),
                                 const QString& encoder_id = QString(),
                                 const QString& input_path = QString(),
                                 const QString& output_path = QString());

// "[ffmpeg] exit code: {raw} (normalized: {code})", then a line feed and the last 4000
// characters of the trimmed diagnostic text when there is any.
QString log_detail_for_failure(const QString& stderr_text, qint64 returncode);

} // namespace quarnel::engine
