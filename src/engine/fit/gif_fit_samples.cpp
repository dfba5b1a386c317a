#include "engine/fit/gif_fit_samples.h"

#include "engine/media/path_utils.h"
#include "engine/tools/command_head.h"

#include <algorithm>
#include <cmath>

namespace quarnel::engine {

namespace {

constexpr int SAMPLE_COUNT = 4;
constexpr double SAMPLED_SHARE = 0.2;
constexpr double SAMPLED_SECONDS_MIN = 2.0;
constexpr double SAMPLED_SECONDS_MAX = 6.0;
constexpr double WHOLE_SAMPLE_MAX_SECONDS = 4.0;
constexpr double READ_ONCE_MAX_SECONDS = 30.0;

int frames_in(double seconds, int fps) {
    return std::max(1, static_cast<int>(std::lround(seconds * fps)));
}

} // namespace

GifSamples plan_gif_samples(double from, double stretch, int fps) {
    GifSamples samples;
    samples.fps = std::max(1, fps);
    samples.from = from;
    samples.read_once = stretch <= READ_ONCE_MAX_SECONDS;
    if (stretch <= WHOLE_SAMPLE_MAX_SECONDS) {
        samples.frames_each = frames_in(stretch, samples.fps);
        samples.reads = spread_samples(from, stretch, 1, stretch);
    } else {
        const double each =
            std::clamp(stretch * SAMPLED_SHARE, SAMPLED_SECONDS_MIN, SAMPLED_SECONDS_MAX) /
            SAMPLE_COUNT;
        const double lead = 1.0 / samples.fps;
        samples.frames_each = frames_in(each, samples.fps) + 1;
        samples.reads = spread_samples(from, stretch, SAMPLE_COUNT, each);
        for (double& start : samples.reads.starts) {
            start = std::max(from, start - lead);
        }
    }
    // Read a frame longer than kept, so that the rate's rounding never leaves a sample short.
    samples.reads.seconds_each = static_cast<double>(samples.frames_each + 1) / samples.fps;
    return samples;
}

int gif_samples_width(int chosen, int clip_width) {
    const int twice = 2 * chosen;
    // Even: the lossless codec keeps 4:2:0 frames of even sizes only.
    return clip_width > 1 ? std::min(twice, clip_width / 2 * 2) : twice;
}

namespace detail {

namespace {

// "-ss <from> -t <seconds> -i <input>": the stretch up to the last sample's end, read once.
QStringList stretch_input(const QString& input_path, const GifSamples& samples) {
    const double last_end = samples.reads.starts.isEmpty()
                                ? samples.from
                                : samples.reads.starts.last() + samples.reads.seconds_each;
    QStringList args;
    if (samples.from > 0.0) {
        args << QStringLiteral("-ss") << QString::number(samples.from, 'f', 3);
    }
    args << QStringLiteral("-t") << QString::number(last_end - samples.from, 'f', 3)
         << QStringLiteral("-i") << path_argument(input_path);
    return args;
}

// The stretch at the rate, each sample's frames picked out by their numbers, numbered again
// from 0 so that the samples follow one another without a gap.
QString picked_frames(const GifSamples& samples, std::optional<int> video_stream) {
    QStringList picks;
    for (const double start : samples.reads.starts) {
        const auto first = std::lround((start - samples.from) * samples.fps);
        picks << QStringLiteral("between(n\\,%1\\,%2)")
                     .arg(first)
                     .arg(first + samples.frames_each - 1);
    }
    return QStringLiteral("[%3]fps=%1,select='%2',setpts=N/%1/TB")
        .arg(QString::number(samples.fps), picks.join(QLatin1Char('+')),
             stream_of_input(0, video_stream));
}

// Each sample read on its own, at the rate, cut to its frames, then all of them one after the
// other.
QString joined_samples(const GifSamples& samples, std::optional<int> video_stream) {
    QString graph;
    QString joined;
    for (qsizetype i = 0; i < samples.reads.starts.size(); ++i) {
        graph += QStringLiteral("[%1]fps=%2,trim=end_frame=%3,setpts=PTS-STARTPTS[s%4];")
                     .arg(stream_of_input(static_cast<int>(i), video_stream))
                     .arg(samples.fps)
                     .arg(samples.frames_each)
                     .arg(i);
        joined += QStringLiteral("[s%1]").arg(i);
    }
    return graph + joined + QStringLiteral("concat=n=%1:v=1:a=0").arg(samples.reads.starts.size());
}

} // namespace

// Every sample takes exactly the same time, so that a frame's time tells its sample. The frames
// keep the clip's own pixel format, as the whole GIF's scaler sees them: colours spread out to
// every pixel before the scaling make a GIF of grain about a tenth larger than the clip's own
// would be. Ut Video keeps them losslessly (8-bit YUV as the clips have it; deeper formats come
// down to the nearest it takes, which a GIF's palette cannot tell) and decodes fast: a GIF of the
// samples costs about a quarter less than one of FFV1's.
QStringList build_gif_sample_args(const QString& input_path, const QString& output_path,
                                  const GifSamples& samples, int width,
                                  const QString& progress_file, std::optional<int> video_stream,
                                  const std::optional<ToneMap>& tone_map) {
    QStringList args = ffmpeg_command_head(progress_file);
    args << (samples.read_once ? stretch_input(input_path, samples)
                               : sample_inputs(input_path, samples.reads));
    const QString size = tone_map
                             ? tone_mapped_filter(*tone_map, QString::number(width),
                                                  QStringLiteral("-2"), QStringLiteral("bilinear"))
                             : QStringLiteral("scale=%1:-2:flags=bilinear").arg(width);
    const QString graph = (samples.read_once ? picked_frames(samples, video_stream)
                                             : joined_samples(samples, video_stream)) +
                          QLatin1Char(',') + size + QStringLiteral("[v]");
    args << QStringLiteral("-filter_complex") << graph << QStringLiteral("-map")
         << QStringLiteral("[v]") << QStringLiteral("-c:v") << QStringLiteral("utvideo")
         << QStringLiteral("-an") << path_argument(output_path);
    return args;
}

} // namespace detail

} // namespace quarnel::engine
