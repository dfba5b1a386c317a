// How well the goal "fit" keeps a result under a size limit, and what that costs.
//
// Video: twelve generated clips of different difficulty (film-like motion, grain, slides with a
// still picture, screen-like text and cells; 480p to 1080p, 20 s to 3 min, all but one with
// sound) against limits of 2, 8 and 25 MB, each through a video job with the goal "fit" (H.264
// on the CPU, 720p, sound at 128 kbps). A case "needs squeezing" when the clip itself is larger
// than the limit. For each such case: whether the job succeeded, the result's size, its fill
// (size / limit), whether it stayed under the limit, how many encodes of the whole clip it
// announced (the passes of its plan and the tries after it), its wall time and that time against
// one encode of the same clip with the goal "optimal" (aim <= 2.2), the same for the processor
// time its programs took ("cpu": on a machine busy with other work the wall time wanders, the
// processor time much less), and whether the goal's quality fitted as it was ("as is") or the
// result was squeezed. Then the share of cases under the limit (target 100 %), the median and the
// worst fill (of every success, and of the squeezed ones alone: a result that fits as is fills
// what it fills), the passes, and the median and the worst time ratio, wall and processor. Where
// the clip is already under a limit the job keeps the result no larger than the clip, so every
// such limit asks the same: one such case per clip is run, and its size is shown against
// "optimal"'s. "optimal" scales every clip to 720p; the job fitted under a size does not enlarge a
// smaller clip, so on the 480p clips it is cheaper and smaller than "optimal" even as is.
//
// GIF: a 10-second stretch of four of the clips (from the start, 480 px, 15 frames a second,
// 256 colours) against 1, 3 and 8 MB, with the same figures, the settings the job chose (its
// notes) and the time against one GIF of the goal "optimal". A GIF case needs squeezing when
// "optimal"'s GIF is larger than the limit.
//
// The clips are generated once into a folder under the system's temporary folder and reused by
// later runs (its path is printed; remove it to start afresh). The results go to a temporary
// folder that is removed at the end. Timings are printed, never judged.
//
// Usage: bench_fit_size [quick] [video|gif]
//   quick   four short clips against 8 MB, and two GIF stretches against 3 MB
//   video   only the video part; gif: only the GIF part

#include "engine/fit/gif_fit_job.h"
#include "engine/fit/video_fit_job.h"
#include "engine/gif/gif_job.h"
#include "engine/media/size_limit.h"
#include "engine/text/fit_texts.h"
#include "engine/video/video_job.h"

#include "bench_support.h"
#include "code_lines.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using namespace quarnel::engine;

namespace {

constexpr qint64 MB = 1'000'000;
// The clips' folder carries a version: a change to how they are made takes a new one.
const char CLIP_FOLDER[] = "quarnel-bench-fit-clips-2";
constexpr double GIF_SECONDS = 10.0;

// ---- the clips -----------------------------------------------------------------------------

enum class Kind { Film, Motion, Noise, Slide, Screen, Life };

struct Clip {
    QString name;
    Kind kind;
    int width;
    int height;
    int seconds;
    bool sound;
    bool quick;     // in the reduced set
    bool gif;       // a stretch of it is made into GIFs
    bool quick_gif; // ... in the reduced set too
};

const std::vector<Clip>& all_clips() {
    static const std::vector<Clip> clips{
        {QStringLiteral("film_480_20s"), Kind::Film, 854, 480, 20, true, true, false, true},
        {QStringLiteral("film_720_40s"), Kind::Film, 1280, 720, 40, true, false, true, false},
        {QStringLiteral("film_1080_25s"), Kind::Film, 1920, 1080, 25, true, false, false, false},
        {QStringLiteral("motion_480_60s"), Kind::Motion, 854, 480, 60, true, false, false, false},
        {QStringLiteral("noise_480_20s"), Kind::Noise, 854, 480, 20, true, false, true, false},
        {QStringLiteral("noise_720_20s"), Kind::Noise, 1280, 720, 20, true, true, false, true},
        {QStringLiteral("noise_1080_20s"), Kind::Noise, 1920, 1080, 20, true, false, false, false},
        {QStringLiteral("slide_720_180s"), Kind::Slide, 1280, 720, 180, true, false, false, false},
        {QStringLiteral("slide_1080_60s"), Kind::Slide, 1920, 1080, 60, true, true, true, false},
        {QStringLiteral("screen_720_120s"), Kind::Screen, 1280, 720, 120, true, false, true, false},
        {QStringLiteral("screen_1080_40s"), Kind::Screen, 1920, 1080, 40, true, true, false, false},
        {QStringLiteral("life_480_60s"), Kind::Life, 854, 480, 60, false, false, false, false},
    };
    return clips;
}

const char* describe(Kind kind) {
    switch (kind) {
    case Kind::Film:
        return "Mandelbrot zoom over turning gradients";
    case Kind::Motion:
        return "test pattern turning through the hues, softened";
    case Kind::Noise:
        return "test pattern under strong grain changing every frame";
    case Kind::Slide:
        return "a slide: title, bullet lines, a still picture; it changes every 30 s";
    case Kind::Screen:
        return "an editor's code scrolling by lines, a moving pointer";
    case Kind::Life:
        return "Conway's life in large cells, busy at first and settling later";
    }
    return "";
}

// A length in pixels of the 480-line layout at the clip's height.
QString px(const Clip& clip, double at_480) {
    return QString::number(qRound(at_480 * clip.height / 480.0));
}

// The clip's picture as a filter graph ending in [v]; drawn text only when `with_text`. Files
// it reads (lines.txt, bullets.txt) are named without a path: ffmpeg runs in their folder.
QString picture_graph(const Clip& clip, bool with_text) {
    const QString size = QStringLiteral("%1x%2").arg(clip.width).arg(clip.height);
    const QString half = QStringLiteral("%1x%2").arg(clip.width / 2).arg(clip.height / 2);
    switch (clip.kind) {
    case Kind::Film:
        // Drawn at half size and scaled up (softer, as a camera sees); the zoom (its end in
        // frames) goes on over the whole clip.
        return QStringLiteral("mandelbrot=s=%1:r=25:maxiter=256:start_scale=1.5:end_scale=0.01:"
                              "end_pts=%3:inner=black,scale=%2:flags=bicubic,format=gbrp[m];"
                              "gradients=s=%2:r=25:c0=0x203060:c1=0xd08040:c2=0x40a070:n=3:"
                              "speed=0.05:seed=7,format=gbrp[g];"
                              "[g][m]blend=all_mode=normal:all_opacity=0.5,format=yuv420p[v]")
            .arg(half, size, QString::number(clip.seconds * 25));
    case Kind::Motion:
        return QStringLiteral("testsrc2=s=%1:r=25,hue=h=t*24:s=1+0.4*sin(t/3),"
                              "gblur=sigma=1.2,format=yuv420p[v]")
            .arg(size);
    case Kind::Noise:
        return QStringLiteral("testsrc2=s=%1:r=25,format=yuv420p,noise=alls=20:allf=t[v]")
            .arg(size);
    case Kind::Slide: {
        const QString picture =
            QStringLiteral("mandelbrot=s=%1x%2:r=25:maxiter=300:start_x=-0.7445:"
                           "start_y=-0.1300:start_scale=0.04:end_scale=0.04:inner=black,"
                           "trim=end_frame=1,loop=loop=-1:size=1,setpts=N/25/TB,"
                           "hue=h='60*floor(t/30)'[pic];")
                .arg(px(clip, 320), px(clip, 240));
        QString page = QStringLiteral("color=c=0xf0efe8:s=%1:r=25,"
                                      "drawbox=x=0:y=0:w=iw:h=%2:color=0x2b3a55:t=fill")
                           .arg(size, px(clip, 64));
        if (with_text) {
            page += QStringLiteral(",drawtext=font=sans:text='Results by region':fontsize=%1:"
                                   "fontcolor=white:x=%2:y=%3,"
                                   "drawtext=font=sans:textfile=bullets.txt:fontsize=%4:"
                                   "fontcolor=0x202830:x=%2:y=%5:line_spacing=%6")
                        .arg(px(clip, 30), px(clip, 24), px(clip, 16), px(clip, 18), px(clip, 100),
                             px(clip, 12));
        } else {
            for (int line = 0; line < 6; ++line) {
                page += QStringLiteral(",drawbox=x=%1:y=%2:w=%3:h=%4:color=0x606870:t=fill")
                            .arg(px(clip, 24), px(clip, 100 + 40 * line), px(clip, 360 - 30 * line),
                                 px(clip, 14));
            }
        }
        return picture + page +
               QStringLiteral("[page];[page][pic]overlay=x=W-w-%1:y=%2,"
                              "format=yuv420p[v]")
                   .arg(px(clip, 40), px(clip, 110));
    }
    case Kind::Screen: {
        const QString pointer =
            QStringLiteral("color=c=0xd03030:s=%1x%2:r=25[cursor];"
                           "[screen][cursor]overlay=x='%3+%4*sin(t)':y='%5+%6*sin(t/7)',"
                           "format=yuv420p[v]")
                .arg(px(clip, 12), px(clip, 18), px(clip, 300), px(clip, 120), px(clip, 220),
                     px(clip, 120));
        if (!with_text) {
            return QStringLiteral("testsrc=s=%1:r=25[screen];").arg(size) + pointer;
        }
        return QStringLiteral(
                   "color=c=0xf4f4f2:s=%1:r=25,"
                   "drawbox=x=0:y=%2:w=%3:h=ih:color=0xe2e6ec:t=fill,"
                   "drawbox=x=0:y=%4:w=%3:h=%5:color=0xc8d4e6:t=fill,"
                   "drawtext=font=monospace:textfile=lines.txt:fontsize=%6:fontcolor=0x202830:"
                   "x=%7:y=%8-%9*floor(t*2):line_spacing=%10,"
                   "drawbox=x=0:y=0:w=iw:h=%2:color=0x2b3a55:t=fill,"
                   "drawtext=font=sans:text='editor - main.cpp':fontsize=%11:fontcolor=white:"
                   "x=%12:y=%13[screen];")
                   .arg(size, px(clip, 36), px(clip, 180), px(clip, 96), px(clip, 24), px(clip, 16),
                        px(clip, 200), px(clip, 60), px(clip, 23))
                   .arg(px(clip, 4), px(clip, 18), px(clip, 16), px(clip, 9)) +
               pointer;
    }
    case Kind::Life:
        return QStringLiteral("life=s=%1x%2:r=25:mold=10:ratio=0.3:seed=5:life_color=0xe8e8d0:"
                              "death_color=0x1c2430:mold_color=0x3a6a8a,"
                              "scale=%3:flags=neighbor,format=yuv420p[v]")
            .arg(QString::number(clip.width / 4), QString::number(clip.height / 4), size);
    }
    return {};
}

// Writes the text files the clips' text is drawn from into `dir`.
bool write_text_files(const QString& dir, int longest_seconds) {
    const QString bullets = QStringLiteral("-  North: up 12 per cent on the year\n"
                                           "-  South: level, new stores from May\n"
                                           "-  East: two launches moved to autumn\n"
                                           "-  West: costs down after the move\n"
                                           "-  Online: half of all new customers\n"
                                           "-  Next: the plan for the coming year\n");
    for (const auto& [name, text] :
         {std::pair{QStringLiteral("lines.txt"), bench::code_lines(longest_seconds * 2 + 60, 4)},
          std::pair{QStringLiteral("bullets.txt"), bullets}}) {
        QFile file(QDir(dir).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) {
            return false;
        }
    }
    return true;
}

// The machine's ffmpeg quietly, in `dir`; true when it succeeded. Its error text goes to
// `errors`.
bool run_ffmpeg_in(const QString& dir, const QStringList& arguments, QString& errors) {
    QProcess ffmpeg;
    ffmpeg.setWorkingDirectory(dir);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
                             QStringLiteral("-loglevel"), QStringLiteral("error"),
                             QStringLiteral("-y")} +
                     arguments);
    const bool finished = ffmpeg.waitForFinished(-1);
    errors = QString::fromLocal8Bit(ffmpeg.readAllStandardError()).trimmed();
    return finished && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

// Encodes the clip into `path` at a high quality (so that it is larger than the limits), with a
// beeping tone when it has sound.
bool encode_clip(const Clip& clip, const QString& text_dir, const QString& path, bool with_text,
                 QString& errors) {
    QString graph = picture_graph(clip, with_text);
    QStringList maps{QStringLiteral("-map"), QStringLiteral("[v]")};
    if (clip.sound) {
        graph += QStringLiteral(";sine=frequency=440:beep_factor=4:sample_rate=48000[a]");
        maps << QStringLiteral("-map") << QStringLiteral("[a]") << QStringLiteral("-c:a")
             << QStringLiteral("aac") << QStringLiteral("-b:a") << QStringLiteral("192k");
    }
    return run_ffmpeg_in(text_dir,
                         QStringList{QStringLiteral("-filter_complex"), graph} + maps +
                             QStringList{QStringLiteral("-c:v"), QStringLiteral("libx264"),
                                         QStringLiteral("-preset"), QStringLiteral("ultrafast"),
                                         QStringLiteral("-crf"), QStringLiteral("14"),
                                         QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                                         QStringLiteral("-t"), QString::number(clip.seconds), path},
                         errors);
}

// The clip in the cache folder, generated when it is not there yet; nothing when it cannot be
// made. A clip is written under a passing name and renamed when complete, so that a run cut
// short never leaves a clip that looks finished.
std::optional<QString> ensure_clip(const Clip& clip, const QDir& cache, const QString& text_dir) {
    const QString path = cache.filePath(clip.name + QStringLiteral(".mp4"));
    if (QFileInfo(path).size() > 0) {
        return path;
    }
    const QString partial = cache.filePath(clip.name + QStringLiteral(".partial.mp4"));
    std::printf("  generating %s ...", qPrintable(clip.name));
    std::fflush(stdout);
    QElapsedTimer clock;
    clock.start();
    QString errors;
    bool made = encode_clip(clip, text_dir, partial, true, errors);
    if (!made && (clip.kind == Kind::Slide || clip.kind == Kind::Screen)) {
        std::printf(" (NO TEXT DRAWING in this ffmpeg: shapes in its place)");
        made = encode_clip(clip, text_dir, partial, false, errors);
    }
    if (!made || !QFile::rename(partial, path)) {
        QFile::remove(partial);
        std::printf(" failed\n%s\n", qPrintable(errors));
        return std::nullopt;
    }
    std::printf(" %.0f s\n", static_cast<double>(clock.elapsed()) / 1000.0);
    return path;
}

// ---- the jobs ------------------------------------------------------------------------------

struct JobResult {
    bool ok = false;
    QString message; // the first line of a failure's message
    qint64 bytes = 0;
    int passes = 0;     // encodes of the whole announced: the plan's passes and the tries after it
    bool as_is = false; // the goal's quality fitted as it was: nothing was squeezed
    double seconds = 0.0;
    double cpu_seconds = 0.0; // the job's programs' processor time: less swayed by other load
    QStringList notes;
    qint64 size_limit = 0;
};

// The processor time (user and system) of this program's children that have ended; 0 where the
// system does not tell.
double children_cpu_seconds() {
#ifdef Q_OS_UNIX
    rusage usage{};
    if (getrusage(RUSAGE_CHILDREN, &usage) == 0) {
        const auto seconds = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
        };
        return seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }
#endif
    return 0.0;
}

// Runs one job to its end; its output is measured, then removed.
JobResult run_job(std::unique_ptr<Job> job, const QString& output) {
    bench::OutcomeWaiter waiter;
    auto passes = std::make_shared<std::atomic<int>>(0);
    QElapsedTimer clock;
    clock.start();
    const double cpu_before = children_cpu_seconds();
    waiter.watch(*job);
    QObject::connect(job.get(), &Job::step_began, [passes](const JobStep& step) {
        if (step.kind != JobStep::Kind::Estimate) {
            ++*passes;
        }
    });
    job->start();
    const JobOutcome outcome = waiter.wait();
    JobResult result;
    result.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    result.cpu_seconds = children_cpu_seconds() - cpu_before;
    result.ok = outcome.ok();
    result.message = outcome.message.section(QLatin1Char('\n'), 0, 0);
    result.passes = passes->load();
    result.notes = outcome.notes;
    result.size_limit = outcome.size_limit;
    if (outcome.size_limit > 0) {
        const QString fits_as_is =
            fit_line(FitText::FitsAsIs, QStringLiteral("en"), size_limit_text(outcome.size_limit));
        result.as_is = result.notes.removeAll(fits_as_is) > 0;
    }
    if (result.ok) {
        result.bytes = QFileInfo(output).size();
    }
    QFile::remove(output);
    return result;
}

JobResult run_video(const QString& input, const QString& output, const QString& goal,
                    qint64 limit) {
    EncodeOptions opts;
    opts.encoder = Encoder::CpuH264;
    opts.resolution = Resolution::P720;
    opts.audio_kbps = 128;
    const bool fit = goal == FIT_CHOICE_ID;
    opts.goal = choice_or(goal, Goal::Optimal);
    if (fit) {
        opts.size_limit = limit;
    }
    const JobFiles files{input, output, {}};
    if (fit) {
        return run_job(std::make_unique<VideoFitJob>(files, opts, QStringLiteral("en")), output);
    }
    return run_job(std::make_unique<VideoJob>(files, opts, QStringLiteral("en")), output);
}

JobResult run_gif(const QString& input, const QString& output, const QString& goal, qint64 limit) {
    GifOptions opts;
    opts.width = GifWidth::W480;
    opts.fps = 15;
    opts.colors = 256;
    opts.start_sec = 0.0;
    opts.duration_sec = GIF_SECONDS;
    const bool fit = goal == FIT_CHOICE_ID;
    opts.goal = choice_or(goal, Goal::Optimal);
    if (fit) {
        opts.size_limit = limit;
    }
    const JobFiles files{input, output, {}};
    if (fit) {
        return run_job(std::make_unique<GifFitJob>(files, opts, QStringLiteral("en")), output);
    }
    return run_job(std::make_unique<GifJob>(files, opts, QStringLiteral("en")), output);
}

// ---- the figures ---------------------------------------------------------------------------

struct Case {
    QString clip;
    qint64 limit = 0;
    qint64 reference_bytes = 0; // the clip (video) or "optimal"'s GIF
    JobResult optimal;
    JobResult fit;
};

double mb(qint64 bytes) {
    return static_cast<double>(bytes) / static_cast<double>(MB);
}

double fill(const Case& c) {
    return static_cast<double>(c.fit.bytes) / static_cast<double>(c.limit);
}

double time_ratio(const Case& c) {
    return c.optimal.seconds > 0.0 ? c.fit.seconds / c.optimal.seconds : 0.0;
}

// The same with the programs' processor time.
double cpu_ratio(const Case& c) {
    return c.optimal.cpu_seconds > 0.0 ? c.fit.cpu_seconds / c.optimal.cpu_seconds : 0.0;
}

bool under(const Case& c) {
    return c.fit.ok && c.fit.bytes <= c.limit;
}

// How the result came: fitted "as is" at the goal's quality, "squeezed" under the limit, or
// "no fit" when the job reported no size limit (a GIF job without the goal "fit").
const char* how(const JobResult& result) {
    if (!result.ok) {
        return "-";
    }
    if (result.size_limit <= 0) {
        return "no fit";
    }
    return result.as_is ? "as is" : "squeezed";
}

void print_header(const char* reference) {
    std::printf("%-16s %6s %9s %9s %9s %6s %5s %-8s %6s %8s %8s %6s %6s  %s\n", "clip", "limit",
                reference, "optimal", "result", "fill", "under", "how", "passes", "fit s",
                "optim s", "ratio", "cpu", "notes");
}

void print_row(const Case& c) {
    if (!c.fit.ok) {
        std::printf(
            "%-16s %4.0fMB %9.2f %9.2f %9s %6s %5s %-8s %6d %8.1f %8.1f %6.2f %6.2f  FAILED: %s\n",
            qPrintable(c.clip), mb(c.limit), mb(c.reference_bytes), mb(c.optimal.bytes), "-", "-",
            "NO", how(c.fit), c.fit.passes, c.fit.seconds, c.optimal.seconds, time_ratio(c),
            cpu_ratio(c), qPrintable(c.fit.message));
    } else {
        std::printf("%-16s %4.0fMB %9.2f %9.2f %9.3f %6.3f %5s %-8s %6d %8.1f %8.1f %6.2f %6.2f  "
                    "%s\n",
                    qPrintable(c.clip), mb(c.limit), mb(c.reference_bytes), mb(c.optimal.bytes),
                    mb(c.fit.bytes), fill(c), under(c) ? "yes" : "NO", how(c.fit), c.fit.passes,
                    c.fit.seconds, c.optimal.seconds, time_ratio(c), cpu_ratio(c),
                    qPrintable(c.fit.notes.join(QStringLiteral(" | "))));
    }
    std::fflush(stdout);
}

// "<what>: median m, <worst_is> w, range a to b<aim>" with `digits` decimals.
void print_spread(const char* what, const std::vector<double>& values, const char* worst_is,
                  double worst, int digits, const char* aim) {
    if (values.empty()) {
        return;
    }
    std::printf("  %s: median %.*f, %s %.*f, range %.*f to %.*f%s\n", what, digits,
                bench::median(values), worst_is, digits, worst, digits,
                *std::min_element(values.begin(), values.end()), digits,
                *std::max_element(values.begin(), values.end()), aim);
}

// `reference`: what a case's limit is compared with ("the clip", "optimal's GIF").
void print_summary(const std::vector<Case>& squeezed, const std::vector<Case>& as_is,
                   const char* what, const char* reference) {
    std::printf("\nsummary, %s:\n", what);
    if (squeezed.empty()) {
        std::printf("  no case needed squeezing\n");
    } else {
        std::vector<double> fills;
        std::vector<double> squeezed_fills;
        std::vector<double> ratios;
        std::vector<double> cpu_ratios;
        std::vector<double> passes;
        int under_count = 0;
        int over_count = 0;
        int failed_count = 0;
        int as_is_count = 0;
        int no_fit_count = 0;
        for (const Case& c : squeezed) {
            if (!c.fit.ok) {
                ++failed_count;
                continue;
            }
            ratios.push_back(time_ratio(c));
            cpu_ratios.push_back(cpu_ratio(c));
            fills.push_back(fill(c));
            if (c.fit.size_limit <= 0) {
                ++no_fit_count;
            } else if (c.fit.as_is) {
                ++as_is_count;
            } else {
                squeezed_fills.push_back(fill(c));
            }
            passes.push_back(c.fit.passes);
            if (under(c)) {
                ++under_count;
            } else {
                ++over_count;
            }
        }
        const auto n = static_cast<int>(squeezed.size());
        std::printf("  cases over %s: %d; succeeded %d, failed or refused %d; fitted as the goal "
                    "made them %d, squeezed %zu, no size limit reported %d\n",
                    reference, n, n - failed_count, failed_count, as_is_count,
                    squeezed_fills.size(), no_fit_count);
        std::printf("  under the limit: %d of %d (%.1f %%; target 100 %%); successes over the "
                    "limit: %d\n",
                    under_count, n, 100.0 * under_count / n, over_count);
        if (!fills.empty()) {
            print_spread("fill, every success", fills, "worst (lowest)",
                         *std::min_element(fills.begin(), fills.end()), 3, "");
            if (!squeezed_fills.empty()) {
                print_spread("fill, squeezed only", squeezed_fills, "worst (lowest)",
                             *std::min_element(squeezed_fills.begin(), squeezed_fills.end()), 3,
                             "");
            }
            print_spread("passes", passes, "most", *std::max_element(passes.begin(), passes.end()),
                         1, "");
            print_spread("time against one 'optimal' job", ratios, "worst",
                         *std::max_element(ratios.begin(), ratios.end()), 2, " (aim <= 2.2)");
            print_spread("processor time against one 'optimal' job", cpu_ratios, "worst",
                         *std::max_element(cpu_ratios.begin(), cpu_ratios.end()), 2, "");
        }
    }
    if (!as_is.empty()) {
        std::vector<double> sizes;
        std::vector<double> ratios;
        for (const Case& c : as_is) {
            ratios.push_back(time_ratio(c));
            if (c.fit.ok && c.optimal.ok && c.optimal.bytes > 0) {
                sizes.push_back(static_cast<double>(c.fit.bytes) /
                                static_cast<double>(c.optimal.bytes));
            }
        }
        std::printf(
            "  limit above %s: %zu cases, all under the limit: %s; size fit/optimal: ", reference,
            as_is.size(), std::all_of(as_is.begin(), as_is.end(), under) ? "yes" : "NO");
        if (sizes.empty()) {
            std::printf("-");
        } else {
            std::printf("median %.3f, range %.3f to %.3f", bench::median(sizes),
                        *std::min_element(sizes.begin(), sizes.end()),
                        *std::max_element(sizes.begin(), sizes.end()));
        }
        std::printf("; time ratio median %.2f\n", bench::median(ratios));
    }
    std::fflush(stdout);
}

struct Plan {
    std::vector<const Clip*> clips;
    std::vector<const Clip*> gif_clips;
    std::vector<qint64> limits;
    std::vector<qint64> gif_limits;
};

Plan make_plan(bool quick) {
    Plan plan;
    for (const Clip& clip : all_clips()) {
        if (!quick || clip.quick) {
            plan.clips.push_back(&clip);
        }
        if (quick ? clip.quick_gif : clip.gif) {
            plan.gif_clips.push_back(&clip);
        }
    }
    plan.limits =
        quick ? std::vector<qint64>{8 * MB} : std::vector<qint64>{2 * MB, 8 * MB, 25 * MB};
    plan.gif_limits =
        quick ? std::vector<qint64>{3 * MB} : std::vector<qint64>{1 * MB, 3 * MB, 8 * MB};
    return plan;
}

// Every limit the clip is over, then the smallest one it is under (larger ones ask the same).
void video_part(const Plan& plan, const std::map<QString, QString>& paths, const QString& out) {
    std::printf("\nvideo: goal 'fit', H.264 on the CPU, 720p, sound 128 kbps\n");
    print_header("clip MB");
    std::vector<Case> squeezed;
    std::vector<Case> as_is;
    int n = 0;
    for (const Clip* clip : plan.clips) {
        const QString input = paths.at(clip->name);
        const qint64 clip_bytes = QFileInfo(input).size();
        const auto output = [&] { return QDir(out).filePath(QStringLiteral("v%1.mp4").arg(++n)); };
        const JobResult optimal =
            run_video(input, output(), QStringLiteral("optimal"), plan.limits.front());
        if (!optimal.ok) {
            std::printf("%-16s the 'optimal' encode FAILED: %s\n", qPrintable(clip->name),
                        qPrintable(optimal.message));
        }
        bool under_run = false;
        for (const qint64 limit : plan.limits) {
            const bool squeeze = clip_bytes > limit;
            if (!squeeze && under_run) {
                continue;
            }
            under_run = under_run || !squeeze;
            Case c{clip->name, limit, clip_bytes, optimal,
                   run_video(input, output(), QStringLiteral("fit"), limit)};
            print_row(c);
            (squeeze ? squeezed : as_is).push_back(c);
        }
    }
    print_summary(squeezed, as_is, "video", "the clip");
}

// Every limit "optimal"'s GIF is over, then the smallest one it is under.
void gif_part(const Plan& plan, const std::map<QString, QString>& paths, const QString& out) {
    std::printf("\nGIF: goal 'fit', %.0f s from the start, 480 px, 15 fps, 256 colours\n",
                GIF_SECONDS);
    print_header("optim MB");
    std::vector<Case> squeezed;
    std::vector<Case> as_is;
    bool limit_reported = false;
    int n = 0;
    for (const Clip* clip : plan.gif_clips) {
        const QString input = paths.at(clip->name);
        const auto output = [&] { return QDir(out).filePath(QStringLiteral("g%1.gif").arg(++n)); };
        const JobResult optimal =
            run_gif(input, output(), QStringLiteral("optimal"), plan.gif_limits.front());
        if (!optimal.ok) {
            std::printf("%-16s the 'optimal' GIF FAILED: %s\n", qPrintable(clip->name),
                        qPrintable(optimal.message));
            continue;
        }
        bool under_run = false;
        for (const qint64 limit : plan.gif_limits) {
            const bool squeeze = optimal.bytes > limit;
            if (!squeeze && under_run) {
                continue;
            }
            under_run = under_run || !squeeze;
            Case c{clip->name, limit, optimal.bytes, optimal,
                   run_gif(input, output(), QStringLiteral("fit"), limit)};
            limit_reported = limit_reported || c.fit.size_limit > 0;
            print_row(c);
            (squeeze ? squeezed : as_is).push_back(c);
        }
    }
    if (!limit_reported) {
        std::printf("NOTE: no GIF job reported a size limit: this build's GIF job makes the goal "
                    "'fit' as it makes 'optimal', so these figures say nothing of fitting yet.\n");
    }
    print_summary(squeezed, as_is, "GIF", "optimal's GIF");
}

QString ffmpeg_version() {
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-hide_banner"), QStringLiteral("-version")});
    if (!ffmpeg.waitForFinished(-1)) {
        return QStringLiteral("unknown");
    }
    return QString::fromLocal8Bit(ffmpeg.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool quick = arguments.contains(QLatin1String("quick"));
    bool video = !arguments.contains(QLatin1String("gif"));
    bool gif = !arguments.contains(QLatin1String("video"));
    if (!video && !gif) {
        video = gif = true;
    }
    const Plan plan = make_plan(quick);

    QDir cache(QDir::temp().filePath(QString::fromLatin1(CLIP_FOLDER)));
    QTemporaryDir work;
    if (!cache.mkpath(QStringLiteral(".")) || !work.isValid()) {
        std::fprintf(stderr, "no folder for the clips or the results\n");
        return 1;
    }
    const QString text_dir = work.filePath(QStringLiteral("text"));
    const QString out = work.filePath(QStringLiteral("out"));
    int longest = 0;
    for (const Clip& clip : all_clips()) {
        longest = std::max(longest, clip.seconds);
    }
    if (!QDir().mkpath(text_dir) || !QDir().mkpath(out) || !write_text_files(text_dir, longest)) {
        std::fprintf(stderr, "could not write the clips' text files\n");
        return 1;
    }

    std::printf("%s; %d threads%s\n", qPrintable(ffmpeg_version()), QThread::idealThreadCount(),
                quick ? "; the quick set" : "");
    std::printf("clips (kept for later runs) in %s\n", qPrintable(cache.path()));
    std::fflush(stdout);
    std::map<QString, QString> paths;
    std::vector<const Clip*> needed = video ? plan.clips : std::vector<const Clip*>{};
    if (gif) {
        for (const Clip* clip : plan.gif_clips) {
            if (std::find(needed.begin(), needed.end(), clip) == needed.end()) {
                needed.push_back(clip);
            }
        }
    }
    for (const Clip* clip : needed) {
        const std::optional<QString> path = ensure_clip(*clip, cache, text_dir);
        if (!path) {
            std::fprintf(stderr, "could not generate %s\n", qPrintable(clip->name));
            return 1;
        }
        paths[clip->name] = *path;
    }
    for (const Clip* clip : needed) {
        std::printf("  %-16s %4dx%-4d %3d s %-8s %8.1f MB  %s\n", qPrintable(clip->name),
                    clip->width, clip->height, clip->seconds, clip->sound ? "sound" : "no sound",
                    mb(QFileInfo(paths.at(clip->name)).size()), describe(clip->kind));
    }
    std::fflush(stdout);

    QElapsedTimer clock;
    clock.start();
    if (video) {
        video_part(plan, paths, out);
    }
    if (gif) {
        gif_part(plan, paths, out);
    }
    std::printf("\njobs took %.1f min in all\n", static_cast<double>(clock.elapsed()) / 60000.0);
    return 0;
}
