#include "queue/refusals.h"

#include "engine/jobs/time_left.h"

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
    }
    return {};
}

} // namespace quarnel::queue
