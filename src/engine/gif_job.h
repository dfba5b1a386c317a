#pragma once

#include "engine/gif_command.h"
#include "engine/job_callbacks.h"
#include "engine/job_handle.h"

#include <QString>
#include <QStringList>

// One GIF conversion in the background.

namespace quarnel::engine {

namespace detail {

// The "[설정]" ("[settings]") lines of a GIF job in the job's language.
QStringList gif_settings_lines(const GifOptions& opts, const QString& lang);
// The effective duration for a positive input length d: cut to the chosen start and length.
double gif_effective_duration(const GifOptions& opts, double d);

} // namespace detail

// As run_ffmpeg_encode, for a GIF made of a stretch of the input. Returns at once with the
// job's handle.
JobHandle run_gif_encode(const QString& input_path, const QString& output_path,
                         const GifOptions& opts, ProgressCallback on_progress, DoneCallback on_done,
                         LogCallback on_log, const QString& lang = QStringLiteral("ko"));

} // namespace quarnel::engine
