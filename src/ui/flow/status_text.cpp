/*
 * Turns numbers into translated status texts; the functions keep no state and take the
 * translations as an argument. Each one tests whether its figure is known and falls back to a
 * plainer text when it is not. busy_status_text goes furthest: from elapsed time alone, to a
 * percentage, to a percentage with the time left.
 */
#include "ui/flow/status_text.h"

#include "engine/tools/input_checks.h"

#include <algorithm>

namespace quarnel::ui {

QString length_status_text(const config::I18n& i18n, std::optional<double> seconds) {
    if (!seconds || !engine::plausible_duration(*seconds)) {
        return i18n.t(QStringLiteral("file_selected"));
    }
    // The fraction is dropped, not rounded: 3725.9 becomes 3725 and is shown as 1 h, 2 min, 5 s.
    const auto whole = static_cast<qint64>(*seconds);
    return i18n.t(QStringLiteral("file_duration"), {{QStringLiteral("h"), whole / 3600},
                                                    {QStringLiteral("m"), (whole / 60) % 60},
                                                    {QStringLiteral("s"), whole % 60}});
}

QString busy_status_text(const config::I18n& i18n, const engine::TimeLeft& time_left, qint64 now_ms,
                         qint64 seconds_running) {
    if (!time_left.length_known()) {
        // No percentage without a length; after the first second, the time it has run.
        if (seconds_running < 1) {
            return i18n.t(QStringLiteral("encoding"));
        }
        return i18n.text(QStringLiteral("encoding_elapsed"),
                         {{QStringLiteral("time"), engine::clock_text(seconds_running)}});
    }
    const std::optional<double> percent = time_left.percent();
    if (!percent) {
        return i18n.t(QStringLiteral("encoding"));
    }
    // Cutting off the fraction after the clamp means 99.9 still reads 99; 100 appears only once
    // the percentage has reached it.
    const auto whole = static_cast<qint64>(std::clamp(*percent, 0.0, 100.0));
    QString text = i18n.t(QStringLiteral("encoding_pct"), {{QStringLiteral("pct"), whole}});
    // Without an estimate the percentage stands alone, with no separator after it.
    if (const std::optional<qint64> left = time_left.seconds_left(now_ms)) {
        text += QStringLiteral(" \u00B7 ") +
                i18n.text(QStringLiteral("time_left"),
                          {{QStringLiteral("time"), engine::clock_text(*left)}});
    }
    return text;
}

QString step_status_text(const config::I18n& i18n, const engine::JobStep& step) {
    switch (step.kind) {
    case engine::JobStep::Kind::Estimate:
        return i18n.t(QStringLiteral("step_estimate"));
    case engine::JobStep::Kind::Retry:
        return i18n.t(QStringLiteral("step_retry"));
    // Leaves the switch for the return below, so the function ends in a return for any kind.
    case engine::JobStep::Kind::Pass:
        break;
    }
    return i18n.text(QStringLiteral("pass_status"),
                     {{QStringLiteral("n"), QString::number(step.number)},
                      {QStringLiteral("m"), QString::number(step.planned)}});
}

} // namespace quarnel::ui
