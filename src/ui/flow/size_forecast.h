#pragma once

#include "config/i18n.h"
#include "queue/estimate_queue.h"

#include <QList>
#include <QString>

#include <optional>

// What a page says of a file's size before Export: the figure worked out in the background with
// its change against the input ("≈ 3.1 MB · −62 %"), the limit of a goal fitted under a size,
// and for a list, the sum of its files.

namespace quarnel::ui {

// One file's size before Export, with what the options say of it.
struct Forecast {
    queue::SizeGuess guess;
    // The goal fits under a size: the most the result may come to. The guess is then the size at
    // the goal's own quality, which tells whether the clip fits as it is.
    std::optional<qint64> bound;
    // The bound is the clip's own size, below the limit.
    bool bound_is_clip = false;
    // What would have helped, for a figure larger than the input.
    QString larger_tip;
};

struct ForecastLook {
    QString text;
    // The whole story for a row whose text is short.
    QString tooltip;
    bool warning = false;
};

// The output card's lines, or nothing to show (no figure and none coming).
std::optional<ForecastLook> card_forecast(const Forecast& forecast, const config::I18n& tr);
// A waiting row's state with its figure ("Waiting · ≈ 3.1 MB (−62 %)"), or nothing when it has
// none to show.
std::optional<ForecastLook> row_forecast(const Forecast& forecast, const config::I18n& tr);
// The list's sum over the files Export would convert, or an empty text.
QString list_forecast(const QList<Forecast>& files, const config::I18n& tr);

} // namespace quarnel::ui
