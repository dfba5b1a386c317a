// How quickly a job stops.
//
// Starts a slow video job (H.265, slow preset, 1920 wide) on a generated clip, waits until
// ffmpeg has reported progress, asks the job to stop and measures the time until its stop
// report. Prints each round and the median and largest delay. Usage: bench_stop_latency [rounds=5]

#include "engine/video/video_job.h"

#include "bench_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

using namespace quarnel::engine;

namespace {

bool make_clip(const QString& path) {
    return bench::run_ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                              QStringLiteral("testsrc2=size=640x360:rate=25:duration=20"),
                              QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), path});
}

// Milliseconds from stop() to the report, or no value when the job did not report a stop.
std::optional<double> one_round(const QString& input, const QString& output) {
    EncodeOptions opts;
    opts.resolution = Resolution::P1080;
    opts.goal = Goal::Quality;
    opts.encoder = Encoder::CpuH265;
    bench::OutcomeWaiter waiter;
    std::atomic<bool> moving{false};
    VideoJob job(JobFiles{input, output, {}}, opts, QStringLiteral("en"));
    waiter.watch(job);
    QObject::connect(&job, &Job::progressed, [&moving](const JobProgress& progress) {
        moving = moving || progress.percent.value_or(0.0) > 0.0;
    });
    job.start();
    while (!moving && !job.finished()) {
        QThread::msleep(5);
    }
    const auto stopped_at = bench::OutcomeWaiter::Clock::now();
    job.stop();
    const JobOutcome outcome = waiter.wait();
    if (!outcome.was_stopped() || QFile::exists(output)) {
        return std::nullopt;
    }
    return std::chrono::duration<double, std::milli>(waiter.reported_at() - stopped_at).count();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("clip.mp4"));
    if (!dir.isValid() || !make_clip(input)) {
        std::fprintf(stderr, "could not generate the benchmark clip\n");
        return 1;
    }
    std::vector<double> delays;
    for (int i = 0; i < rounds; ++i) {
        const QString output = dir.filePath(QStringLiteral("out_%1.mp4").arg(i));
        const std::optional<double> ms = one_round(input, output);
        if (!ms) {
            std::fprintf(stderr, "round %d did not end with a clean stop\n", i + 1);
            return 1;
        }
        delays.push_back(*ms);
        std::printf("round %d: stop to report %.1f ms\n", i + 1, *ms);
    }
    std::printf("stop to report: median %.1f ms, largest %.1f ms (target about 200 ms)\n",
                bench::median(delays), *std::max_element(delays.begin(), delays.end()));
    return 0;
}
