/*
 * Keeps the command kinds as static objects built on the first call, and finds one by a
 * case-sensitive comparison with each word in list order.
 */
#include "cli/command_kind.h"

#include "cli/gif_kind.h"
#include "cli/video_kind.h"

namespace quarnel::cli {

const QList<const CommandKind*>& command_kinds() {
    static const VideoCommand video;
    static const GifCommand gif;
    static const QList<const CommandKind*> kinds{&video, &gif};
    return kinds;
}

const CommandKind* kind_named(const QString& word) {
    for (const CommandKind* kind : command_kinds()) {
        if (word == kind->word()) {
            return kind;
        }
    }
    return nullptr;
}

} // namespace quarnel::cli
