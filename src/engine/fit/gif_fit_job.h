#pragma once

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
    // Fits the plan's GIF under its size limit.
    GifFitJob(const JobFiles& files, const GifPlan& plan, const QString& lang,
              QObject* parent = nullptr);
};

} // namespace quarnel::engine
