#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// A size limit as people write and read it, in the decimal units of the size report
// (1 MB = 1,000,000 bytes): "10 MB", "10MB", "2.5 GB", "800 kb", "1,5MB".

namespace quarnel::engine {

// The smallest and the largest limit taken: below 100 KB nothing worth a video fits, and
// above 1 TB a limit limits nothing.
inline constexpr qint64 SIZE_LIMIT_MIN_BYTES = 100'000;
inline constexpr qint64 SIZE_LIMIT_MAX_BYTES = 1'000'000'000'000;

// The bytes of a limit typed as a number and a unit (KB, MB or GB, any letter case, with or
// without a space); a bare number is megabytes. Either a point or a comma marks the decimals.
// Nothing for text that is no such size, or one outside the range above.
std::optional<qint64> parse_size_limit(const QString& text);

// The limit as it is written back: "10 MB", "2.5 MB", "800 KB", "1.25 GB": the largest unit
// that keeps the number at 1 or more, with no trailing zeros.
QString size_limit_text(qint64 bytes);

// Two significant digits, rounded up: "about 130 MB" reads better than 127,345,012 bytes.
qint64 round_up_two_digits(qint64 bytes);

// "10MB", "2.5MB": the limit as an output name carries it.
QString size_limit_tag(qint64 bytes);

} // namespace quarnel::engine
