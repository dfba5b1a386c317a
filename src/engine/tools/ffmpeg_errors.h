#pragma once

#include "engine/options/encoder.h"
#include "engine/text/failure_texts.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Turns FFmpeg's exit code and diagnostic text into one short user-facing message and one
// technical log text. Messages come from the fixed bilingual table of failure_texts.h, whose keys
// and lookup (message_keys, detail::t) every includer of this header has at hand.

namespace quarnel::engine {

namespace detail {

// A child ended by a signal has minus the signal as its exit code (Linux and macOS).
inline constexpr qint64 SIGKILL_SIGNAL = 9;
inline constexpr qint64 AVERROR_INVALIDDATA_SIGNED = -1094995529;
inline constexpr qint64 AVERROR_INVALIDDATA_UNSIGNED = 3199971767;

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

// What a kind of work's failure messages say of it: its own words for a result without a single
// picture and for a child the system killed (a GIF's stretch and a video's clip call for
// different advice), and the encoder whose device gets advice of its own when it fails.
struct FailureWords {
    QLatin1StringView empty_output = message_keys::EMPTY_OUTPUT;
    QLatin1StringView killed_by_system = message_keys::KILLED_BY_SYSTEM;
    std::optional<Encoder> encoder;
};

// A video conversion's words, with its encoder.
FailureWords video_failure_words(Encoder encoder);

// The first rule that applies picks the message: FFmpeg's invalid-data exit code; a child the
// system killed (the job's words); a cause the user can act on (actionable_cause); the hints;
// FFmpeg's word that the output is empty (the job's words); the hardware encoder's own advice;
// the generic text. The hints are looked for with the job's input and output paths taken out.
QString user_facing_encode_error(const QString& stderr_text, qint64 returncode,
                                 const QString& lang = QStringLiteral("ko"),
                                 const FailureWords& words = {},
                                 const QString& input_path = QString(),
                                 const QString& output_path = QString());

// Whether a pass that reads two-pass statistics failed because they describe other frames than
// the ones it was given (a first pass that saw another clip, or the same clip timed otherwise):
// x264 and x265 say so ("Incomplete MB-tree stats file", "2nd pass has more frames than 1st
// pass"), and libx265 as FFmpeg 5.1 links it may crash without a word reading past their end.
// Such a pass can be run again without the statistics.
bool two_pass_stats_mismatch(const QString& stderr_text, qint64 returncode, Encoder encoder);

// "[ffmpeg] exit code: {raw} (normalized: {code})", then a line feed and the last 4000
// characters of the trimmed diagnostic text when there is any.
QString log_detail_for_failure(const QString& stderr_text, qint64 returncode);

} // namespace quarnel::engine
