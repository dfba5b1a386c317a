#pragma once

#include "config/i18n.h"
#include "engine/jobs/news.h"
#include "engine/jobs/time_left.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The status line's texts that are made of numbers: a chosen file's length, and a running job's
// step, percentage and time left.

namespace quarnel::ui {

// "File selected · approx. 1:02:05", or just "File selected" without a plausible length.
QString length_status_text(const config::I18n& i18n, std::optional<double> seconds);

// The status line while a job runs: the percentage and, once it has settled, the time left;
// while the job tells no percentage (it knows no length), the time it has run.
QString busy_status_text(const config::I18n& i18n, const engine::TimeLeft& time_left, qint64 now_ms,
                         qint64 seconds_running);

// The step a job of several steps is in, before the rest of its status: "pass 2 of 3",
// "estimating the size", "one more try".
QString step_status_text(const config::I18n& i18n, const engine::JobStep& step);

} // namespace quarnel::ui
