#include "queue/refusals.h"

#include "engine/gif/gif_command.h"
#include "engine/jobs/time_left.h"

#include <cmath>

namespace quarnel::queue {

QString refusal_message(Refusal refusal, const FileRow& row, const config::I18n& texts, Os os) {
    const std::optional<engine::MediaFacts> facts =
        row.answered ? std::optional(row.facts) : std::nullopt;
    switch (refusal) {
    case Refusal::SamePath:
        return texts.t(QStringLiteral("same_path"));
    case Refusal::NoOptimiser:
        return texts.gifsicle_note(os);
    case Refusal::Unreadable:
        // The check every job makes, told what the probe found: a folder, a file gone or empty
        // before "unreadable".
        return engine::validate_input_for_encode(row.input, texts.lang(), engine::StopToken(),
                                                 false)
            .value_or(QString());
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
