/*
 * Turns size guesses into the texts shown before a run, for a single card, a list row and the sum
 * of a list. A forecast with a bound takes its own path through fit_look, since its guess then
 * only tells whether the clip fits. Without a bound, the state of the guess decides between a
 * figure, a waiting text and nothing. Rows borrow their tooltip from the card's text, so the two
 * agree.
 */
#include "ui/flow/size_forecast.h"

#include "engine/text/size_text.h"

namespace quarnel::ui {

namespace {

using State = queue::SizeGuess::State;
using namespace Qt::StringLiterals;

// The figure reads as growth: "+0 %" is never written, so a figure that only rounds up is not.
bool grows(const queue::SizeGuess& guess) {
    // Asks the printed text instead of comparing bytes, so the warning cannot contradict the
    // figure beside it.
    return engine::percent_change_text(guess.input_bytes, guess.bytes).startsWith(u'+');
}

QString change_of(const queue::SizeGuess& guess) {
    return engine::percent_change_text(guess.input_bytes, guess.bytes);
}

// "at most 8 MB (the size limit)", or the clip's own size when the fit keeps to that.
QString bound_text(const Forecast& forecast, const config::I18n& tr) {
    // Reads the bound unchecked, as fit_note and fit_look do: call them only for a forecast that
    // has one.
    return tr.text(forecast.bound_is_clip ? u"estimate_bound_clip"_s : u"estimate_bound"_s,
                   {{u"size"_s, engine::size_text(*forecast.bound)}});
}

// Whether the goal's own quality fits, once its figure is known.
std::optional<QString> fit_note(const Forecast& forecast, const config::I18n& tr) {
    if (forecast.guess.state != State::Known) {
        return std::nullopt;
    }
    // A guess equal to the bound still fits: with a bound of 8000000 bytes, 8000000 fits and
    // 8000001 is squeezed.
    const bool fits = forecast.guess.bytes <= *forecast.bound;
    return tr.text(fits ? u"estimate_fits"_s : u"estimate_squeezed"_s,
                   {{u"size"_s, engine::size_text(forecast.guess.bytes)}});
}

// Returns a look in every case, which row_forecast relies on when it reads the result unchecked.
// Until the guess is known, the look is the bound's line alone.
std::optional<ForecastLook> fit_look(const Forecast& forecast, const config::I18n& tr) {
    ForecastLook look{bound_text(forecast, tr), {}, false};
    if (const std::optional<QString> note = fit_note(forecast, tr)) {
        look.text += u'\n' + *note;
    }
    look.tooltip = look.text;
    return look;
}

} // namespace

std::optional<ForecastLook> card_forecast(const Forecast& forecast, const config::I18n& tr) {
    // Tested before the state, so a bound is shown even when there is no guess.
    if (forecast.bound) {
        return fit_look(forecast, tr);
    }
    const queue::SizeGuess& guess = forecast.guess;
    switch (guess.state) {
    case State::None:
    case State::Unavailable:
        return std::nullopt;
    case State::Pending:
        return ForecastLook{tr.t(u"estimate_pending"_s), {}, false};
    case State::Known:
        break;
    }
    const config::TextArgs args{{u"size"_s, engine::size_text(guess.bytes)},
                                {u"change"_s, change_of(guess)}};
    if (!grows(guess)) {
        const QString text = tr.text(u"estimate_smaller"_s, args);
        return ForecastLook{text, text, false};
    }
    QString text = tr.text(u"estimate_larger"_s, args);
    // The tip is added only on this path, where the figure grows; an empty one adds no blank line.
    if (!forecast.larger_tip.isEmpty()) {
        text += u'\n' + forecast.larger_tip;
    }
    return ForecastLook{text, text, true};
}

std::optional<ForecastLook> row_forecast(const Forecast& forecast, const config::I18n& tr) {
    if (forecast.bound) {
        const std::optional<ForecastLook> card = fit_look(forecast, tr);
        return ForecastLook{
            tr.text(u"row_estimate_bound"_s, {{u"size"_s, engine::size_text(*forecast.bound)}}),
            card->tooltip, false};
    }
    const queue::SizeGuess& guess = forecast.guess;
    if (guess.state == State::Pending) {
        return ForecastLook{tr.t(u"row_estimating"_s), tr.t(u"estimate_pending"_s), false};
    }
    if (guess.state != State::Known) {
        return std::nullopt;
    }
    // Without a bound and with a known guess, card_forecast returns a look, so the unchecked reads
    // below hold. A new early exit there would break them.
    const std::optional<ForecastLook> card = card_forecast(forecast, tr);
    return ForecastLook{tr.text(u"row_estimate"_s, {{u"size"_s, engine::size_text(guess.bytes)},
                                                    {u"change"_s, change_of(guess)}}),
                        card->tooltip, card->warning};
}

// Files without a figure add nothing to the sum. The caller hides its label when the text is
// empty.
QString list_forecast(const QList<Forecast>& files, const config::I18n& tr) {
    if (files.isEmpty()) {
        return {};
    }
    qint64 bytes = 0;
    qint64 input = 0;
    int known = 0;
    int pending = 0;
    for (const Forecast& file : files) {
        if (file.bound) {
            bytes += *file.bound;
            ++known;
        } else if (file.guess.state == State::Known) {
            bytes += file.guess.bytes;
            // Counted only beside a known guess, so both totals cover the same files. Inputs of 10
            // and 2 MB that become 4 and 3 MB compare 7 with 12, which weighs files by size
            // instead of averaging their percentages.
            input += file.guess.input_bytes;
            ++known;
        } else if (file.guess.state == State::Pending) {
            ++pending;
        }
    }
    const QString size = engine::size_text(bytes);
    // The first file's bound chooses the wording for the whole list, so this expects a bound on
    // all the files or on none.
    if (files.first().bound) {
        return tr.text(u"queue_estimate_bound"_s, {{u"size"_s, size}});
    }
    if (known == 0) {
        return pending > 0 ? tr.t(u"estimate_pending"_s) : QString();
    }
    // Pending files and those without a figure still count in n: three known out of five give the
    // partial text with 3 and 5, and no percentage.
    if (known < files.size()) {
        return tr.text(u"queue_estimate_partial"_s, {{u"size"_s, size},
                                                     {u"known"_s, QString::number(known)},
                                                     {u"n"_s, QString::number(files.size())}});
    }
    return tr.text(u"queue_estimate_sum"_s,
                   {{u"size"_s, size}, {u"change"_s, engine::percent_change_text(input, bytes)}});
}

} // namespace quarnel::ui
