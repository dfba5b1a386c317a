/*
 * Decides whether a file can run and words the answer when it cannot. The checks go from what the
 * probe found, through the recipe's own objections, to the result's path, and the first that
 * applies is the one reported.
 */
#include "queue/refusals.h"

#include "engine/media/output_naming.h"
#include "engine/media/path_utils.h"
#include "engine/text/failure_texts.h"
#include "engine/tools/input_checks.h"

namespace quarnel::queue {

std::optional<Refusal> refusal_of(const Recipe& recipe, const FileRow& row) {
    // A row without an answer passes on nothing rather than its default facts, so the recipe can
    // tell "not probed yet" from "probed".
    const std::optional<engine::MediaFacts> facts =
        row.answered ? std::optional(row.facts) : std::nullopt;
    if (facts && facts->unreadable) {
        return Refusal::Unreadable;
    }
    if (facts && facts->colour().dolby_vision_without_base()) {
        return Refusal::DolbyVisionOnly;
    }
    if (const std::optional<Refusal> refusal = recipe.refusal(facts)) {
        return refusal;
    }
    // A running row keeps the name it was given: worked out again, the name could move past a file
    // that has since taken it.
    const QString output = row.state == RowState::Running
                               ? row.output
                               : engine::unique_output_path(recipe.output_path_for(row.input));
    if (engine::real_path(output) == engine::real_path(row.input)) {
        return Refusal::SamePath;
    }
    return std::nullopt;
}

QString refusal_message(const Recipe& recipe, Refusal refusal, const FileRow& row,
                        const config::I18n& texts) {
    switch (refusal) {
    case Refusal::SamePath:
        return texts.t(QStringLiteral("same_path"));
    // Empty when the check finds nothing wrong by now.
    case Refusal::Unreadable:
        // The check every job makes, told what the probe found: a folder, a file gone or empty
        // before "unreadable".
        return engine::validate_input_for_encode(row.input, texts.lang(), engine::StopToken(),
                                                 false)
            .value_or(QString());
    case Refusal::DolbyVisionOnly:
        return engine::detail::t(engine::message_keys::DOLBY_VISION_ONLY, texts.lang());
    // These leave the switch for the recipe's words below. With no default, a compiler that checks
    // switches can point out a new refusal not listed.
    case Refusal::NoOptimiser:
    case Refusal::StartPastEnd:
    case Refusal::StartAfterLastFrame:
        break;
    }
    return recipe.refusal_text(refusal, row, texts);
}

} // namespace quarnel::queue
