#pragma once

#include "common/os.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A result carries its input's file dates: a file manager, and a gallery that finds no date
// inside the file, then shows it beside the original instead of at the day of its conversion.

namespace quarnel::engine {

// Whether the system lets a program set a file's birth time. Windows does (its creation
// time). macOS moves a file's birth time back by itself when the modified time is set earlier,
// which is what a conversion of an older clip does; Linux keeps birth times to itself.
bool sets_birth_time(Os os = current_os());

// What copy_file_times did.
struct FileTimesCopied {
    // The modified time now given to the result; no value when it could not be set.
    std::optional<QDateTime> modified;
    // The system's words when it could not.
    QString error;
};

// Gives `to` the modified time of `from`, and its birth time where the system sets one. The
// access time stays as it is. Touches nothing when either file is missing.
FileTimesCopied copy_file_times(const QString& from, const QString& to, Os os = current_os());

} // namespace quarnel::engine
