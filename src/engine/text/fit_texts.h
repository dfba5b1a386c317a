#pragma once

#include "common/bilingual.h"

#include <QString>

// What a job fitted under a size says in its own words: its plan and passes in the log, the
// notes that go with its result, and the failures that are its own. Korean for "ko", English
// for any other language; %1, %2, ... stand where the values go.

namespace quarnel::engine {

enum class FitText {
    // Log lines.
    Plan,            // limit, budget video kbps, audio kbps, resolution
    Pass,            // pass number, passes planned, what the pass does
    StepEstimate,    // what the step does: an estimate before the plan
    StepRetry,       // what the step does: one more try after the plan
    PassSample,      // (what a pass does) samples at the goal's quality
    PassGoal,        // (what a pass does) the goal's quality
    PassStudy,       // (what a pass does) the picture studied at a rate
    PassRate,        // (what a pass does) kbps
    Estimate,        // size, limit
    GifEstimate,     // size, limit, width, fps, colours
    Measured,        // size, limit
    OnePassFallback, // the second pass found other frames than the statistics: one pass on
    PassGifSamples,  // (what a step does) GIF samples at several settings
    PassGifWhole,    // (what a pass does) the whole GIF
    GifFuller,       // a GIF well under the limit is made once more, wider: width
    GifKeptThinner,  // the wider GIF was over the limit: the one before it is kept
    // Notes, logged and shown with the result.
    FitsAsIs,        // limit
    UnderInput,      // the clip's size
    OverInput,       // the clip's size, the limit
    ResolutionLower, // from, to, limit
    AudioLower,      // from kbps, to kbps
    GifSettings,     // width, fps, colours
    OriginalSize,    // (a resolution in a note) the clip's own frame size
    // Failures.
    Impossible,    // limit, smallest limit
    Missed,        // limit, size reached
    LengthUnknown, // limit
};

namespace detail {
// Every text in both languages, one row for each value of FitText.
BilingualTable<FitText> fit_text_table();
} // namespace detail

QString fit_text(FitText text, const QString& lang);

template <typename... Values>
QString fit_line(FitText text, const QString& lang, const Values&... values) {
    if constexpr (sizeof...(Values) == 0) {
        return fit_text(text, lang);
    } else {
        return fit_text(text, lang).arg(values...);
    }
}

} // namespace quarnel::engine
