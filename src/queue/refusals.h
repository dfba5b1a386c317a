#pragma once

#include "queue/file_row.h"

#include "common/os.h"
#include "config/i18n.h"
#include "engine/tools/input_checks.h"

#include <QString>

#include <optional>

// What the user reads when a file is refused before its job starts.

namespace quarnel::queue {

// The message for the file of `row`, with what its probe found.
QString refusal_message(Refusal refusal, const FileRow& row, const config::I18n& texts,
                        Os os = current_os());

} // namespace quarnel::queue
