#include "engine/text/size_text.h"

#include <algorithm>
#include <cmath>

namespace quarnel::engine {

namespace {

constexpr double UNIT_STEP = 1000.0;
// How many more digits a pair of sizes may take to show that they differ.
constexpr int MAX_EXTRA_DIGITS = 3;

// The number as shown: one decimal below 10, whole numbers from 10 on, each with `extra` more
// digits.
QString shown_number(double value, int extra) {
    const int decimals = (value < 10.0 ? 1 : 0) + extra;
    return decimals > 0 ? QString::number(value, 'f', decimals)
                        : QString::number(std::lround(value));
}

// Whether the value would be shown as 1000 or more, so the next unit fits better.
bool rounds_past_unit(double value) {
    return value >= 10.0 ? std::lround(value) >= 1000 : false;
}

} // namespace

QString size_text(qint64 bytes, int extra_digits) {
    const int unit = size_text_unit(bytes);
    if (unit == 0) {
        return QStringLiteral("%1 B").arg(std::max<qint64>(bytes, 0));
    }
    static const char* const UNITS[] = {"KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes);
    for (int step = 0; step < unit; ++step) {
        value /= UNIT_STEP;
    }
    return shown_number(value, extra_digits) + QLatin1Char(' ') + QLatin1String(UNITS[unit - 1]);
}

int size_text_unit(qint64 bytes) {
    if (bytes < 1000) {
        return 0;
    }
    double value = static_cast<double>(bytes) / UNIT_STEP;
    int unit = 1;
    while ((value >= UNIT_STEP || rounds_past_unit(value)) && unit < 4) {
        value /= UNIT_STEP;
        ++unit;
    }
    return unit;
}

QString percent_change_text(qint64 before, qint64 after) {
    if (before <= 0) {
        return {};
    }
    const double percent = (static_cast<double>(after) - static_cast<double>(before)) /
                           static_cast<double>(before) * 100.0;
    const long rounded = std::lround(percent);
    if (rounded < 0) {
        return QStringLiteral("\u2212%1 %").arg(-rounded);
    }
    if (rounded > 0) {
        return QStringLiteral("+%1 %").arg(rounded);
    }
    return QStringLiteral("0 %");
}

QString size_change_text(qint64 before, qint64 after) {
    const QString change = percent_change_text(before, after);
    // Sizes that differ never read the same: where rounding hides the difference, both get
    // more digits.
    int extra = 0;
    while (before != after && extra < MAX_EXTRA_DIGITS &&
           size_text(before, extra) == size_text(after, extra)) {
        ++extra;
    }
    QString text = size_text(before, extra) + QStringLiteral(" \u2192 ") + size_text(after, extra);
    if (!change.isEmpty()) {
        text += QStringLiteral(" (") + change + QLatin1Char(')');
    }
    return text;
}

} // namespace quarnel::engine
