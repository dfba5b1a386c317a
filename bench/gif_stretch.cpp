// What a GIF of a short stretch costs when the input is long.
//
// Makes the same 3-second GIF (from second 2, 480 px wide, 12 frames a second) through
// the GIF job out of a generated 10-minute clip and out of a 5-second clip of the same kind,
// alternating between the two, and prints the median wall time of each and their ratio. The
// length limits the input, so the ratio should stay near 1 (target <= 1.5). For comparison it
// also times the same GIF made in one bare ffmpeg run, palette and frames in one filter graph,
// as before the palette got a pass of its own (target: the job at most 1.3 times that).
// Usage: bench_gif_stretch [rounds=3]

#include "engine/gif/gif_command.h"
#include "engine/gif/gif_job.h"
#include "engine/tools/temp_file.h"

#include "bench_support.h"
#include "one_run_gif.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace quarnel::engine;

namespace {

// A 320x240 clip at 25 frames a second with sound, a keyframe every 2 seconds.
bool make_clip(const QString& path, int seconds) {
    const QString length = QString::number(seconds);
    return bench::run_ffmpeg({QStringLiteral("-f"),
                              QStringLiteral("lavfi"),
                              QStringLiteral("-i"),
                              QStringLiteral("testsrc=size=320x240:rate=25:duration=") + length,
                              QStringLiteral("-f"),
                              QStringLiteral("lavfi"),
                              QStringLiteral("-i"),
                              QStringLiteral("sine=frequency=440:duration=") + length,
                              QStringLiteral("-c:v"),
                              QStringLiteral("libx264"),
                              QStringLiteral("-preset"),
                              QStringLiteral("ultrafast"),
                              QStringLiteral("-g"),
                              QStringLiteral("50"),
                              QStringLiteral("-pix_fmt"),
                              QStringLiteral("yuv420p"),
                              QStringLiteral("-c:a"),
                              QStringLiteral("aac"),
                              QStringLiteral("-shortest"),
                              path});
}

GifOptions stretch() {
    GifOptions opts;
    opts.width = GifWidth::W480;
    opts.fps = 12;
    opts.colors = 128;
    opts.goal = Goal::Optimal;
    opts.start_sec = 2.0;
    opts.duration_sec = 3.0;
    return opts;
}

// Wall seconds of one GIF job, or no value when it did not succeed.
std::optional<double> run_job(const QString& input, const QString& output) {
    bench::OutcomeWaiter waiter;
    QElapsedTimer clock;
    clock.start();
    GifJob job(JobFiles{input, output, {}}, stretch(), QStringLiteral("en"));
    waiter.watch(job);
    job.start();
    const JobOutcome outcome = waiter.wait();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    QFile::remove(output);
    if (!outcome.ok()) {
        return std::nullopt;
    }
    return seconds;
}

// Wall seconds of the same GIF made in one ffmpeg run, as it was before the palette got a pass of
// its own: one filter graph that splits the frames, builds the palette from one copy and maps the
// other onto it, holding every frame until the palette is done.
std::optional<double> run_one_pass_command(const QString& input, const QString& output) {
    const TempFile progress(QStringLiteral("kxbench_"), QStringLiteral(".txt"));
    const QStringList argv = bench::one_run_gif_args(input, output, stretch(), progress.path());
    QElapsedTimer clock;
    clock.start();
    QProcess ffmpeg;
    ffmpeg.setStandardOutputFile(QProcess::nullDevice());
    ffmpeg.setStandardErrorFile(QProcess::nullDevice());
    ffmpeg.start(argv.first(), argv.mid(1));
    const bool done = ffmpeg.waitForFinished(-1);
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    QFile::remove(output);
    if (!done || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        return std::nullopt;
    }
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir dir;
    const QString long_clip = dir.filePath(QStringLiteral("long_10min.mp4"));
    const QString short_clip = dir.filePath(QStringLiteral("short_5s.mp4"));
    std::printf("generating a 10-minute and a 5-second clip ...\n");
    std::fflush(stdout);
    if (!dir.isValid() || !make_clip(long_clip, 600) || !make_clip(short_clip, 5)) {
        std::fprintf(stderr, "could not generate the benchmark clips\n");
        return 1;
    }
    const QString output = dir.filePath(QStringLiteral("stretch.gif"));

    std::vector<double> long_times;
    std::vector<double> short_times;
    for (int i = 0; i < rounds; ++i) {
        // Alternate which clip goes first, so warm caches favour neither side.
        std::optional<double> from_long;
        std::optional<double> from_short;
        if (i % 2 == 0) {
            from_long = run_job(long_clip, output);
            from_short = run_job(short_clip, output);
        } else {
            from_short = run_job(short_clip, output);
            from_long = run_job(long_clip, output);
        }
        if (!from_long || !from_short) {
            std::fprintf(stderr, "round %d failed\n", i + 1);
            return 1;
        }
        long_times.push_back(*from_long);
        short_times.push_back(*from_short);
        std::printf("round %d: from the 10-minute clip %.3f s, from the 5-second clip %.3f s\n",
                    i + 1, *from_long, *from_short);
    }
    const double ratio = bench::median(long_times) / bench::median(short_times);
    std::printf("median: 10-minute clip %.3f s, 5-second clip %.3f s\n", bench::median(long_times),
                bench::median(short_times));
    std::printf("ratio 10-minute / 5-second: %.3f (target <= 1.5)\n", ratio);
    std::vector<double> one_pass_times;
    for (int i = 0; i < rounds; ++i) {
        if (const std::optional<double> one_pass = run_one_pass_command(long_clip, output)) {
            one_pass_times.push_back(*one_pass);
        }
    }
    if (!one_pass_times.empty()) {
        const double one_pass = bench::median(one_pass_times);
        std::printf("the same GIF in one ffmpeg run (palette and frames in one graph): %.3f s\n",
                    one_pass);
        std::printf("job (two passes) / one run: %.3f (target <= 1.3)\n",
                    bench::median(long_times) / one_pass);
    }
    return 0;
}
