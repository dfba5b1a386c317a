/*
 * Picks the sample times, then writes the ffmpeg inputs and the filter graph that joins their
 * pictures. Each sample becomes an input of its own, and the graph refers to it by its position in
 * the list. These inputs must therefore come first on the command line, in the same order. The
 * graph has to come from the same samples and the matching pair of functions, since only the key
 * frame graph does its own cutting.
 */
#include "engine/media/clip_samples.h"

#include "engine/media/path_utils.h"

#include <algorithm>

namespace quarnel::engine {

ClipSamples spread_samples(double from, double length, int count, double seconds_each) {
    ClipSamples samples;
    samples.seconds_each = seconds_each;
    for (int i = 0; i < count; ++i) {
        // The middle of the i-th equal slot: 60 s in 3 slots gives 10, 30 and 50, so 2 s samples
        // start at 9, 29 and 49.
        const double middle = (i + 0.5) * length / count;
        // A sample longer than its slot could otherwise start before `from`.
        samples.starts << from + std::max(0.0, middle - seconds_each / 2.0);
    }
    return samples;
}

QStringList sample_inputs(const QString& input_path, const ClipSamples& samples) {
    QStringList args;
    for (const double start : samples.starts) {
        // Options ahead of -i apply to that input alone, so they are repeated for each sample.
        args << QStringLiteral("-ss") << QString::number(start, 'f', 3) << QStringLiteral("-t")
             << QString::number(samples.seconds_each, 'f', 3) << QStringLiteral("-i")
             << path_argument(input_path);
    }
    return args;
}

QString stream_of_input(int input, std::optional<int> stream) {
    return stream ? QStringLiteral("%1:%2").arg(input).arg(*stream)
                  : QStringLiteral("%1:v:0").arg(input);
}

QString sample_concat(const ClipSamples& samples, std::optional<int> video_stream) {
    QString graph;
    for (qsizetype i = 0; i < samples.starts.size(); ++i) {
        graph += QLatin1Char('[') + stream_of_input(static_cast<int>(i), video_stream) +
                 QLatin1Char(']');
    }
    return graph + QStringLiteral("concat=n=%1:v=1:a=0").arg(samples.starts.size());
}

QStringList key_frame_inputs(const QString& input_path, const ClipSamples& samples) {
    QStringList args;
    for (const double start : samples.starts) {
        args << QStringLiteral("-noaccurate_seek") << QStringLiteral("-ss")
             << QString::number(start, 'f', 3) << QStringLiteral("-i") << path_argument(input_path);
    }
    return args;
}

QString key_frame_concat(const ClipSamples& samples, std::optional<int> video_stream) {
    QString graph;
    QString joined;
    for (qsizetype i = 0; i < samples.starts.size(); ++i) {
        // Trimming keeps the old timestamps, so setpts restarts each piece at zero, as concat
        // expects.
        graph += QStringLiteral("[%1]trim=duration=%2,setpts=PTS-STARTPTS[s%3];")
                     .arg(stream_of_input(static_cast<int>(i), video_stream),
                          QString::number(samples.seconds_each, 'f', 3))
                     .arg(i);
        // Collected apart, because concat takes all its labels together after the last trimming
        // chain.
        joined += QStringLiteral("[s%1]").arg(i);
    }
    return graph + joined + QStringLiteral("concat=n=%1:v=1:a=0").arg(samples.starts.size());
}

} // namespace quarnel::engine
