/*
 * Places short samples evenly over a clip and writes the ffmpeg arguments that read and join them.
 * Each sample becomes an input of its own, in the order of `starts`, and the concat graph
 * addresses the inputs by that same index.
 */
#include "engine/fit/clip_samples.h"

#include "engine/media/path_utils.h"

#include <algorithm>

namespace quarnel::engine {

ClipSamples spread_samples(double from, double length, int count, double seconds_each) {
    ClipSamples samples;
    samples.seconds_each = seconds_each;
    for (int i = 0; i < count; ++i) {
        // Each stretch sits in the middle of its equal share: 10 s with 4 stretches of 1 s start
        // at 0.75, 3.25, 5.75 and 8.25. The clamp matters when a share is shorter than a stretch.
        const double middle = (i + 0.5) * length / count;
        samples.starts << from + std::max(0.0, middle - seconds_each / 2.0);
    }
    return samples;
}

QStringList sample_inputs(const QString& input_path, const ClipSamples& samples) {
    QStringList args;
    for (const double start : samples.starts) {
        args << QStringLiteral("-ss") << QString::number(start, 'f', 3) << QStringLiteral("-t")
             << QString::number(samples.seconds_each, 'f', 3) << QStringLiteral("-i")
             << path_argument(input_path);
    }
    return args;
}

QString sample_concat(const ClipSamples& samples) {
    QString graph;
    for (qsizetype i = 0; i < samples.starts.size(); ++i) {
        graph += QStringLiteral("[%1:v:0]").arg(i);
    }
    return graph + QStringLiteral("concat=n=%1:v=1:a=0").arg(samples.starts.size());
}

} // namespace quarnel::engine
