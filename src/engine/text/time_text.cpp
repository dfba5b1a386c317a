#include "engine/text/time_text.h"

#include <QRegularExpression>

#include <cmath>

namespace quarnel::engine {

namespace {

// [[h:]m:]s with an optional fraction on the seconds; a bare number of seconds may carry a
// unit.
const QRegularExpression& time_pattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(?:(?:(\d+):)?(\d+):)?(\d+(?:\.\d*)?|\.\d+)\s*(s|sec|초)?$)"));
    return pattern;
}

} // namespace

std::optional<double> read_time_text(const QString& text) {
    QString cleaned = text.trimmed();
    cleaned.replace(QLatin1Char(','), QLatin1Char('.'));
    const QRegularExpressionMatch match = time_pattern().match(cleaned);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const bool has_hours = match.hasCaptured(1);
    const bool has_minutes = match.hasCaptured(2);
    if (match.hasCaptured(4) && has_minutes) {
        return std::nullopt; // "1:30s" mixes two ways of writing a time
    }
    // Always the C locale: "1.5" is one and a half everywhere.
    const double seconds = match.captured(3).toDouble();
    const double minutes = has_minutes ? match.captured(2).toDouble() : 0.0;
    const double hours = has_hours ? match.captured(1).toDouble() : 0.0;
    if (has_minutes && seconds >= 60.0) {
        return std::nullopt;
    }
    if (has_hours && minutes >= 60.0) {
        return std::nullopt;
    }
    const double total = hours * 3600.0 + minutes * 60.0 + seconds;
    if (!std::isfinite(total)) {
        return std::nullopt;
    }
    return total;
}

} // namespace quarnel::engine
