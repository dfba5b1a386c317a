#include "engine/media/size_limit.h"

#include "engine/text/size_text.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace quarnel::engine {

namespace {

struct Unit {
    const char* name;
    double bytes;
};

constexpr Unit UNITS[] = {{"GB", 1e9}, {"MB", 1e6}, {"KB", 1e3}};

// The number in the unit, with at most three decimals and none that is a trailing zero.
QString plain_number(double value) {
    QString text = QString::number(value, 'f', 3);
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    return text;
}

const Unit& unit_for(qint64 bytes) {
    for (const Unit& unit : UNITS) {
        if (static_cast<double>(bytes) >= unit.bytes) {
            return unit;
        }
    }
    return UNITS[2];
}

// The units by size_text's numbers: bytes, KB, MB, GB, TB.
constexpr qint64 BYTES_OF_UNIT[] = {1, 1'000, 1'000'000, 1'000'000'000, 1'000'000'000'000};
constexpr const char* NAME_OF_UNIT[] = {"B", "KB", "MB", "GB", "TB"};

// The unit size_limit_text writes a limit in, by size_text's numbers.
int limit_unit(qint64 bytes) {
    const QLatin1StringView name(unit_for(bytes).name);
    for (int unit = 1; unit < 4; ++unit) {
        if (name == QLatin1StringView(NAME_OF_UNIT[unit])) {
            return unit;
        }
    }
    return 1;
}

qint64 power_of_ten(int exponent) {
    qint64 power = 1;
    for (int i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}

// The most decimals a number in the unit can have: one for each byte's place.
int decimals_of_unit(int unit) {
    return 3 * unit;
}

// The bytes of the last decimal's place, with `decimals` decimals in the unit.
qint64 step_of(int unit, int decimals) {
    return BYTES_OF_UNIT[unit] / power_of_ten(decimals);
}

// The bytes rounded half up to `decimals` decimals of the unit, in bytes.
qint64 rounded_bytes(qint64 bytes, int unit, int decimals) {
    const qint64 step = step_of(unit, decimals);
    return (bytes + step / 2) / step * step;
}

// "1.07 MB": the bytes in the unit with exactly `decimals` decimals, rounded half up.
QString in_unit(qint64 bytes, int unit, int decimals) {
    const qint64 steps = rounded_bytes(bytes, unit, decimals) / step_of(unit, decimals);
    const qint64 scale = power_of_ten(decimals);
    QString text = QString::number(steps / scale);
    if (decimals > 0) {
        text += QLatin1Char('.') +
                QStringLiteral("%1").arg(steps % scale, decimals, 10, QLatin1Char('0'));
    }
    return text + QLatin1Char(' ') + QLatin1String(NAME_OF_UNIT[unit]);
}

// The limit with every decimal it has and none more.
QString exact_limit_text(qint64 bytes) {
    const int unit = limit_unit(bytes);
    int decimals = 0;
    while (decimals < decimals_of_unit(unit) && rounded_bytes(bytes, unit, decimals) != bytes) {
        ++decimals;
    }
    return in_unit(bytes, unit, decimals);
}

int side_of(qint64 bytes, qint64 limit) {
    return (bytes > limit) - (bytes < limit);
}

} // namespace

SizeBesideLimit size_beside_limit(qint64 size_bytes, qint64 limit_bytes) {
    const qint64 size = std::max<qint64>(size_bytes, 0);
    const qint64 limit = std::max<qint64>(limit_bytes, 0);
    const int side = side_of(size, limit);
    const int unit = limit_unit(limit);
    const int own_unit = size_text_unit(size);
    // Another unit than the limit's tells the side by itself, when it tells the right one.
    if (own_unit != unit && side_of(own_unit, unit) == side) {
        return {size_text(size), exact_limit_text(limit)};
    }
    const double value = static_cast<double>(size) / static_cast<double>(BYTES_OF_UNIT[unit]);
    int decimals = value < 10.0 ? 1 : 0;
    while (decimals < decimals_of_unit(unit) &&
           side_of(rounded_bytes(size, unit, decimals), limit) != side) {
        ++decimals;
    }
    return {in_unit(size, unit, decimals), exact_limit_text(limit)};
}

std::optional<qint64> parse_size_limit(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d+(?:[.,]\\d+)?)\\s*(kb|mb|gb)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    QString number = match.captured(1);
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    const double value = number.toDouble();
    const QString unit = match.captured(2).toUpper();
    double scale = 1e6;
    for (const Unit& known : UNITS) {
        if (unit == QLatin1String(known.name)) {
            scale = known.bytes;
        }
    }
    const double bytes = std::round(value * scale);
    if (!std::isfinite(bytes) || bytes < static_cast<double>(SIZE_LIMIT_MIN_BYTES) ||
        bytes > static_cast<double>(SIZE_LIMIT_MAX_BYTES)) {
        return std::nullopt;
    }
    return static_cast<qint64>(bytes);
}

QString size_limit_text(qint64 bytes) {
    const Unit& unit = unit_for(bytes);
    return plain_number(static_cast<double>(bytes) / unit.bytes) + QLatin1Char(' ') +
           QLatin1String(unit.name);
}

qint64 round_up_two_digits(qint64 bytes) {
    double step = 1.0;
    while (static_cast<double>(bytes) / step >= 100.0) {
        step *= 10.0;
    }
    return static_cast<qint64>(std::ceil(static_cast<double>(bytes) / step) * step);
}

QString size_limit_tag(qint64 bytes) {
    return size_limit_text(bytes).remove(QLatin1Char(' '));
}

} // namespace quarnel::engine
