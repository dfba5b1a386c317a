#pragma once

#include "queue/file_row.h"
#include "queue/recipe.h"

#include "config/i18n.h"

#include <QString>

#include <optional>

// Why a file is refused before its job starts, and what the user reads then: the one question
// that Export, the run, the estimate and the command line ask, with the one answer.

namespace quarnel::queue {

// Why the recipe refuses the file of `row` as things stand now (what its probe found, the
// result's name); nothing when it can run.
std::optional<Refusal> refusal_of(const Recipe& recipe, const FileRow& row);

// The message for the refusal of the file of `row`: the recipe's own words for its kind's
// refusals, the job's check for a file nothing can read.
QString refusal_message(const Recipe& recipe, Refusal refusal, const FileRow& row,
                        const config::I18n& texts);

} // namespace quarnel::queue
