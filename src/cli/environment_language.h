#pragma once

#include <QString>

#include <functional>
#include <optional>

// The language a terminal's environment asks for, as command-line programs read it.

namespace quarnel::cli {

// The value of an environment variable; empty when it is not set.
using EnvironmentLookup = std::function<QString(const char* name)>;

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty decides: Korean ("ko")
// for a locale that starts with "ko", English ("en") for any other, C and POSIX included.
// Nothing when none of them is set.
std::optional<QString> environment_language(const EnvironmentLookup& lookup = {});

} // namespace quarnel::cli
