// What the command line costs on top of ffmpeg itself.
//
// Converts a generated 10 s 1280x720 clip with `quarnel-cli video` (the page's defaults) and,
// alternating with it, with a bare ffmpeg given the argument list the job builds for the same
// options. Prints the median wall times and their ratio, the median time of
// `quarnel-cli --version` (the program's start and end alone), and the peak resident memory of
// the quarnel-cli process itself: its VmHWM, read from /proc every 20 ms while it runs, so the
// last reading before it exits (ffmpeg, a child, is not in it). For comparison, the peak of the
// largest child this benchmark waited for (ffmpeg). Usage: bench_cli_overhead [pairs=5]

#include "engine/options/video_options.h"
#include "engine/tools/temp_file.h"
#include "engine/video/video_command.h"

#include "bench_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quarnel::engine;

namespace {

constexpr int RSS_SAMPLE_MS = 20;

struct Sample {
    double wall = 0.0;
    qint64 peak_kib = 0; // the command line's own, when it is the one measured
    bool ok = false;
};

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

// The process's peak resident memory so far, in KiB; 0 once it is gone.
qint64 peak_kib(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    static const QRegularExpression hwm(QStringLiteral("^VmHWM:\\s+(\\d+) kB"),
                                        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = hwm.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

// Runs the command line with the arguments in `dir`, with a HOME of its own so that no real
// settings are read.
Sample run_cli(const QStringList& arguments, const QString& dir) {
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir + QStringLiteral("/home"));
    cli.setProcessEnvironment(env);
    cli.setWorkingDirectory(dir);
    cli.setStandardOutputFile(QProcess::nullDevice());
    cli.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    cli.start(QStringLiteral(QUARNEL_CLI_PATH), arguments);
    Sample sample;
    if (!cli.waitForStarted(-1)) {
        return sample;
    }
    const qint64 pid = cli.processId();
    while (!cli.waitForFinished(RSS_SAMPLE_MS)) {
        sample.peak_kib = std::max(sample.peak_kib, peak_kib(pid));
    }
    sample.wall = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    sample.ok = cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0;
    return sample;
}

Sample run_bare(const QString& input, const QString& output, const EncodeOptions& opts) {
    const TempFile progress(QStringLiteral("kxbench_"), QStringLiteral(".txt"));
    const QStringList argv = build_ffmpeg_args(input, output, opts, progress.path());
    QElapsedTimer clock;
    clock.start();
    QProcess ffmpeg;
    ffmpeg.setStandardOutputFile(QProcess::nullDevice());
    ffmpeg.setStandardErrorFile(QProcess::nullDevice());
    ffmpeg.start(argv.first(), argv.mid(1));
    const bool done = ffmpeg.waitForFinished(-1);
    Sample sample;
    sample.wall = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    sample.ok = done && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
    return sample;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("bench_1280x720_10s.mp4"));
    if (!dir.isValid() || !QDir(dir.path()).mkpath(QStringLiteral("home")) || !make_clip(input)) {
        std::fprintf(stderr, "could not generate the benchmark clip\n");
        return 1;
    }
    // What `quarnel-cli video` runs without options: the video page's defaults.
    EncodeOptions opts;
    opts.encoder = default_encoder();
    const QString cli_output = dir.filePath(QStringLiteral("bench_1280x720_10s_QNo720p.mp4"));
    const QString bare_output = dir.filePath(QStringLiteral("bare.mp4"));

    std::vector<double> cli_walls;
    std::vector<double> bare_walls;
    std::vector<double> ratios;
    qint64 cli_peak = 0;
    for (int i = 0; i < pairs; ++i) {
        const auto cli = [&] {
            return run_cli(
                {QStringLiteral("video"), QStringLiteral("--lang"), QStringLiteral("en"), input},
                dir.path());
        };
        // Alternate which run goes first, so warm caches favour neither side.
        Sample job;
        Sample bare;
        if (i % 2 == 0) {
            job = cli();
            bare = run_bare(input, bare_output, opts);
        } else {
            bare = run_bare(input, bare_output, opts);
            job = cli();
        }
        const bool made = QFile::exists(cli_output);
        QFile::remove(cli_output);
        QFile::remove(bare_output);
        if (!job.ok || !bare.ok || !made) {
            std::fprintf(stderr, "pair %d failed (cli ok=%d, bare ok=%d)\n", i + 1, job.ok,
                         bare.ok);
            return 1;
        }
        cli_walls.push_back(job.wall);
        bare_walls.push_back(bare.wall);
        ratios.push_back(job.wall / bare.wall);
        cli_peak = std::max(cli_peak, job.peak_kib);
        std::printf("pair %d: quarnel-cli %.3f s, bare ffmpeg %.3f s, ratio %.4f; "
                    "quarnel-cli peak RSS %lld KiB\n",
                    i + 1, job.wall, bare.wall, job.wall / bare.wall,
                    static_cast<long long>(job.peak_kib));
    }

    std::vector<double> version_walls;
    for (int i = 0; i < pairs; ++i) {
        version_walls.push_back(run_cli({QStringLiteral("--version")}, dir.path()).wall);
    }

    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    std::printf("median wall time: quarnel-cli %.3f s, bare ffmpeg %.3f s\n",
                bench::median(cli_walls), bench::median(bare_walls));
    std::printf("median wall-time ratio quarnel-cli/bare: %.4f\n", bench::median(ratios));
    std::printf("median time of quarnel-cli --version: %.1f ms\n",
                bench::median(version_walls) * 1000.0);
    std::printf("peak RSS of the quarnel-cli process itself: %lld KiB (largest of %d runs)\n",
                static_cast<long long>(cli_peak), pairs);
    std::printf("peak RSS of the largest child waited for (ffmpeg): %ld KiB\n", children.ru_maxrss);
    return 0;
}
