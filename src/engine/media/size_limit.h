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

// A size as it is shown beside a limit, and the limit: "1.06 MB" beside "1.07 MB", "430.2 KB"
// beside "430 KB". Every place that shows a size against a limit takes both from here.
struct SizeBesideLimit {
    QString size;
    QString limit;
};

// The size in size_text's unit where that unit alone shows on which side of the limit it lies
// ("280 KB" beside "1 MB"); otherwise in the limit's unit, with size_text's digits and as many
// more as it takes for the rounded size to lie on the limit's same side as the size, or to read
// the same when they are equal ("1.0004 MB" beside "1 MB"). The limit as size_limit_text writes
// it, with every digit it has ("1.070001 MB" for a byte more than 1.07 MB).
SizeBesideLimit size_beside_limit(qint64 size_bytes, qint64 limit_bytes);

// Two significant digits, rounded up: "about 130 MB" reads better than 127,345,012 bytes.
qint64 round_up_two_digits(qint64 bytes);

// "10MB", "2.5MB": the limit as an output name carries it.
QString size_limit_tag(qint64 bytes);

} // namespace quarnel::engine
