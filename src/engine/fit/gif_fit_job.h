#pragma once

#include "engine/fit/clip_samples.h"
#include "engine/gif/gif_command.h"
#include "engine/jobs/job.h"

#include <QString>
#include <QStringList>

// A GIF fitted under a size: a few samples of the stretch are made into GIFs at the settings the
// user chose and at smaller ones, until their size promises a GIF under the limit; the whole
// GIF is then made, measured, and made again smaller while it is over.

namespace quarnel::engine {

class GifFitJob : public Job {
    Q_OBJECT

public:
    // Fits under opts.fit_limit_bytes.
    GifFitJob(const JobFiles& files, const GifOptions& opts, const QString& lang,
              QObject* parent = nullptr);
};

namespace detail {

// The samples' frames at the rate and width chosen, kept whole (lossless) in one file, for
// GIFs to be made of them again and again. Program path first.
QStringList build_gif_sample_args(const QString& input_path, const QString& output_path,
                                  const ClipSamples& samples, int fps, int width,
                                  const QString& progress_file);

} // namespace detail

} // namespace quarnel::engine
