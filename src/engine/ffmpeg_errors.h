#pragma once

#include <QSet>
#include <QString>

// Turns FFmpeg's exit code and diagnostic text into one short user-facing message and one
// technical log text. Messages come from a fixed bilingual table and never contain FFmpeg's
// text, an exit code or a path.

namespace quarnel::engine {

namespace detail {

inline constexpr qint64 AVERROR_INVALIDDATA_SIGNED = -1094995529;
inline constexpr qint64 AVERROR_INVALIDDATA_UNSIGNED = 3199971767;

// The message for a key ("invalid_data", "no_video", "file_missing", "file_empty",
// "unreadable", "hw_nvenc", "hw_vtb", "generic") in "ko" or "en". An unknown key gives the
// "generic" entry; any language other than "ko" and "en" gives English.
QString t(const QString& key, const QString& lang);

// "invalid_data" and/or "no_video", found by case-insensitive substring search.
QSet<QString> stderr_hints(const QString& stderr_text);

} // namespace detail

// Reads an unsigned 32-bit exit status (as Windows reports it) as the signed value.
qint64 normalize_exit_code(qint64 code);

QString user_facing_encode_error(const QString& stderr_text, qint64 returncode,
                                 const QString& lang = QStringLiteral("ko"),
                                 const QString& encoder_id = QString());

// "[ffmpeg] exit code: {raw} (normalized: {code})", then a line feed and the last 4000
// characters of the trimmed diagnostic text when there is any.
QString log_detail_for_failure(const QString& stderr_text, qint64 returncode);

} // namespace quarnel::engine
