#include "engine/media/size_limit.h"

#include <QRegularExpression>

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

} // namespace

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
