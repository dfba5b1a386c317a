// What each GIF goal makes: how large, how like the source, at what cost.
//
// Makes a GIF of every goal ("optimal", "quality", "smallest") at the GIF page's defaults
// (480 px, 15 frames a second, 256 colours, the whole clip) out of six generated 7-second clips:
// film-like motion, grainy footage, a screen recording, a slow pan over a detailed still, a smooth
// gradient and a face-like patch of skin tones, where banding shows first.
// Prints for each the size, the SSIM against the source's frames at the GIF's size and frame
// rate, the same after a Gaussian blur of sigma 1.5 on both (which forgives a dither pattern's
// fine noise, as the eye does), the wall time, the children's processor time (user and system,
// which other work on the machine sways less) and the peak resident memory of the job's children.
// Then each goal's size against "optimal" (geometric mean over the clips) and whether "smallest"
// is at least as like the source as "optimal" on every clip (target: size <= 0.6 of optimal's,
// both SSIMs >= optimal's), and its time against optimal's (median over the clips, target <= 2).
//
// Each job's bar is followed as the window shows it: "left err" is the largest gap between the
// time left told (TimeLeft, from the job's percentages) and the time that was really left, over
// the job's last three quarters; "still s" the longest time the bar did not move.
//
// It also prints the children's peak memory of a GIF at the defaults from a generated 10-minute
// clip (target <= 300 MB; "quick" leaves that out), and whether the job's GIF of "optimal" and
// "quality" has the very bytes of the same GIF made in one ffmpeg run, palette and frames in one
// filter graph.
//
// The peak memory of children is the largest over every child a process has waited for, so
// each job runs in a fresh process of this program: `--one <goal> <input> <output>` runs one job
// and prints its wall seconds and its children's peak resident KiB.
// Usage: bench_gif_quality

#include "engine/gif/gif_command.h"
#include "engine/gif/gif_job.h"
#include "engine/jobs/time_left.h"
#include "engine/tools/temp_file.h"

#include "bench_support.h"
#include "code_lines.h"
#include "one_run_gif.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif

using namespace quarnel::engine;

namespace {

const QStringList GOALS{QStringLiteral("optimal"), QStringLiteral("quality"),
                        QStringLiteral("smallest")};

// The GIF page's defaults with the goal.
GifOptions defaults_with_goal(const QString& goal) {
    GifOptions opts;
    opts.goal = choice_or(goal, Goal::Optimal);
    return opts;
}

// ---- the clips -----------------------------------------------------------------------------

// The machine's ffmpeg quietly, in `dir` (so that files there can be named without a path in a
// filter graph); true when it succeeded.
bool run_ffmpeg_in(const QString& dir, const QStringList& arguments) {
    QProcess ffmpeg;
    ffmpeg.setWorkingDirectory(dir);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
                             QStringLiteral("-loglevel"), QStringLiteral("error"),
                             QStringLiteral("-y")} +
                     arguments);
    return ffmpeg.waitForFinished(-1) && ffmpeg.exitStatus() == QProcess::NormalExit &&
           ffmpeg.exitCode() == 0;
}

// A clean source: H.264 at a high quality, so that what the GIF loses is the GIF's doing.
QStringList clean_h264(const QString& name) {
    return {QStringLiteral("-c:v"),     QStringLiteral("libx264"), QStringLiteral("-preset"),
            QStringLiteral("medium"),   QStringLiteral("-crf"),    QStringLiteral("18"),
            QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), name};
}

// Smooth colour, detail and motion: a zoom into the Mandelbrot set, drawn at half size and
// scaled up (softer, as a camera sees), half over slowly turning gradients.
bool make_film(const QString& dir, const QString& name) {
    return run_ffmpeg_in(
        dir, QStringList{QStringLiteral("-filter_complex"),
                         QStringLiteral(
                             "mandelbrot=s=427x240:r=25:maxiter=256:start_scale=1.5:end_scale=0.3:"
                             "end_pts=60:inner=black,trim=duration=7,"
                             "scale=854:480:flags=bicubic,format=gbrp[m];"
                             "gradients=s=854x480:r=25:c0=0x203060:c1=0xd08040:c2=0x40a070:n=3:"
                             "speed=0.05:seed=7:d=7,format=gbrp[g];"
                             "[g][m]blend=all_mode=normal:all_opacity=0.5:shortest=1")} +
                 clean_h264(name));
}

// Grainy footage: turning gradients under strong grain that changes every frame.
bool make_noise(const QString& dir, const QString& name) {
    return run_ffmpeg_in(
        dir, QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         QStringLiteral("gradients=s=854x480:r=25:c0=0x304878:c1=0xc89060:"
                                        "c2=0x6a9a58:c3=0xe0d0b0:n=4:speed=0.03:seed=11:d=7,"
                                        "format=yuv420p,noise=alls=20:allf=t+u")} +
                 clean_h264(name));
}

// A screen recording: flat colours, a title bar and a side panel, code scrolling a line every
// half second and a small square moving as a pointer does. Without ffmpeg's text drawing it is
// the test pattern with the square.
bool make_screen(const QString& dir, const QString& name, bool& with_text) {
    QFile lines(QDir(dir).filePath(QStringLiteral("lines.txt")));
    if (!lines.open(QIODevice::WriteOnly) || lines.write(bench::code_lines(80, 3).toUtf8()) < 0) {
        return false;
    }
    lines.close();
    const QString pointer =
        QStringLiteral("color=c=0xd03030:s=12x18:r=25:d=7[cursor];"
                       "[screen][cursor]overlay=x='300+120*sin(t)':y='200+30*t'");
    const QString editor = QStringLiteral(
        "color=c=0xf4f4f2:s=854x480:r=25:d=7,"
        "drawbox=x=0:y=36:w=180:h=444:color=0xe2e6ec:t=fill,"
        "drawbox=x=0:y=96:w=180:h=24:color=0xc8d4e6:t=fill,"
        "drawtext=font=monospace:textfile=lines.txt:fontsize=16:fontcolor=0x202830:"
        "x=200:y=60-23*floor(t*2):line_spacing=4,"
        "drawbox=x=0:y=0:w=854:h=36:color=0x2b3a55:t=fill,"
        "drawtext=font=sans:text='editor - main.cpp':fontsize=18:fontcolor=white:x=16:y=9"
        "[screen];");
    with_text = run_ffmpeg_in(
        dir, QStringList{QStringLiteral("-filter_complex"), editor + pointer} + clean_h264(name));
    if (with_text) {
        return true;
    }
    return run_ffmpeg_in(
        dir, QStringList{QStringLiteral("-filter_complex"),
                         QStringLiteral("testsrc=s=854x480:r=25:d=7[screen];") + pointer} +
                 clean_h264(name));
}

// A slow pan over a detailed still: a 1280x720 window moving across one large frame of the
// Mandelbrot set's edge, 60 px a second across and 30 down.
bool make_pan(const QString& dir, const QString& name) {
    return run_ffmpeg_in(
        dir,
        QStringList{QStringLiteral("-filter_complex"),
                    QStringLiteral("mandelbrot=s=1920x1080:r=25:maxiter=300:start_x=-0.7445:"
                                   "start_y=-0.1300:start_scale=0.04:end_scale=0.04:inner=black,"
                                   "trim=end_frame=1,loop=loop=174:size=1,setpts=N/25/TB,"
                                   "crop=1280:720:x='t*60':y='t*30'")} +
            clean_h264(name));
}

// A smooth gradient slowly turning: four colours from dark blue to peach, nothing else, where
// a coarse palette shows its steps as bands.
bool make_gradient(const QString& dir, const QString& name) {
    return run_ffmpeg_in(
        dir, QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         QStringLiteral("gradients=s=854x480:r=25:c0=0x1a2a4a:c1=0x4a78b0:"
                                        "c2=0xe8b888:c3=0x7a4a6a:n=4:speed=0.01:seed=3:d=7")} +
                 clean_h264(name));
}

// A face-like patch of warm skin tones, lit softly from the front, drifting slowly over a warm
// background, with a camera's faint grain: the tones whose bands and shifts a viewer sees first.
bool make_skin(const QString& dir, const QString& name) {
    const QString light = QStringLiteral("exp(-(pow((X-427-60*sin(T*0.5))/190,2)+"
                                         "pow((Y-250-20*sin(T*0.7))/230,2))*1.2)");
    const QString channel =
        QStringLiteral("'clip(%1+%2*Y/H+%3*") + light + QStringLiteral(",0,255)'");
    const QString skin =
        QStringLiteral("color=c=black:s=854x480:r=25:d=7,format=gbrp,geq=r=%1:g=%2:"
                       "b=%3,noise=alls=3:allf=t")
            .arg(channel.arg(90).arg(60).arg(150), channel.arg(60).arg(40).arg(110),
                 channel.arg(50).arg(30).arg(85));
    return run_ffmpeg_in(dir, QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"),
                                          QStringLiteral("-i"), skin} +
                                  clean_h264(name));
}

// Ten minutes at 1280x720, 25 frames a second, encoded quickly.
bool make_long(const QString& dir, const QString& name) {
    return run_ffmpeg_in(dir, {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("testsrc2=size=1280x720:rate=25:duration=600"),
                               QStringLiteral("-c:v"), QStringLiteral("libx264"),
                               QStringLiteral("-preset"), QStringLiteral("ultrafast"),
                               QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), name});
}

// ---- one job in a fresh process --------------------------------------------------------------

// The peak resident memory, in KiB, of the children this process has waited for.
std::optional<long> children_peak_kib() {
#if defined(Q_OS_UNIX)
    rusage usage{};
    if (getrusage(RUSAGE_CHILDREN, &usage) != 0) {
        return std::nullopt;
    }
#if defined(Q_OS_MACOS)
    return static_cast<long>(usage.ru_maxrss / 1024); // bytes there
#else
    return static_cast<long>(usage.ru_maxrss);
#endif
#else
    return std::nullopt;
#endif
}

// The processor time (user and system) of this process's children that have ended, in seconds;
// -1 when the system does not tell. Less swayed by other work on the machine than the wall time.
double children_cpu_seconds() {
#if defined(Q_OS_UNIX)
    rusage usage{};
    if (getrusage(RUSAGE_CHILDREN, &usage) != 0) {
        return -1.0;
    }
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
#else
    return -1.0;
#endif
}

// The job's bar as the window follows it: every percentage with its moment.
struct BarReport {
    qint64 ms = 0;
    double percent = 0.0;
};

// How truthfully the bar told the time left: the largest gap, in seconds, between the time left
// TimeLeft gave at each report and the time really left, over the last three quarters of the
// job; and the longest time, in seconds, between two moves of the bar.
std::pair<double, double> bar_truth(const std::vector<BarReport>& reports, qint64 end_ms) {
    TimeLeft told;
    told.set_length_known();
    double worst_gap = 0.0;
    qint64 longest_still = 0;
    qint64 last_move = 0;
    for (const BarReport& report : reports) {
        told.add(report.ms, report.percent);
        longest_still = std::max(longest_still, report.ms - last_move);
        last_move = report.ms;
        const std::optional<qint64> left = told.seconds_left(report.ms);
        if (left && report.ms * 4 >= end_ms) {
            const double real = static_cast<double>(end_ms - report.ms) / 1000.0;
            worst_gap = std::max(worst_gap, std::abs(static_cast<double>(*left) - real));
        }
    }
    longest_still = std::max(longest_still, end_ms - last_move);
    return {worst_gap, static_cast<double>(longest_still) / 1000.0};
}

// The `--one` mode: the job, then "<wall seconds> <children's peak KiB> <time-left gap s>
// <longest still s>" on a line (-1 for the memory when the system does not tell); on failure the
// outcome's message and exit code 1.
int run_one(const QString& goal, const QString& input, const QString& output) {
    bench::OutcomeWaiter waiter;
    QElapsedTimer clock;
    clock.start();
    GifJob job(JobFiles{input, output, {}}, defaults_with_goal(goal), QStringLiteral("en"));
    waiter.watch(job);
    QMutex reports_mutex;
    std::vector<BarReport> reports;
    QObject::connect(&job, &Job::progressed, [&](const JobProgress& progress) {
        if (!progress.percent) {
            return;
        }
        const QMutexLocker lock(&reports_mutex);
        reports.push_back({clock.elapsed(), *progress.percent});
    });
    job.start();
    const JobOutcome outcome = waiter.wait();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    if (!outcome.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(outcome.message));
        return 1;
    }
    const QMutexLocker lock(&reports_mutex);
    const auto [gap, still] = bar_truth(reports, clock.elapsed());
    std::printf("%.3f %ld %.1f %.1f %.3f\n", seconds, children_peak_kib().value_or(-1), gap, still,
                children_cpu_seconds());
    return 0;
}

struct JobRun {
    double seconds = 0.0;
    long peak_kib = -1;
    qint64 bytes = 0;
    double time_left_gap = 0.0;
    double longest_still = 0.0;
    double cpu_seconds = -1.0;
};

// One GIF job through this program's `--one` mode.
std::optional<JobRun> run_fresh(const QString& goal, const QString& input, const QString& output) {
    QProcess one;
    one.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    one.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--one"), goal, input, output});
    if (!one.waitForFinished(-1) || one.exitStatus() != QProcess::NormalExit ||
        one.exitCode() != 0) {
        return std::nullopt;
    }
    const QStringList fields =
        QString::fromLocal8Bit(one.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
    if (fields.size() != 5) {
        return std::nullopt;
    }
    return JobRun{fields.at(0).toDouble(), fields.at(1).toLong(),   QFileInfo(output).size(),
                  fields.at(2).toDouble(), fields.at(3).toDouble(), fields.at(4).toDouble()};
}

// ---- likeness ----------------------------------------------------------------------------------

struct Likeness {
    double ssim = 0.0;
    int frames = 0; // how many frame pairs were compared
};

// The SSIM of the GIF against the source's frames at its size and frame rate, both as planar RGB,
// after a Gaussian blur of sigma 1.5 on both when `blurred`. The GIF's frame times are in
// hundredths of a second (1/15 s becomes 7, 7, 6, ...), so both sides are numbered frame by frame
// to pair them one to one.
std::optional<Likeness> likeness(const QString& dir, const QString& gif, const QString& source,
                                 bool blurred) {
    const QString blur = blurred ? QStringLiteral(",gblur=sigma=1.5") : QString();
    const QString graph =
        QStringLiteral("[0:v]setpts=N/15/TB,format=gbrp%1[gif];"
                       "[1:v]fps=15,scale=480:-2:flags=lanczos,setpts=N/15/TB,format=gbrp%1[src];"
                       "[gif][src]ssim=shortest=1:stats_file=ssim.txt")
            .arg(blur);
    QProcess ffmpeg;
    ffmpeg.setWorkingDirectory(dir);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"), QStringLiteral("-i"),
                  gif, QStringLiteral("-i"), source, QStringLiteral("-filter_complex"), graph,
                  QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    if (!ffmpeg.waitForFinished(-1) || ffmpeg.exitStatus() != QProcess::NormalExit ||
        ffmpeg.exitCode() != 0) {
        return std::nullopt;
    }
    const QRegularExpressionMatch all =
        QRegularExpression(QStringLiteral(R"(SSIM .* All:([0-9.]+))"))
            .match(QString::fromLocal8Bit(ffmpeg.readAllStandardError()));
    QFile stats(QDir(dir).filePath(QStringLiteral("ssim.txt")));
    if (!all.hasMatch() || !stats.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return Likeness{all.captured(1).toDouble(), static_cast<int>(stats.readAll().count('\n'))};
}

// ---- the same GIF in one run -----------------------------------------------------------------

// The GIF of the goal at the defaults made in one ffmpeg run, as before the palette got a pass of
// its own: one filter graph splits the frames, builds the palette from one copy and maps the
// other onto it. True when ffmpeg succeeded.
bool make_in_one_run(const QString& goal, const QString& input, const QString& output) {
    const TempFile progress(QStringLiteral("kxbench_"), QStringLiteral(".txt"));
    const QStringList argv =
        bench::one_run_gif_args(input, output, defaults_with_goal(goal), progress.path());
    QProcess ffmpeg;
    ffmpeg.setStandardOutputFile(QProcess::nullDevice());
    ffmpeg.setStandardErrorFile(QProcess::nullDevice());
    ffmpeg.start(argv.first(), argv.mid(1));
    return ffmpeg.waitForFinished(-1) && ffmpeg.exitStatus() == QProcess::NormalExit &&
           ffmpeg.exitCode() == 0;
}

QByteArray file_bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

double megabytes(long kib) {
    return static_cast<double>(kib) * 1024.0 / 1e6;
}

struct Result {
    JobRun job;
    Likeness plain;
    Likeness blurred;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 5 && arguments.at(1) == QLatin1String("--one")) {
        return run_one(arguments.at(2), arguments.at(3), arguments.at(4));
    }

    QTemporaryDir temp;
    if (!temp.isValid()) {
        std::fprintf(stderr, "no temporary directory\n");
        return 1;
    }
    const QString dir = temp.path();
    // "quick" leaves out the 10-minute clip's memory check.
    const bool quick = arguments.contains(QStringLiteral("quick"));
    std::printf("goals at the defaults (480 px, 15 frames a second, 256 colours, whole clip):\n");
    for (const QString& goal : GOALS) {
        const GifOptions opts = defaults_with_goal(goal);
        const bool follows_motion = plan_gif(opts).looks_first();
        for (const GifPaletteRoute route :
             {GifPaletteRoute::Shared, GifPaletteRoute::SharedSkinTones,
              GifPaletteRoute::PerFrame}) {
            if (route != GifPaletteRoute::Shared && !follows_motion) {
                continue;
            }
            const QStringList optimiser = detail::gif_optimiser_options(opts, route);
            std::printf("  %-8s %s%s | %s | %s%s\n", qPrintable(goal),
                        !follows_motion                             ? ""
                        : route == GifPaletteRoute::Shared          ? "still:      "
                        : route == GifPaletteRoute::SharedSkinTones ? "skin tones: "
                                                                    : "moving:     ",
                        qPrintable(detail::gif_frames_filter(opts, route)),
                        qPrintable(detail::gif_palette_filter(opts, route)),
                        qPrintable(detail::gif_map_filter(opts, route)),
                        optimiser.isEmpty()
                            ? ""
                            : qPrintable(QStringLiteral(" | gifsicle ") + optimiser.join(' ')));
        }
    }

    std::printf("generating six 7-second clips ...\n");
    std::fflush(stdout);
    bool with_text = false;
    const QStringList clips{QStringLiteral("film"),     QStringLiteral("noise"),
                            QStringLiteral("screen"),   QStringLiteral("pan"),
                            QStringLiteral("gradient"), QStringLiteral("skin")};
    if (!make_film(dir, QStringLiteral("film.mp4")) ||
        !make_noise(dir, QStringLiteral("noise.mp4")) ||
        !make_screen(dir, QStringLiteral("screen.mp4"), with_text) ||
        !make_pan(dir, QStringLiteral("pan.mp4")) ||
        !make_gradient(dir, QStringLiteral("gradient.mp4")) ||
        !make_skin(dir, QStringLiteral("skin.mp4"))) {
        std::fprintf(stderr, "could not generate the clips\n");
        return 1;
    }
    std::printf("  film   854x480 25 fps: a Mandelbrot zoom half over turning gradients\n");
    std::printf("  noise  854x480 25 fps: turning gradients under grain (alls=20, t+u)\n");
    std::printf("  screen 854x480 25 fps: %s\n",
                with_text ? "an editor's code scrolling by lines, a moving pointer"
                          : "NO TEXT DRAWING in this ffmpeg: test pattern and a moving pointer");
    std::printf("  pan    1280x720 25 fps: a window moving over a large Mandelbrot still\n");
    std::printf("  gradient 854x480 25 fps: a smooth four-colour gradient turning slowly\n");
    std::printf(
        "  skin   854x480 25 fps: a softly lit patch of skin tones drifting, faint grain\n\n");

    std::map<QString, std::map<QString, Result>> results; // goal, clip
    std::printf("%-8s %-9s %10s %8s %8s %8s %8s %8s %7s %8s %7s\n", "clip", "goal", "size kB",
                "SSIM", "blurred", "time s", "cpu s", "peak MB", "frames", "left err", "still s");
    for (const QString& clip : clips) {
        const QString source = QDir(dir).filePath(clip + QStringLiteral(".mp4"));
        for (const QString& goal : GOALS) {
            const QString gif = QDir(dir).filePath(goal + QLatin1Char('_') + clip + ".gif");
            const std::optional<JobRun> job = run_fresh(goal, source, gif);
            const std::optional<Likeness> plain =
                job ? likeness(dir, gif, source, false) : std::nullopt;
            const std::optional<Likeness> blurred =
                plain ? likeness(dir, gif, source, true) : std::nullopt;
            if (!job || !plain || !blurred) {
                std::printf("%-7s %-9s failed\n", qPrintable(clip), qPrintable(goal));
                std::fflush(stdout);
                continue;
            }
            results[goal][clip] = Result{*job, *plain, *blurred};
            std::printf("%-8s %-9s %10.1f %8.4f %8.4f %8.2f %8.2f %8.1f %7d %8.1f %7.1f\n",
                        qPrintable(clip), qPrintable(goal),
                        static_cast<double>(job->bytes) / 1000.0, plain->ssim, blurred->ssim,
                        job->seconds, job->cpu_seconds, megabytes(job->peak_kib), plain->frames,
                        job->time_left_gap, job->longest_still);
            std::fflush(stdout);
        }
    }

    const auto& optimal = results[QStringLiteral("optimal")];
    std::printf("\nsize against optimal, geometric mean over the clips:");
    for (const QString& goal : GOALS) {
        const auto& rows = results[goal];
        double log_sum = 0.0;
        int count = 0;
        for (const QString& clip : clips) {
            if (rows.contains(clip) && optimal.contains(clip)) {
                log_sum += std::log(static_cast<double>(rows.at(clip).job.bytes) /
                                    static_cast<double>(optimal.at(clip).job.bytes));
                ++count;
            }
        }
        std::printf("  %s %.3f", qPrintable(goal), count > 0 ? std::exp(log_sum / count) : NAN);
    }
    std::printf("  (target for smallest <= 0.6)\n");
    const auto& smallest = results[QStringLiteral("smallest")];
    bool plain_holds = true;
    bool blurred_holds = true;
    std::printf("smallest minus optimal:");
    for (const QString& clip : clips) {
        if (!smallest.contains(clip) || !optimal.contains(clip)) {
            plain_holds = blurred_holds = false;
            std::printf("  %s missing", qPrintable(clip));
            continue;
        }
        const double plain = smallest.at(clip).plain.ssim - optimal.at(clip).plain.ssim;
        const double blurred = smallest.at(clip).blurred.ssim - optimal.at(clip).blurred.ssim;
        plain_holds = plain_holds && plain >= 0.0;
        blurred_holds = blurred_holds && blurred >= 0.0;
        std::printf("  %s SSIM %+.4f blurred %+.4f", qPrintable(clip), plain, blurred);
    }
    std::printf("\nsmallest's SSIM >= optimal's on every clip: %s; blurred SSIM: %s\n",
                plain_holds ? "yes" : "NO", blurred_holds ? "yes" : "NO");
    std::vector<double> time_ratios;
    std::vector<double> cpu_ratios;
    for (const QString& clip : clips) {
        if (smallest.contains(clip) && optimal.contains(clip)) {
            time_ratios.push_back(smallest.at(clip).job.seconds / optimal.at(clip).job.seconds);
            cpu_ratios.push_back(smallest.at(clip).job.cpu_seconds /
                                 optimal.at(clip).job.cpu_seconds);
        }
    }
    if (!time_ratios.empty()) {
        std::printf("smallest's time against optimal's, median over the clips: processor %.2f, "
                    "wall %.2f (target <= 2)\n",
                    bench::median(cpu_ratios), bench::median(time_ratios));
    }

    std::printf("\nthe job against one ffmpeg run with palette and frames in one graph:\n");
    for (const QString& goal : {QStringLiteral("optimal"), QStringLiteral("quality")}) {
        for (const QString& clip : clips) {
            const QString source = QDir(dir).filePath(clip + QStringLiteral(".mp4"));
            const QString job_gif = QDir(dir).filePath(goal + QLatin1Char('_') + clip + ".gif");
            const QString one_gif = QDir(dir).filePath(goal + QLatin1Char('_') + clip + "_one.gif");
            if (!results[goal].contains(clip) || !make_in_one_run(goal, source, one_gif)) {
                std::printf("  %-7s %-8s failed\n", qPrintable(clip), qPrintable(goal));
                continue;
            }
            const QByteArray job_bytes = file_bytes(job_gif);
            const QByteArray one_bytes = file_bytes(one_gif);
            std::printf("  %-7s %-8s job %9lld bytes, one run %9lld bytes, identical: %s\n",
                        qPrintable(clip), qPrintable(goal),
                        static_cast<long long>(job_bytes.size()),
                        static_cast<long long>(one_bytes.size()),
                        !job_bytes.isEmpty() && job_bytes == one_bytes ? "yes" : "NO");
            QFile::remove(one_gif);
        }
    }
    std::fflush(stdout);
    if (quick) {
        return 0;
    }

    std::printf("\ngenerating a 10-minute 1280x720 clip ...\n");
    std::fflush(stdout);
    const QString long_clip = QDir(dir).filePath(QStringLiteral("long.mp4"));
    if (!make_long(dir, QStringLiteral("long.mp4"))) {
        std::fprintf(stderr, "could not generate the 10-minute clip\n");
        return 1;
    }
    const std::optional<JobRun> long_job = run_fresh(
        QStringLiteral("optimal"), long_clip, QDir(dir).filePath(QStringLiteral("long.gif")));
    if (!long_job) {
        std::printf("the GIF of the 10-minute clip failed\n");
        return 1;
    }
    std::printf("GIF of the 10-minute clip at the defaults (optimal): %.1f MB in %.1f s, "
                "children's peak memory %.1f MB (target <= 300 MB)\n",
                static_cast<double>(long_job->bytes) / 1e6, long_job->seconds,
                megabytes(long_job->peak_kib));
    return 0;
}
