#pragma once

#include "engine/fit/clip_samples.h"
#include "engine/gif/gif_command.h"
#include "engine/jobs/launch.h"

#include <QString>
#include <QStringList>

// A GIF fitted under a size: a few samples of the stretch are made into GIFs at the settings the
// user chose and at smaller ones, until their size promises a GIF under the limit; the whole
// GIF is then made, measured, and made again smaller while it is over. Nothing over the limit is
// ever left as a success.

namespace quarnel::engine::detail {

// The body of a GIF job with the goal "fit", after its preflight and settings lines.
void gif_fit_body(JobRun& run, const QString& input_path, const QString& output_path,
                  const GifOptions& opts);

// The samples' frames at the rate and width chosen, kept whole (lossless) in one file, for
// GIFs to be made of them again and again. Program path first.
QStringList build_gif_sample_args(const QString& input_path, const QString& output_path,
                                  const ClipSamples& samples, int fps, int width,
                                  const QString& progress_file);

} // namespace quarnel::engine::detail
