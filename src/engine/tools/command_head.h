#pragma once

#include <QString>
#include <QStringList>

namespace quarnel::engine::detail {

// The start of every conversion's command line: the ffmpeg path, a quiet banner, no console
// input, progress into the given file (its canonical path), ffmpeg's own thread choice, and
// overwrite (the output name has already been made free). Throws FfmpegNotFoundError.
QStringList ffmpeg_command_head(const QString& progress_file);
// The same for a run whose progress nobody follows (an estimate's): only errors on the
// diagnostic stream, no progress report.
QStringList ffmpeg_quiet_head();

} // namespace quarnel::engine::detail
