#pragma once

#include "engine/jobs/job.h"
#include "engine/video/video_plan.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// A video fitted under a size: refused at once when the clip cannot fit, encoded at the goal's
// quality when that fits as it is, squeezed by two-pass rate control when it does not, measured
// after every encode and encoded again at a scaled rate while it is over the limit.

namespace quarnel::engine {

// The size of a finished file; tests put a measurement of their own in its place.
using SizeMeasure = std::function<qint64(const QString& path)>;

class VideoFitJob : public Job {
    Q_OBJECT

public:
    // Fits the plan's result under its size limit.
    VideoFitJob(const JobFiles& files, const VideoPlan& plan, const QString& lang,
                QObject* parent = nullptr);
    // As above, with the size of every result taken by `measure`.
    VideoFitJob(const JobFiles& files, const VideoPlan& plan, const QString& lang,
                SizeMeasure measure, QObject* parent = nullptr);
};

namespace detail {

qint64 file_size_of(const QString& path);
// What the log says of the encodes a fit runs with this encoder.
QStringList fit_notes(Encoder encoder, const QString& lang);

} // namespace detail

} // namespace quarnel::engine
