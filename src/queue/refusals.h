#pragma once

#include "queue/file_row.h"

#include "common/os.h"
#include "config/i18n.h"
#include "engine/tools/input_checks.h"

#include <QString>

#include <optional>

// What the user reads when a file is refused before its job starts.

namespace quarnel::queue {

// `facts` is what the file's probe found, when it has answered.
QString refusal_message(Refusal refusal, const std::optional<engine::MediaFacts>& facts,
                        const config::I18n& texts, Os os = current_os());

} // namespace quarnel::queue
