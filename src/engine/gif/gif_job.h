#pragma once

#include "engine/gif/gif_command.h"
#include "engine/jobs/callbacks.h"
#include "engine/jobs/handle.h"
#include "engine/jobs/launch.h"

#include <QString>
#include <QStringList>

// One GIF conversion in the background.

namespace quarnel::engine {

namespace detail {

// Where a GIF's two ffmpeg passes move the job's bar: the palette pass from `from` to `middle`,
// the map pass on to `to`.
struct GifPassSpan {
    double from = 0.0;
    double middle = 50.0;
    double to = 100.0;
    bool announce_length = true; // the palette pass announces the length in the log
};

// The palette pass into a temporary PNG, then the frames mapped onto it into output_path. With
// `last`, the map pass reports the job's success. True when the GIF is made and the job goes
// on; false when the job has made its completion report.
bool run_gif_passes(JobRun& run, const QString& input_path, const QString& output_path,
                    const GifOptions& opts, const GifPassSpan& span, bool last);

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
