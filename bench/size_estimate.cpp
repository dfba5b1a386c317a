// How close the size told before Export comes to the real result, and how long it takes.
//
// Generated clips of six kinds (film-like motion with grain, heavy grain, a screen recording,
// slides changing every few seconds, a still picture panned slowly, a phone's portrait clip),
// with and without sound, 10 s to 10 min, each keyed every two seconds as cameras and screen
// recorders key theirs. For each clip and each video case (goal, resolution, encoder) and GIF
// case (goal, stretch): the estimate (engine::estimate_size), then the real conversion by the
// engine's own job, and their sizes, the error (estimate / real - 1) and the estimate's time.
// Then the share within +-15 %, the worst ratio (the larger of estimate/real and real/estimate),
// the median error of each kind, and the median time of the first figure at the defaults
// (720p, optimal, H.264) on the 1080p clips, with the processor time its children took: on a
// busy machine the time to the answer says more about the others' load than about the estimate.
// A video estimate tells an early figure from half its samples before the answer from all of
// them: its error and time are in the last columns, and its share within +-15 % and worst ratio
// in the summary beside the answer's.
// Figures only: nothing passes or fails.
//
// The clips are generated once into a folder under the system's temporary folder and reused
// (its path is printed; remove it to start afresh); the results are removed as they are measured.
// Each real size is noted in that folder (real_sizes.txt); "reuse" takes the noted one instead of
// converting again, for trying changes to the estimate alone.
//
// Usage: bench_size_estimate [quick] [video|gif] [reuse] [clip...]
//   quick   short clips (10-15 s) and fewer cases
//   clip    only the clips whose name holds one of these words (film, slides_720_600s, ...)
//   video   only the video cases; gif: only the GIF cases
//   reuse   the real sizes noted by an earlier run, where there are any

#include "engine/estimate/size_estimate.h"
#include "engine/gif/gif_job.h"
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
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace quarnel::engine;

namespace {

const char CLIP_FOLDER[] = "quarnel-bench-estimate-clips-1";

enum class Kind { Film, Grain, Screen, Slides, Pan, Portrait };

const char* kind_name(Kind kind) {
    switch (kind) {
    case Kind::Film:
        return "film";
    case Kind::Grain:
        return "grain";
    case Kind::Screen:
        return "screen";
    case Kind::Slides:
        return "slides";
    case Kind::Pan:
        return "pan";
    case Kind::Portrait:
        return "portrait";
    }
    return "";
}

struct Clip {
    QString name;
    Kind kind;
    int width;
    int height;
    int seconds;
    bool sound;
    bool quick; // in the reduced set
};

std::vector<Clip> clips_for(bool quick) {
    const std::vector<Clip> all{
        {QStringLiteral("film_1080_20s"), Kind::Film, 1920, 1080, 20, true, false},
        {QStringLiteral("film_1080_10s"), Kind::Film, 1920, 1080, 10, true, true},
        {QStringLiteral("grain_720_10s"), Kind::Grain, 1280, 720, 10, false, true},
        {QStringLiteral("grain_1080_30s"), Kind::Grain, 1920, 1080, 30, true, false},
        {QStringLiteral("screen_1080_12s"), Kind::Screen, 1920, 1080, 12, true, true},
        {QStringLiteral("screen_1080_90s"), Kind::Screen, 1920, 1080, 90, true, false},
        {QStringLiteral("slides_720_15s"), Kind::Slides, 1280, 720, 15, false, true},
        {QStringLiteral("slides_720_600s"), Kind::Slides, 1280, 720, 600, true, false},
        {QStringLiteral("pan_1080_10s"), Kind::Pan, 1920, 1080, 10, true, true},
        {QStringLiteral("pan_1080_40s"), Kind::Pan, 1920, 1080, 40, false, false},
        {QStringLiteral("portrait_1080x1920_10s"), Kind::Portrait, 1080, 1920, 10, true, true},
        {QStringLiteral("portrait_1080x1920_30s"), Kind::Portrait, 1080, 1920, 30, false, false},
    };
    std::vector<Clip> chosen;
    std::copy_if(all.begin(), all.end(), std::back_inserter(chosen),
                 [quick](const Clip& c) { return c.quick == quick; });
    return chosen;
}

QString px(const Clip& clip, double at_1080) {
    return QString::number(qRound(at_1080 * std::min(clip.width, clip.height) / 1080.0));
}

// The clip's picture as a filter graph ending in [v]. Text files are read from ffmpeg's folder.
QString picture_graph(const Clip& clip) {
    const QString size = QStringLiteral("%1x%2").arg(clip.width).arg(clip.height);
    const QString half = QStringLiteral("%1x%2").arg(clip.width / 2).arg(clip.height / 2);
    switch (clip.kind) {
    case Kind::Film:
    case Kind::Portrait:
        // A zoom drawn at half size and scaled up, over turning gradients, under light grain.
        return QStringLiteral("mandelbrot=s=%1:r=25:maxiter=200:start_scale=1.5:end_scale=0.02:"
                              "end_pts=%3:inner=black,scale=%2:flags=bicubic,format=gbrp[m];"
                              "gradients=s=%2:r=25:c0=0x203060:c1=0xd08040:c2=0x40a070:n=3:"
                              "speed=0.05:seed=7,format=gbrp[g];"
                              "[g][m]blend=all_mode=normal:all_opacity=0.5,format=yuv420p,"
                              "noise=alls=6:allf=t[v]")
            .arg(half, size, QString::number(clip.seconds * 25));
    case Kind::Grain:
        return QStringLiteral("testsrc2=s=%1:r=25,format=yuv420p,noise=alls=24:allf=t[v]")
            .arg(size);
    case Kind::Screen:
        // An editor: still most of the time, a few lines scrolled every 3 s, a moving pointer.
        return QStringLiteral("color=c=0xf4f4f2:s=%1:r=25,"
                              "drawbox=x=0:y=0:w=%2:h=ih:color=0xe2e6ec:t=fill,"
                              "drawtext=font=monospace:textfile=lines.txt:fontsize=%3:"
                              "fontcolor=0x202830:x=%4:y=%5-%6*floor(t/3):line_spacing=%7[screen];"
                              "color=c=0xd03030:s=%8x%9:r=25[cursor];"
                              "[screen][cursor]overlay=x='%10+%11*sin(t/2)':y='%12+%13*sin(t/5)',"
                              "format=yuv420p[v]")
            .arg(size, px(clip, 360), px(clip, 26), px(clip, 400), px(clip, 80), px(clip, 120),
                 px(clip, 8), px(clip, 16), px(clip, 24))
            .arg(px(clip, 900), px(clip, 300), px(clip, 500), px(clip, 200));
    case Kind::Slides:
        // A title bar, bullet lines and a picture; the page changes every 4 s.
        return QStringLiteral(
                   "mandelbrot=s=%1x%2:r=25:maxiter=300:start_x=-0.7445:start_y=-0.13:"
                   "start_scale=0.04:end_scale=0.04:inner=black,trim=end_frame=1,"
                   "loop=loop=-1:size=1,setpts=N/25/TB,hue=h='60*floor(t/4)'[pic];"
                   "color=c=0xf0efe8:s=%3:r=25,drawbox=x=0:y=0:w=iw:h=%4:color=0x2b3a55:t=fill,"
                   "drawtext=font=sans:textfile=lines.txt:fontsize=%5:fontcolor=0x202830:"
                   "x=%6:y=%7-%8*floor(t/4):line_spacing=%9[page];"
                   "[page][pic]overlay=x=W-w-%6:y=%7,format=yuv420p[v]")
            .arg(px(clip, 640), px(clip, 480), size, px(clip, 130), px(clip, 36), px(clip, 50),
                 px(clip, 200), px(clip, 560), px(clip, 20));
    case Kind::Pan:
        // One still picture, twice the frame, crossed slowly.
        return QStringLiteral("mandelbrot=s=%1x%2:r=25:maxiter=400:start_x=-0.75:start_y=0.1:"
                              "start_scale=0.5:end_scale=0.5:inner=black,trim=end_frame=1,"
                              "loop=loop=-1:size=1,setpts=N/25/TB,"
                              "crop=w=%3:h=%4:x='t*%5':y='t*%6',format=yuv420p[v]")
            .arg(clip.width * 2)
            .arg(clip.height * 2)
            .arg(clip.width)
            .arg(clip.height)
            .arg(static_cast<double>(clip.width) / clip.seconds, 0, 'f', 2)
            .arg(static_cast<double>(clip.height) / clip.seconds, 0, 'f', 2);
    }
    return {};
}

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

// The clip in the cache folder, made when it is not there yet.
std::optional<QString> ensure_clip(const Clip& clip, const QDir& cache) {
    const QString path = cache.filePath(clip.name + QStringLiteral(".mp4"));
    if (QFileInfo(path).size() > 0) {
        return path;
    }
    QFile lines(cache.filePath(QStringLiteral("lines.txt")));
    if (!lines.exists() && lines.open(QIODevice::WriteOnly)) {
        lines.write(bench::code_lines(1200, 4).toUtf8());
        lines.close();
    }
    const QString partial = cache.filePath(clip.name + QStringLiteral(".partial.mp4"));
    std::printf("  generating %s ...", qPrintable(clip.name));
    std::fflush(stdout);
    QElapsedTimer clock;
    clock.start();
    QString graph = picture_graph(clip);
    QStringList maps{QStringLiteral("-map"), QStringLiteral("[v]")};
    if (clip.sound) {
        // A tone with a murmur under it, as speech over a room.
        graph += QStringLiteral(";sine=frequency=330:beep_factor=3:sample_rate=48000[t];"
                                "anoisesrc=color=pink:amplitude=0.05:sample_rate=48000[n];"
                                "[t][n]amix=inputs=2,aformat=channel_layouts=stereo[a]");
        maps << QStringLiteral("-map") << QStringLiteral("[a]") << QStringLiteral("-c:a")
             << QStringLiteral("aac") << QStringLiteral("-b:a") << QStringLiteral("192k");
    }
    QString errors;
    const bool made = run_ffmpeg_in(
        cache.path(),
        QStringList{QStringLiteral("-filter_complex"), graph} + maps +
            QStringList{QStringLiteral("-c:v"), QStringLiteral("libx264"),
                        QStringLiteral("-preset"), QStringLiteral("veryfast"),
                        QStringLiteral("-crf"), QStringLiteral("18"), QStringLiteral("-g"),
                        QStringLiteral("50"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                        QStringLiteral("-t"), QString::number(clip.seconds), partial},
        errors);
    if (!made || !QFile::rename(partial, path)) {
        QFile::remove(partial);
        std::printf(" failed\n%s\n", qPrintable(errors));
        return std::nullopt;
    }
    std::printf(" %.0f s\n", static_cast<double>(clock.elapsed()) / 1000.0);
    return path;
}

// The processor seconds of the children that have ended so far.
double children_cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The real sizes noted in the clips' folder, by "clip|case".
class RealSizes {
public:
    RealSizes(const QDir& cache, bool reuse)
        : path_(cache.filePath(QStringLiteral("real_sizes.txt"))), reuse_(reuse) {
        QFile file(path_);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextStream in(&file);
            while (!in.atEnd()) {
                const QStringList fields = in.readLine().split(QLatin1Char('|'));
                if (fields.size() == 3) {
                    sizes_[fields.at(0) + QLatin1Char('|') + fields.at(1)] =
                        fields.at(2).toLongLong();
                }
            }
        }
    }

    std::optional<qint64> noted(const QString& clip, const QString& what) const {
        const auto it = sizes_.find(clip + QLatin1Char('|') + what);
        if (!reuse_ || it == sizes_.end() || it->second <= 0) {
            return std::nullopt;
        }
        return it->second;
    }

    void note(const QString& clip, const QString& what, qint64 bytes) {
        sizes_[clip + QLatin1Char('|') + what] = bytes;
        QFile file(path_);
        if (bytes > 0 && file.open(QIODevice::Append | QIODevice::Text)) {
            file.write(QStringLiteral("%1|%2|%3\n").arg(clip, what).arg(bytes).toUtf8());
        }
    }

private:
    QString path_;
    bool reuse_;
    std::map<QString, qint64> sizes_;
};

// Runs one job to its end; the size of what it made (then removed), 0 when it failed.
qint64 run_job(std::unique_ptr<Job> job, const QString& output) {
    bench::OutcomeWaiter waiter;
    waiter.watch(*job);
    job->start();
    const JobOutcome outcome = waiter.wait();
    const qint64 bytes = outcome.ok() ? QFileInfo(output).size() : 0;
    QFile::remove(output);
    return bytes;
}

struct Row {
    QString clip;
    Kind kind;
    QString what;
    bool first_at_defaults = false; // the defaults on a 1080p clip
    qint64 estimate = 0;
    qint64 real = 0;
    double seconds = 0.0;
    double cpu_seconds = 0.0; // the estimate's children's processor time
    // The early figure, when the estimate told one: 0 when it did not.
    qint64 early = 0;
    double early_seconds = 0.0;
    double early_cpu_seconds = 0.0;

    bool measured() const { return estimate > 0 && real > 0; }
    double error() const { return error_of(estimate); }
    double ratio() const { return ratio_of(estimate); }
    bool early_measured() const { return early > 0 && real > 0; }
    double error_of(qint64 figure) const {
        return static_cast<double>(figure) / static_cast<double>(real) - 1.0;
    }
    double ratio_of(qint64 figure) const {
        const double r = static_cast<double>(figure) / static_cast<double>(real);
        return std::max(r, 1.0 / r);
    }
    // The time to the first figure the estimate told, early or final.
    double first_seconds() const { return early > 0 ? early_seconds : seconds; }
    double first_cpu_seconds() const { return early > 0 ? early_cpu_seconds : cpu_seconds; }
};

// An estimate's answer into the row, with its early figure when it told one.
void estimate_into(
    Row& row, const std::function<std::optional<SizeEstimate>(const EarlyEstimate&)>& estimate) {
    const double cpu_before = children_cpu_seconds();
    const std::optional<SizeEstimate> e = estimate([&](const SizeEstimate& early) {
        row.early = early.bytes;
        row.early_seconds = static_cast<double>(early.took.count()) / 1000.0;
        row.early_cpu_seconds = children_cpu_seconds() - cpu_before;
    });
    if (e) {
        row.estimate = e->bytes;
        row.seconds = static_cast<double>(e->took.count()) / 1000.0;
    }
    row.cpu_seconds = children_cpu_seconds() - cpu_before;
}

void print_row(const Row& row) {
    if (!row.measured()) {
        std::printf("%-24s %-26s %10lld %10lld %8s %6.1f %6.1f  NO FIGURE\n", qPrintable(row.clip),
                    qPrintable(row.what), static_cast<long long>(row.estimate),
                    static_cast<long long>(row.real), "-", row.seconds, row.cpu_seconds);
    } else {
        std::printf("%-24s %-26s %10lld %10lld %+7.1f%% %6.1f %6.1f\n", qPrintable(row.clip),
                    qPrintable(row.what), static_cast<long long>(row.estimate),
                    static_cast<long long>(row.real), 100.0 * row.error(), row.seconds,
                    row.cpu_seconds);
    }
    if (row.early_measured()) {
        std::printf("%-24s %-26s %10lld %10s %+7.1f%% %6.1f %6.1f  early\n", "", "",
                    static_cast<long long>(row.early), "", 100.0 * row.error_of(row.early),
                    row.early_seconds, row.early_cpu_seconds);
    }
    std::fflush(stdout);
}

struct VideoCase {
    QString resolution;
    QString goal;
    QString encoder;
};

std::vector<VideoCase> video_cases(bool quick, const Clip& clip) {
    if (quick) {
        return {{QStringLiteral("720"), QStringLiteral("optimal"), QStringLiteral("cpu_h264")},
                {QStringLiteral("480"), QStringLiteral("quality"), QStringLiteral("cpu_h264")}};
    }
    if (clip.seconds > 120) {
        return {{QStringLiteral("480"), QStringLiteral("optimal"), QStringLiteral("cpu_h264")}};
    }
    std::vector<VideoCase> cases{
        {QStringLiteral("720"), QStringLiteral("optimal"), QStringLiteral("cpu_h264")},
        {QStringLiteral("480"), QStringLiteral("optimal"), QStringLiteral("cpu_h264")},
        {QStringLiteral("1080"), QStringLiteral("quality"), QStringLiteral("cpu_h264")},
        {QStringLiteral("original"), QStringLiteral("optimal"), QStringLiteral("cpu_h264")},
        {QStringLiteral("720"), QStringLiteral("quality"), QStringLiteral("cpu_h264")}};
    if (clip.kind == Kind::Film || clip.kind == Kind::Screen) {
        cases.push_back(
            {QStringLiteral("720"), QStringLiteral("optimal"), QStringLiteral("cpu_h265")});
    }
    return cases;
}

Row video_row(const Clip& clip, const QString& input, const QDir& out, const VideoCase& c,
              RealSizes& reals) {
    EncodeOptions opts;
    opts.resolution = choice_or(c.resolution, Resolution::P720);
    opts.goal = choice_or(c.goal, Goal::Optimal);
    opts.encoder = choice_or(c.encoder, Encoder::CpuH264);
    opts.never_enlarge = true;
    Row row{clip.name, clip.kind,
            QStringLiteral("video %1 %2 %3").arg(c.resolution, c.goal, c.encoder.mid(4))};
    row.first_at_defaults =
        clip.height >= 1080 && clip.width >= 1080 && c.resolution == QLatin1String("720") &&
        c.goal == QLatin1String("optimal") && c.encoder == QLatin1String("cpu_h264");
    estimate_into(row, [&](const EarlyEstimate& early) {
        return estimate_size(input, opts, std::nullopt, StopToken(), early);
    });
    if (const std::optional<qint64> noted = reals.noted(row.clip, row.what)) {
        row.real = *noted;
        return row;
    }
    const QString output = out.filePath(QStringLiteral("result.mp4"));
    row.real =
        run_job(std::make_unique<VideoJob>(JobFiles{input, output, {}}, opts, QStringLiteral("en")),
                output);
    reals.note(row.clip, row.what, row.real);
    return row;
}

struct GifCase {
    QString goal;
    double start;
    double length; // 0: to the end
};

std::vector<GifCase> gif_cases(bool quick, const Clip& clip) {
    if (clip.seconds > 120) {
        return {};
    }
    if (quick) {
        return {{QStringLiteral("optimal"), 0.0, 0.0}, {QStringLiteral("smallest"), 2.0, 6.0}};
    }
    return {{QStringLiteral("optimal"), 0.0, 10.0},
            {QStringLiteral("quality"), 2.0, 8.0},
            {QStringLiteral("smallest"), 0.0, 10.0},
            {QStringLiteral("optimal"), 1.0, 3.0}};
}

Row gif_row(const Clip& clip, const QString& input, const QDir& out, const GifCase& c,
            RealSizes& reals) {
    GifOptions opts;
    opts.goal = choice_or(c.goal, Goal::Optimal);
    opts.start_sec = c.start;
    opts.duration_sec = c.length;
    opts.never_enlarge = true;
    Row row{clip.name, clip.kind,
            QStringLiteral("gif %1 %2+%3s").arg(c.goal).arg(c.start).arg(c.length)};
    estimate_into(row,
                  [&](const EarlyEstimate&) { return estimate_size(input, opts, std::nullopt); });
    if (const std::optional<qint64> noted = reals.noted(row.clip, row.what)) {
        row.real = *noted;
        return row;
    }
    const QString output = out.filePath(QStringLiteral("result.gif"));
    row.real = run_job(
        std::make_unique<GifJob>(JobFiles{input, output, {}}, opts, QStringLiteral("en")), output);
    reals.note(row.clip, row.what, row.real);
    return row;
}

void print_summary(const std::vector<Row>& rows) {
    std::vector<double> errors;
    std::vector<double> first_times;
    std::vector<double> first_cpu;
    std::vector<double> final_times;
    std::vector<double> final_cpu;
    std::vector<double> all_times;
    int early_count = 0;
    int early_within = 0;
    double early_worst = 1.0;
    std::map<QString, std::vector<double>> by_kind;
    double worst = 1.0;
    QString worst_case;
    int within = 0;
    int failed = 0;
    for (const Row& row : rows) {
        if (!row.measured()) {
            ++failed;
            continue;
        }
        errors.push_back(row.error());
        all_times.push_back(row.seconds);
        if (row.first_at_defaults) {
            first_times.push_back(row.first_seconds());
            first_cpu.push_back(row.first_cpu_seconds());
            final_times.push_back(row.seconds);
            final_cpu.push_back(row.cpu_seconds);
        }
        if (row.early_measured()) {
            ++early_count;
            early_within += std::abs(row.error_of(row.early)) <= 0.15 ? 1 : 0;
            early_worst = std::max(early_worst, row.ratio_of(row.early));
        }
        const QString kind = QString::fromLatin1(kind_name(row.kind)) +
                             (row.what.startsWith(QLatin1String("gif")) ? QStringLiteral(" gif")
                                                                        : QStringLiteral(" video"));
        by_kind[kind].push_back(std::abs(row.error()));
        within += std::abs(row.error()) <= 0.15 ? 1 : 0;
        if (row.ratio() > worst) {
            worst = row.ratio();
            worst_case = row.clip + QStringLiteral(" ") + row.what;
        }
    }
    std::printf("\ncases measured: %zu, without a figure: %d\n", errors.size(), failed);
    if (errors.empty()) {
        return;
    }
    std::printf("within +-15 %%: %.0f %% (%d of %zu; target 90 %%)\n",
                100.0 * within / static_cast<double>(errors.size()), within, errors.size());
    std::printf("worst ratio: %.2fx (%s; target at most 2x)\n", worst, qPrintable(worst_case));
    std::vector<double> absolute;
    for (const double e : errors) {
        absolute.push_back(std::abs(e));
    }
    std::printf("median |error|: %.1f %%\n", 100.0 * bench::median(absolute));
    std::printf("median time of an estimate: %.2f s\n", bench::median(all_times));
    if (early_count > 0) {
        std::printf("early figures: within +-15 %%: %.0f %% (%d of %d), worst ratio %.2fx\n",
                    100.0 * early_within / early_count, early_within, early_count, early_worst);
    }
    if (!first_times.empty()) {
        std::printf("median time of the first figure at the defaults on 1080p: %.2f s (%zu "
                    "clips; target about 3 s), processor time %.2f s\n",
                    bench::median(first_times), first_times.size(), bench::median(first_cpu));
        std::printf("median time of the answer at the defaults on 1080p: %.2f s, processor time "
                    "%.2f s\n",
                    bench::median(final_times), bench::median(final_cpu));
    }
    std::printf("median |error| per kind:\n");
    for (const auto& [kind, list] : by_kind) {
        std::printf("  %-16s %5.1f %%  (worst %5.1f %%, %zu cases)\n", qPrintable(kind),
                    100.0 * bench::median(list),
                    100.0 * *std::max_element(list.begin(), list.end()), list.size());
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const bool quick = args.contains(QStringLiteral("quick"));
    const bool videos = !args.contains(QStringLiteral("gif"));
    const bool gifs = !args.contains(QStringLiteral("video"));
    const bool reuse = args.contains(QStringLiteral("reuse"));
    QStringList only = args;
    for (const char* keyword : {"quick", "video", "gif", "reuse"}) {
        only.removeAll(QLatin1String(keyword));
    }
    QDir cache(QDir::temp().filePath(QLatin1String(CLIP_FOLDER)));
    cache.mkpath(QStringLiteral("."));
    std::printf("clips in %s\n", qPrintable(cache.path()));
    RealSizes reals(cache, reuse);
    QTemporaryDir out;
    std::printf("%-24s %-26s %10s %10s %8s %6s %6s\n", "clip", "case", "estimate", "real", "error",
                "est s", "cpu s");
    std::vector<Row> rows;
    for (const Clip& clip : clips_for(quick)) {
        if (!only.isEmpty() && std::none_of(only.begin(), only.end(), [&](const QString& word) {
                return clip.name.contains(word);
            })) {
            continue;
        }
        const std::optional<QString> input = ensure_clip(clip, cache);
        if (!input) {
            continue;
        }
        if (videos) {
            for (const VideoCase& c : video_cases(quick, clip)) {
                rows.push_back(video_row(clip, *input, QDir(out.path()), c, reals));
                print_row(rows.back());
            }
        }
        if (gifs) {
            for (const GifCase& c : gif_cases(quick, clip)) {
                rows.push_back(gif_row(clip, *input, QDir(out.path()), c, reals));
                print_row(rows.back());
            }
        }
    }
    print_summary(rows);
    return 0;
}
