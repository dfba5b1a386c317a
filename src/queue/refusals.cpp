#include "queue/refusals.h"

#include "engine/gif/gif_command.h"
#include "engine/jobs/time_left.h"

#include <cmath>

namespace quarnel::queue {

QString refusal_message(Refusal refusal, const std::optional<engine::MediaFacts>& facts,
                        const config::I18n& texts, Os os) {
    switch (refusal) {
    case Refusal::SamePath:
        return texts.t(QStringLiteral("same_path"));
    case Refusal::NoOptimiser:
        return texts.gifsicle_note(os);
    case Refusal::StartPastEnd: {
        const auto seconds = static_cast<qint64>(facts && facts->seconds ? *facts->seconds : 0.0);
        return texts.text(QStringLiteral("start_past_end"),
                          {{QStringLiteral("length"), engine::clock_text(seconds)}});
    }
    case Refusal::StartAfterLastFrame: {
        const std::optional<double> last =
            facts ? engine::gif_last_frame_start(*facts) : std::nullopt;
        // Rounded down, so that the start the message names still has its frame.
        const double hundredths = std::floor(last.value_or(0.0) * 100.0) / 100.0;
        return texts.text(QStringLiteral("start_after_last_frame"),
                          {{QStringLiteral("last"), QString::number(hundredths, 'f', 2)}});
    }
    }
    return {};
}

} // namespace quarnel::queue
