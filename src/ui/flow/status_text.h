#pragma once

#include "config/i18n.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The status line's texts that are made of numbers: a chosen file's length, and a running job's
// percentage and time left.

namespace quarnel::ui {

class TimeLeft;

namespace detail {

// A probed length worth showing: finite, above zero and below a week. Anything else (a broken
// container can claim years) shows only that a file is chosen.
bool plausible_duration(double seconds);

} // namespace detail

// "File selected · approx. 1:02:05", or just "File selected" without a plausible length.
QString length_status_text(const config::I18n& i18n, std::optional<double> seconds);

// The length in seconds that a job's "[meta]" line announces ("[meta] …: 12.34s"), in either
// language; 0 for any other line.
double announced_length(const QString& log_line);

// The status line while a job runs: the percentage and, once it has settled, the time left;
// just "encoding" while the job's length is unknown.
QString busy_status_text(const config::I18n& i18n, const TimeLeft& time_left, qint64 now_ms);

} // namespace quarnel::ui
