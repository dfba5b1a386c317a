#pragma once

#include "engine/jobs/launch.h"
#include "engine/video/encode_profiles.h"

#include <QString>
#include <QtGlobal>

#include <functional>

// A video fitted under a size: refused at once when the clip cannot fit, encoded at the goal's
// quality when that fits as it is, squeezed by two-pass rate control when it does not, measured
// after every encode and encoded again at a scaled rate while it is over the limit. Nothing
// over the limit is ever left as a success.

namespace quarnel::engine::detail {

// The size of a finished file; tests put a measurement of their own in its place.
using SizeMeasure = std::function<qint64(const QString& path)>;

qint64 file_size_of(const QString& path);

// The body of a video job with the goal "fit", after its preflight and start lines.
void video_fit_body(JobRun& run, const QString& input_path, const QString& output_path,
                    const EncodeOptions& opts, const SizeMeasure& measure);

} // namespace quarnel::engine::detail
