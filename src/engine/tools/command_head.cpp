/*
 * Builds the opening arguments that ffmpeg command lines share, in one form that reports progress
 * to a file and one that does not. The lists name no input or output, so the caller has to append
 * those.
 */
#include "engine/tools/command_head.h"

#include "engine/media/path_utils.h"
#include "engine/tools/tool_location.h"

namespace quarnel::engine::detail {

// Each option and its value are separate, adjacent elements, so the progress path needs no quoting
// even with spaces in it, and nothing may be inserted between the two.
QStringList ffmpeg_command_head(const QString& progress_file) {
    return {ffmpeg_exe(),
            QStringLiteral("-hide_banner"),
            QStringLiteral("-nostdin"),
            QStringLiteral("-nostats"),
            QStringLiteral("-loglevel"),
            QStringLiteral("info"),
            QStringLiteral("-progress"),
            real_path(progress_file),
            QStringLiteral("-threads"),
            QStringLiteral("0"),
            QStringLiteral("-filter_threads"),
            QStringLiteral("0"),
            QStringLiteral("-y")};
}

QStringList ffmpeg_quiet_head() {
    return {ffmpeg_exe(),
            QStringLiteral("-hide_banner"),
            QStringLiteral("-nostdin"),
            QStringLiteral("-nostats"),
            QStringLiteral("-loglevel"),
            QStringLiteral("error"),
            QStringLiteral("-threads"),
            QStringLiteral("0"),
            QStringLiteral("-filter_threads"),
            QStringLiteral("0"),
            QStringLiteral("-y")};
}

} // namespace quarnel::engine::detail
