// How much a video job costs on top of ffmpeg itself.
//
// Converts a generated 10 s 1280x720 clip through the video job and, alternating with it,
// with a bare ffmpeg child given the identical argument list. Prints the median wall-time
// ratio job/bare and the job's own CPU time (this process, without its children) as a share
// of ffmpeg's CPU time. Usage: bench_encode_overhead [pairs=5]

#include "engine/media/output_naming.h"
#include "engine/tools/input_checks.h"
#include "engine/tools/temp_file.h"
#include "engine/video/video_command.h"
#include "engine/video/video_job.h"

#include "bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace quarnel::engine;

namespace {

// Joins the two integer fields of a timeval into one number: tv_sec 2 and tv_usec 500000 give 2.5.
double seconds_of(const timeval& tv) {
    return static_cast<double>(tv.tv_sec) + tv.tv_usec / 1e6;
}

// CPU seconds (user + system) of this process's own threads, or of its waited-for children.
double cpu_seconds(int who) {
    // Zeroed first, so a failed getrusage, whose return value is not looked at, reads as 0 CPU
    // seconds.
    rusage usage{};
    getrusage(who, &usage);
    return seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
}

// One run's figures, all in seconds. run_bare leaves own_cpu at 0, and ok stays false until a run
// has proved its success.
struct Sample {
    double wall = 0.0;
    double own_cpu = 0.0;
    double child_cpu = 0.0;
    bool ok = false;
};

// Both inputs come from ffmpeg's own generators, so no media file is needed: 10 s at 30 frames a
// second is 300 frames. The path stays last because ffmpeg takes it as the output.
bool make_clip(const QString& path) {
    return bench::run_ffmpeg(
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("testsrc2=size=1280x720:rate=30:duration=10"), QStringLiteral("-f"),
         QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("sine=frequency=440:duration=10"), QStringLiteral("-c:v"),
         QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("veryfast"),
         QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-c:a"),
         QStringLiteral("aac"), QStringLiteral("-shortest"), path});
}

Sample run_job(const QString& input, const QString& output, const EncodeOptions& opts) {
    // Declared before the job so that it is destroyed after it: the handler watch() connects holds
    // a pointer to this waiter.
    bench::OutcomeWaiter waiter;
    // getrusage counts from the start of the process, so a single run's share is the difference
    // between a reading before and one after.
    const double own_before = cpu_seconds(RUSAGE_SELF);
    const double child_before = cpu_seconds(RUSAGE_CHILDREN);
    QElapsedTimer clock;
    clock.start();
    // Built with the clock already running, so setting the job up counts towards its wall time.
    VideoJob job(JobFiles{input, output, {}}, opts, QStringLiteral("en"));
    waiter.watch(job);
    job.start();
    const JobOutcome outcome = waiter.wait();
    Sample sample;
    sample.wall = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    sample.own_cpu = cpu_seconds(RUSAGE_SELF) - own_before;
    // The system adds a child's time only once the child has ended and been waited for. The figure
    // covers every such program the job ran, not just the encode.
    sample.child_cpu = cpu_seconds(RUSAGE_CHILDREN) - child_before;
    sample.ok = outcome.ok();
    return sample;
}

Sample run_bare(const QString& input, const QString& output, const EncodeOptions& opts) {
    // Must live until ffmpeg has ended, since its path is in the argument list. It is made before
    // the clock starts, so its cost is not measured.
    const TempFile progress(QStringLiteral("kxbench_"), QStringLiteral(".txt"));
    const QStringList argv = build_ffmpeg_args(input, output, opts, progress.path());
    const double child_before = cpu_seconds(RUSAGE_CHILDREN);
    QElapsedTimer clock;
    clock.start();
    QProcess ffmpeg;
    ffmpeg.setStandardOutputFile(QProcess::nullDevice());
    ffmpeg.setStandardErrorFile(QProcess::nullDevice());
    // The list starts with the program itself; the rest are its arguments.
    ffmpeg.start(argv.first(), argv.mid(1));
    // No time limit. It returns false when ffmpeg could not be started, and ok then stays false.
    const bool done = ffmpeg.waitForFinished(-1);
    Sample sample;
    sample.wall = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    sample.child_cpu = cpu_seconds(RUSAGE_CHILDREN) - child_before;
    sample.ok = done && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
    return sample;
}

// The check every job runs before ffmpeg: one ffprobe run.
double preflight_seconds(const QString& input) {
    QElapsedTimer clock;
    clock.start();
    // The result is dropped, as only the time matters here.
    validate_input_for_encode(input, QStringLiteral("en"));
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Text that is not a number becomes 0 in atoi and is raised to 1, so at least one pair runs
    // and the medians have a value.
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("bench_1280x720_10s.mp4"));
    if (!dir.isValid() || !make_clip(input)) {
        std::fprintf(stderr, "could not generate the benchmark clip\n");
        return 1;
    }
    // Both sides get these same options, so the encoding work is alike and the difference is the
    // job's own cost.
    EncodeOptions opts;
    opts.resolution = Resolution::P720;
    opts.goal = Goal::Optimal;
    opts.encoder = Encoder::CpuH264;

    std::vector<double> ratios;
    std::vector<double> ratios_after_preflight;
    std::vector<double> preflights;
    double own_cpu = 0.0;
    double job_ffmpeg_cpu = 0.0;
    for (int i = 0; i < pairs; ++i) {
        const QString job_out = dir.filePath(QStringLiteral("job_%1.mp4").arg(i));
        const QString bare_out = dir.filePath(QStringLiteral("bare_%1.mp4").arg(i));
        // Alternate which run goes first, so warm caches favour neither side.
        Sample job;
        Sample bare;
        if (i % 2 == 0) {
            job = run_job(input, job_out, opts);
            bare = run_bare(input, bare_out, opts);
        } else {
            bare = run_bare(input, bare_out, opts);
            job = run_job(input, job_out, opts);
        }
        // Removed before the success check, so large results do not pile up over many pairs.
        QFile::remove(job_out);
        QFile::remove(bare_out);
        // One failed run ends the benchmark, because a run cut short would distort the ratios.
        if (!job.ok || !bare.ok) {
            std::fprintf(stderr, "pair %d failed (job ok=%d, bare ok=%d)\n", i + 1, job.ok,
                         bare.ok);
            return 1;
        }
        // Timed on its own after the pair, so it estimates the check inside the job and adds
        // nothing to either sample.
        const double preflight = preflight_seconds(input);
        preflights.push_back(preflight);
        ratios.push_back(job.wall / bare.wall);
        // With a job of 10.3 s, a preflight of 0.1 s and a bare run of 10.0 s, the plain ratio is
        // 1.03 and this one 1.02.
        ratios_after_preflight.push_back((job.wall - preflight) / bare.wall);
        own_cpu += job.own_cpu;
        job_ffmpeg_cpu += job.child_cpu;
        std::printf("pair %d: job %.3f s, bare %.3f s, ratio %.4f; job's own CPU %.4f s, "
                    "ffmpeg CPU %.3f s\n",
                    i + 1, job.wall, bare.wall, job.wall / bare.wall, job.own_cpu, job.child_cpu);
    }
    // The median of the ratios within each pair, not a ratio of two medians, so a slow spell that
    // hits both runs of a pair largely cancels out.
    std::printf("median wall-time ratio job/bare: %.4f (target <= 1.02)\n", bench::median(ratios));
    std::printf("  of which the preflight (one ffprobe run) takes %.3f s (median); "
                "ratio without it: %.4f\n",
                bench::median(preflights), bench::median(ratios_after_preflight));
    // Taken from the sums over all pairs: 0.2 s of own CPU against 40 s in ffmpeg prints 0.500 %.
    std::printf("job's own CPU / ffmpeg CPU: %.3f %% (target <= 1 %%)\n",
                100.0 * own_cpu / job_ffmpeg_cpu);
    // The targets are only printed; missing one does not change the exit code.
    return 0;
}
