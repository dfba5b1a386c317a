/*
 * Asks the given lookup, or the process environment when there is none, for one variable after
 * another and stops at the first non-empty value, so LC_ALL=C beats LANG=ko_KR.UTF-8 and gives
 * "en".
 */
#include "cli/environment_language.h"

#include <QtGlobal>

namespace quarnel::cli {

std::optional<QString> environment_language(const EnvironmentLookup& lookup) {
    const EnvironmentLookup read =
        lookup ? lookup : [](const char* name) { return qEnvironmentVariable(name); };
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString locale = read(name);
        if (!locale.isEmpty()) {
            return locale.startsWith(QLatin1StringView("ko")) ? QStringLiteral("ko")
                                                              : QStringLiteral("en");
        }
    }
    return std::nullopt;
}

} // namespace quarnel::cli
