/*
 * Runs whole GIF jobs on short generated clips and checks what came of them: the GIF as
 * media::probe reads it, the log lines, the bar's values and the closing message. A job test
 * builds its options with gif(), hands them to start_gif and reads the recorder after FINISH_JOB,
 * while the tests of the settings lines and of the stretch's length call the detail functions with
 * no job at all. Where a test needs a known tool, it writes a shell script and points an override
 * variable at it through an EnvGuard, which has to be set before the job starts and last until it
 * ends. The fake gifsicle can also write down its arguments, so that a test reads the job's
 * choices from them. Most expected log lines are spelled out in Korean or English, so a change of
 * wording has to be made here too.
 */
#include "engine/gif/gif_job.h"
#include "engine/jobs/steps.h"
#include "engine/media/output_naming.h"
#include "engine/tools/ffmpeg_errors.h"
#include "engine/tools/tool_location.h"

#include "job_harness.h"
#include "support/env_guard.h"
#include "support/fake_tools.h"
#include "support/media.h"
#include "support/option_ids.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <limits>
#include <optional>

using namespace quarnel::engine;

// Lets GifOptions be a column of a QTest data table, which keeps its cells by meta type. The macro
// specialises a template of Qt's, so it has to stand outside any namespace and name the type in
// full.
Q_DECLARE_METATYPE(quarnel::engine::GifOptions)

namespace {

// Options as the tables below write them. The width and the goal come as ids and go through the
// same reading as any other id: one that is not known leaves the default in place, so "w9999" ends
// as 480 px. A start of 0 means the clip's beginning and a length of 0 means up to its end.
GifOptions gif(const QString& width, int fps, int colors, const QString& goal, double start,
               double length) {
    GifOptions opts;
    opts.width = quarnel::engine::choice_or(QString(width), opts.width);
    opts.fps = fps;
    opts.colors = colors;
    quarnel::test_ids::take_goal(opts, QString(goal));
    opts.start_sec = start;
    opts.duration_sec = length;
    return opts;
}

// One entry of a colour table, each channel from 0 to 255.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// The colours of a GIF's global colour table, read from its header; empty when it has none.
QList<Rgb> global_colour_table(const QString& gif_path) {
    QFile file(gif_path);
    // A file that cannot be opened gives the same empty list as a GIF without a table, so a caller
    // checks for emptiness before it trusts a search through the colours.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    // "GIF89a", then the screen descriptor: width, height (2 bytes each), packed flags.
    if (bytes.size() < 13 || !bytes.startsWith("GIF8")) {
        return {};
    }
    // The flags are byte 10: six bytes of signature, two of width and two of height come before
    // them. The cast keeps the top bit from turning the value negative where char is signed.
    const auto flags = static_cast<unsigned char>(bytes.at(10));
    // The top bit tells whether a global table follows the screen descriptor at all.
    if ((flags & 0x80) == 0) {
        return {};
    }
    // The low three bits hold n for a table of 2^(n+1) entries: 0 gives 2 << 0 = 2 and 7 gives 2
    // << 7 = 256.
    const int entries = 2 << (flags & 0x07);
    QList<Rgb> colours;
    // The table starts at byte 13, after 6 bytes of signature and 7 of descriptor, with three
    // bytes an entry. The bound looks at an entry's last byte, so a file cut short gives a shorter
    // list and no read past its end.
    for (int i = 0; i < entries && 13 + 3 * i + 2 < bytes.size(); ++i) {
        const auto at = [&](int k) { return static_cast<unsigned char>(bytes.at(13 + 3 * i + k)); };
        colours.append(Rgb{at(0), at(1), at(2)});
    }
    return colours;
}

// A fake gifsicle that tells `version` when asked and otherwise runs `body`.
QString fake_gifsicle(const QString& path, const QString& version, const QString& body) {
    // The version question is answered before the body is reached, so a body that records its
    // arguments never records that question. The version stands inside single quotes as printf's
    // format, so it may hold neither a single quote nor a percent sign. Filling both places in one
    // call of arg leaves a "%1" inside the body alone.
    return fake_tools::write_script(
        path, QString("if [ \"$1\" = --version ]; then printf '%1\\n'; exit 0; fi\n%2")
                  .arg(version, body));
}

// A fake gifsicle's body that writes its arguments, one a line, to `record` and packs nothing:
// the GIF it is given becomes its output as it is.
QString packing_body(const QString& record = "/dev/null") {
    // The first loop leaves the final argument in `last`, so the input GIF has to come last on the
    // command line. It must run before the second loop, which shifts the arguments away while
    // looking for the one after -o. With "-O2 -o a.gif b.gif", b.gif is copied to a.gif. The
    // record is appended to, so each run needs a record file of its own to be read alone.
    return QString("for a in \"$@\"; do echo \"$a\" >> '%1'; last=$a; done\n"
                   "while [ $# -gt 0 ]; do [ \"$1\" = -o ] && out=$2; shift; done\n"
                   "cp \"$last\" \"$out\"\n")
        .arg(record);
}

// The SSIM of the GIF against the clip's frames at the GIF's width and frame rate, after a
// Gaussian blur of sigma 1.5 on both, which forgives a dither's fine pattern as the eye does but
// not a band; nothing when ffmpeg fails.
std::optional<double> blurred_ssim(const QString& gif_path, const QString& clip, int fps) {
    // Both streams get new times from their frame numbers, so frame 7 is held against frame 7 even
    // though a GIF stores its delays in whole hundredths of a second, which 15 fps does not fit.
    // The ssim filter needs pictures of one size, and the clip is scaled to 480 px here, so only a
    // GIF 480 px wide can be measured. `fps` has to be the rate the GIF was made at, or the pairs
    // drift apart.
    const QString graph = QString("[0:v]setpts=N/%1/TB,format=gbrp,gblur=sigma=1.5[gif];"
                                  "[1:v]fps=%1,scale=480:-2:flags=lanczos,setpts=N/%1/TB,"
                                  "format=gbrp,gblur=sigma=1.5[src];[gif][src]ssim=shortest=1")
                              .arg(fps);
    QProcess ffmpeg;
    // The null output throws the pictures away; what counts is the summary the ssim filter prints
    // on stderr at the end.
    ffmpeg.start(media::system_ffmpeg(), {"-hide_banner", "-nostdin", "-i", gif_path, "-i", clip,
                                          "-filter_complex", graph, "-f", "null", "-"});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        return std::nullopt;
    }
    // The summary gives a figure for each plane and then "All:" with the figure over all of them,
    // such as "All:0.98". A run that ends well but prints no such line still gives nothing.
    const QRegularExpressionMatch all =
        QRegularExpression(R"(SSIM .* All:([0-9.]+))")
            .match(QString::fromLocal8Bit(ffmpeg.readAllStandardError()));
    return all.hasMatch() ? std::optional<double>(all.captured(1).toDouble()) : std::nullopt;
}

} // namespace

// QTest calls initTestCase once and then the other slots in the order they are declared, running a
// slot once for each row of its "_data" partner. The rows share the room and the clip, so files
// that have to be told apart carry the row's tag or go through unique_output_path.
class TestGifJob : public QObject {
    Q_OBJECT

private:
    JobRoom room_;
    // Made once in initTestCase and only read afterwards. Frame counts in the tests below rest on
    // it: 2 s at 10 fps are 20 frames, the last of which begins at 1.9 s.
    QString clip_; // 160x120, 2 s, 10 fps

    QString path(const QString& name) const { return room_.path(name); }

private Q_SLOTS:
    void initTestCase() {
        // The room has to be entered before a clip is made in it. When a check in this slot fails,
        // QTest runs none of the tests.
        QVERIFY(room_.enter());
        clip_ = room_.clip("clip.mp4", {.seconds = 2.0});
        QVERIFY(!clip_.isEmpty());
    }

    // Each row pairs options with the exact lines the log should open with. The start gets a line
    // only when there is one to speak of, whereas the length always gets one, "to the end"
    // standing for 0.
    void settings_lines_data() {
        QTest::addColumn<GifOptions>("opts");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("whole clip") << gif("w480", 12, 128, "optimal", 0, 0) << "ko"
                                    << QStringList{"[설정] 목표=최적(빠르고 작게) · 가로=480px · "
                                                   "fps=12 · 색=128",
                                                   "[설정] 길이=끝까지"};
        // The rate is told as it was chosen, 60, though gifs_from_real_video counts on a GIF's
        // rate being held between 5 and 30. Whole seconds keep one decimal: 5 is written 5.0s.
        QTest::newRow("start and length")
            << gif("w1080", 60, 256, "quality", 5, 3) << "ko"
            << QStringList{"[설정] 목표=품질 우선 · 가로=1080px · fps=60 · 색=256",
                           "[설정] 시작=5.0s", "[설정] 길이=3.0s"};
        // A start of exactly 0.001 s still counts as none, so no start line is expected, and the
        // unknown width is told as the 480 px really used. The length 1.25 keeps both its
        // decimals.
        QTest::newRow("start at the threshold, unknown width and goal")
            // The goal an id names, read as the page reads it: one it does not name stays
            // "optimal".
            << gif("w9999", 2, 64, "fast", 0.001, 1.25) << "ko"
            << QStringList{"[설정] 목표=최적(빠르고 작게) · 가로=480px · fps=2 · 색=64",
                           "[설정] 길이=1.25s"};
        // 1e17 and infinity are both held at 1e12 seconds and written out in full digits, so
        // neither an exponent nor "inf" shows in the line.
        QTest::newRow("huge values as ffmpeg gets them")
            << gif("w480", 12, 128, "optimal", 1e17, std::numeric_limits<double>::infinity())
            << "ko"
            << QStringList{"[설정] 목표=최적(빠르고 작게) · 가로=480px · fps=12 · 색=128",
                           "[설정] 시작=1000000000000.0s", "[설정] 길이=1000000000000.0s"};
        QTest::newRow("English, whole clip")
            << gif("w480", 12, 128, "optimal", 0, 0) << "en"
            << QStringList{"[settings] goal=optimal (fast, smaller) · width=480px · fps=12 · "
                           "colors=128",
                           "[settings] length=to the end"};
        QTest::newRow("English, start and length")
            << gif("w720", 60, 256, "quality", 5, 3) << "en"
            << QStringList{"[settings] goal=quality first · width=720px · fps=60 · colors=256",
                           "[settings] start=5.0s", "[settings] length=3.0s"};
    }
    void settings_lines() {
        QFETCH(GifOptions, opts);
        QFETCH(QString, lang);
        QFETCH(QStringList, lines);
        // The goal's label is a text of its own, so it has to be made in the same language as the
        // lines it is put into.
        QCOMPARE(detail::gif_settings_lines(opts, detail::goal_log_label(opts.goal, lang), lang),
                 lines);
    }

    // Every row is held against an input of 12 s. A length of 0 runs to the end, so a start of 5
    // gives 12 - 5 = 7. A length that reaches past the end is cut to what remains: 10 plus 5 gives
    // 12 - 10 = 2. A start past the end gives 0 and not 12 - 20 = -8.
    void effective_duration_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("effective");
        QTest::newRow("whole input") << 0.0 << 0.0 << 12.0;
        QTest::newRow("from 5 to the end") << 5.0 << 0.0 << 7.0;
        QTest::newRow("5 plus 3") << 5.0 << 3.0 << 3.0;
        QTest::newRow("10 plus 5: what remains") << 10.0 << 5.0 << 2.0;
        QTest::newRow("start past the end") << 20.0 << 0.0 << 0.0;
        QTest::newRow("start past the end with length") << 20.0 << 4.0 << 0.0;
        QTest::newRow("length only") << 0.0 << 4.0 << 4.0;
    }
    void effective_duration() {
        QFETCH(double, start);
        QFETCH(double, length);
        QFETCH(double, effective);
        // QCOMPARE allows doubles a small relative difference, which is no difference at all
        // against 0.0: the rows that expect zero need exactly zero.
        QCOMPARE(
            detail::gif_effective_duration(gif("w480", 12, 128, "optimal", start, length), 12.0),
            effective);
    }

    // The clip is 160 px wide, so widths of 480 and 720 show that a GIF is enlarged to the chosen
    // width unless the options forbid it. `seconds` is the length of the stretch and not of the
    // clip, and the meta line has to tell that same length: from 1.0 to the end of 2.0 is 1.00s.
    void gifs_from_real_video_data() {
        QTest::addColumn<GifOptions>("opts");
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("meta");
        QTest::newRow("whole clip") << gif("w480", 10, 128, "optimal", 0, 0) << 480 << 2.0
                                    << "[meta] 입력 길이(Duration): 2.00s";
        QTest::newRow("a stretch, quality") << gif("w720", 10, 256, "quality", 0.5, 1.0) << 720
                                            << 1.0 << "[meta] 입력 길이(Duration): 1.00s";
        QTest::newRow("from one second on") << gif("w480", 5, 64, "optimal", 1.0, 0) << 480 << 1.0
                                            << "[meta] 입력 길이(Duration): 1.00s";
        // gif() has no parameter for this setting, so it is added to a finished set of options.
        // The 480 px asked for then give way to the clip's own 160.
        GifOptions bounded = gif("w480", 10, 128, "optimal", 0, 0);
        bounded.never_enlarge = true;
        QTest::newRow("never enlarge: the clip keeps its width")
            << bounded << 160 << 2.0 << "[meta] 입력 길이(Duration): 2.00s";
    }
    void gifs_from_real_video() {
        QFETCH(GifOptions, opts);
        QFETCH(int, width);
        QFETCH(double, seconds);
        QFETCH(QString, meta);
        // Several rows share the optimal goal and 480 px, which are all that this name is built
        // from besides the input; unique_output_path is there to keep them apart.
        const QString output =
            unique_output_path(gif_output_path_for(clip_, opts.goal, opts.width));
        // No language is given, and the expected lines below are Korean: that is what start_gif
        // falls back to.
        const Recorder rec = start_gif(clip_, output, opts);
        FINISH_JOB(rec);
        QVERIFY2(!rec->message().has_value(), qPrintable(rec->log_text()));
        const media::ProbeInfo info = media::probe(output, true);
        QCOMPARE(info.format_name, QString("gif"));
        QCOMPARE(info.video_codec, QString("gif"));
        QCOMPARE(info.width, width);
        // The rate is held to 5..30 before it is multiplied: 2.0 s at 10 fps are 20 frames, 1.0 s
        // at 5 fps are 5. One frame more or less is let through, for the rounding at the stretch's
        // ends.
        const int expected_frames = qRound(seconds * qBound(5, opts.fps, 30));
        QVERIFY2(qAbs(info.frames - expected_frames) <= 1,
                 qPrintable(QString("%1 frames").arg(info.frames)));
        // Comparing the whole list also proves that the line comes once, though the job runs
        // ffmpeg twice.
        QCOMPARE(rec->lines_starting("[meta]"), QStringList{meta});
        // The same length as news, for whoever shows the time left.
        QCOMPARE(rec->lengths(), QList<double>{seconds});
        QCOMPARE(rec->progress_values().last(), 100.0);
        QCOMPARE(rec->log_lines().last(), QString("[완료] GIF 생성 성공"));
        // Two passes, each logged with everything after the program path; only the temporary
        // files' names differ.
        const QStringList palette_args =
            build_gif_palette_args(clip_, "palette.png", opts, "progress.txt");
        // Built with other names for the palette and the progress file than the job uses, so only
        // the parts of a command that hold neither name can be compared with the log.
        const QStringList map_args =
            build_gif_map_args(clip_, "palette.png", output, opts, "progress.txt");
        const QStringList encoding = rec->lines_starting("[인코딩] ");
        QCOMPARE(encoding.size(), 2);
        for (const QString& line : encoding) {
            QVERIFY(line.startsWith("[인코딩] -hide_banner -nostdin -nostats -loglevel info "
                                    "-progress "));
        }
        // The first eight arguments go because the progress file's name is among them, and
        // section() keeps what stands before the palette's name. The rest, with the input and the
        // filters, has to be in the logged line word for word.
        const QString palette_part = palette_args.mid(8).join(' ').section("palette.png", 0, 0);
        QVERIFY2(encoding[0].contains(palette_part), qPrintable(encoding[0]));
        // The palette is the first pass's output and so the last thing on its line.
        QVERIFY(encoding[0].endsWith(".png"));
        // From -lavfi to its end the second command names no temporary file, so this part has to
        // match exactly, the GIF's path included.
        QVERIFY(encoding[1].endsWith(map_args.mid(map_args.indexOf("-lavfi")).join(' ')));
        QVERIFY(!rec->log_text().contains("FFprobe"));
    }

    // Frame counts and lengths to be met exactly, on a clip of 2 s at 10 fps. They catch a change
    // in how the stretch is cut, such as one frame lost at its end.
    void a_stretch_keeps_its_frames_and_length_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("length");
        QTest::addColumn<int>("fps");
        QTest::addColumn<int>("frames");
        QTest::addColumn<double>("seconds");
        // The figures the GIFs had when the length limited the output instead of the input.
        QTest::newRow("0.5 + 1.0") << 0.5 << 1.0 << 10 << 10 << 1.0;
        // 1.25 s at 10 fps are 12.5 frames, which come out as 13, and 13 frames of 0.1 s last 1.3
        // s, a little longer than was asked.
        QTest::newRow("0.3 + 1.25") << 0.3 << 1.25 << 10 << 13 << 1.3;
        // Only 2.0 - 0.5 = 1.5 s are left of the clip, so the 5 s asked for give 15 frames and no
        // error.
        QTest::newRow("0.5 + 5.0 runs to the end") << 0.5 << 5.0 << 10 << 15 << 1.5;
        // 1.5 s at 7 fps are 10.5 frames, which come out as 11; 11 / 7 is 1.571, or 1.57 in the
        // hundredths a GIF counts in.
        QTest::newRow("length only, 7 fps") << 0.0 << 1.5 << 7 << 11 << 1.57;
        // A frame at 12 fps lasts 8.33 hundredths, which a GIF cannot store, so the twelve delays
        // add up to 1.01 and not to 1.00.
        QTest::newRow("0.5 + 1.0, 12 fps") << 0.5 << 1.0 << 12 << 12 << 1.01;
    }
    void a_stretch_keeps_its_frames_and_length() {
        QFETCH(double, start);
        QFETCH(double, length);
        QFETCH(int, fps);
        QFETCH(int, frames);
        QFETCH(double, seconds);
        const GifOptions opts = gif("w480", fps, 128, "optimal", start, length);
        const QString output = unique_output_path(path("stretch.gif"));
        const Recorder rec = start_gif(clip_, output, opts, "en");
        FINISH_JOB(rec);
        QVERIFY2(!rec->message().has_value(), qPrintable(rec->log_text()));
        const media::ProbeInfo info = media::probe(output, true);
        QCOMPARE(info.frames, frames);
        // Half a hundredth of a second: a GIF's delays are whole hundredths, so a length that is
        // off by a single one fails.
        QVERIFY2(qAbs(info.duration - seconds) < 0.005, qPrintable(QString::number(info.duration)));
    }

    // Looks at the colour table and not at the pictures, since a colour taken from outside the
    // stretch can sit in the table without any pixel using it.
    void the_palette_comes_from_the_stretch_alone() {
        // One second each of green, red and blue; the GIF shows the red second only.
        const QString input = path("green_red_blue.mp4");
        QVERIFY(media::make_colour_clip(input, {"green", "red", "blue"}, 1.0));
        // Start 1.0 and length 1.0 pick the middle second, so green lies right before the stretch
        // and blue right after it. A cut that is wrong on either side shows up as its own colour.
        const GifOptions opts = gif("w480", 10, 256, "quality", 1.0, 1.0);
        const QString output = path("red.gif");
        const Recorder rec = start_gif(input, output, opts, "en");
        FINISH_JOB(rec);
        QVERIFY2(!rec->message().has_value(), qPrintable(rec->log_text()));
        const QList<Rgb> table = global_colour_table(output);
        // An empty table would pass through the loop with no colour looked at.
        QVERIFY(!table.isEmpty());
        bool has_red = false;
        for (const Rgb& c : table) {
            // The limits are wide because the colours have been through a video encoder and a
            // palette, and need not come back as pure red. Green is looked for around 128, the
            // value of the named colour "green", and not around 255.
            has_red = has_red || (c.r > 200 && c.g < 60 && c.b < 60);
            QVERIFY2(
                !(c.b > 128 && c.r < 60 && c.g < 60),
                qPrintable(
                    QString("blue from after the stretch: %1,%2,%3").arg(c.r).arg(c.g).arg(c.b)));
            QVERIFY2(
                !(c.g > 100 && c.g < 160 && c.r < 60 && c.b < 60),
                qPrintable(
                    QString("green from before the stretch: %1,%2,%3").arg(c.r).arg(c.g).arg(c.b)));
        }
        // Without this, a table holding none of the three colours would pass.
        QVERIFY(has_red);
    }

    void a_start_past_the_end_gives_no_empty_gif_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("stretch"); // the stretch's length as ffmpeg tells it
        QTest::newRow("10 s into a 2 s clip") << 10.0 << 0.0;
        // Written out in plain decimal and within ffmpeg's times, so ffmpeg takes the command
        // and simply finds nothing there.
        QTest::newRow("1e17 s") << 1e17 << 0.0;
        // settings_lines shows infinity being written as 1e12 s, so it ends like the row above it.
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 0.0;
        // Before the clip's end, after its last frame begins (at 1.9 s): no frame either.
        QTest::newRow("inside the last frame") << 1.95 << 0.05;
    }
    // ffmpeg itself ends well here, with code 0, so the job cannot go by the exit code alone: it
    // has to notice that no picture came out, say so, and leave no file.
    void a_start_past_the_end_gives_no_empty_gif() {
        QFETCH(double, start);
        QFETCH(double, stretch);
        const GifOptions opts = gif("w480", 10, 128, "optimal", start, 0);
        const QString output = path("beyond.gif");
        const Recorder rec = start_gif(clip_, output, opts, "en");
        FINISH_JOB(rec);
        // ffmpeg complains of an invalid duration when it cannot read a time on its command line,
        // which would fail the job for another reason than the one tested.
        QVERIFY2(!rec->log_text().contains("Invalid duration"), qPrintable(rec->log_text()));
        // Two decimals, so 1.95 s into the 2 s clip reads 0.05s and a start past the end reads
        // 0.00s.
        QCOMPARE(rec->lines_starting("[meta]"),
                 QStringList{QString("[meta] Input length (Duration): %1s")
                                 .arg(QString::number(stretch, 'f', 2))});
        // Nothing to measure against: the percentages are no real progress.
        QCOMPARE(rec->lengths().isEmpty(), stretch == 0.0);
        QCOMPARE(rec->message(), std::optional<QString>("The chosen stretch held no picture, so no "
                                                        "GIF was made.\nChoose an earlier start "
                                                        "and try again."));
        QVERIFY(rec->log_lines().contains("[ffmpeg] exited with code 0"));
        QVERIFY(!QFile::exists(output));
        // A job that made nothing must not show a full bar.
        QVERIFY(!rec->progress_values().contains(100.0));
    }

    // Both passes run the same fake, so each goes through the same four reports. A report of 2.5 s
    // out of 10 is a quarter of a pass and an eighth of the bar: 12.5 in the first pass and 62.5
    // in the second. The pauses between the reports give the job time to see them one by one.
    void the_bar_moves_through_both_passes() {
        // ffmpeg says the stretch lasts ten seconds; each pass reports a quarter of it at a time.
        const QString progress = "for t in 2500000 5000000 7500000 10000000; do\n"
                                 "  echo \"out_time_us=$t\" >> \"$progress\"; sleep 0.2\n"
                                 "done\n";
        // The length goes to stderr, where the real ffmpeg writes it, and has to come before the
        // first report, which means nothing without it. The six bytes written at the end are
        // enough for the job to take the output as made.
        const QString fake = fake_tools::fake_ffmpeg(
            path("two_passes"), "echo 'Duration: 00:00:10.00, start: 0' >&2\n" + progress +
                                    "printf 'GIF89a' > \"$out\"\n");
        const EnvGuard env(FFMPEG_OVERRIDE_VAR, fake.toUtf8());
        const Recorder rec = start_gif(clip_, path("passes.gif"), GifOptions(), "en");
        FINISH_JOB(rec);
        QVERIFY2(!rec->message().has_value(), qPrintable(rec->log_text()));
        // The palette pass takes the bar to half way, the mapping pass the rest; each moves it
        // as it goes, not only at its end.
        const QList<double> values = rec->progress_values();
        // Both ends are left out, so the 0, 50 and 100 that mark the ends of the passes do not
        // count as movement.
        const auto moved_within = [&](double from, double to) {
            return std::any_of(values.begin(), values.end(),
                               [&](double v) { return v > from && v < to; });
        };
        QVERIFY2(moved_within(0.0, 50.0), qPrintable(rec->log_text()));
        QVERIFY2(moved_within(50.0, 100.0), qPrintable(rec->log_text()));
        QVERIFY(values.contains(50.0) && values.contains(100.0));
        // The fake tells the length in both passes, but the log passes it on once.
        QCOMPARE(rec->lines_starting("[meta]").size(), 1);
        QCOMPARE(rec->lines_starting("[encode]").size(), 2);
    }

    // The real ffmpeg, over a stretch long enough for several of its half-second reports: the bar
    // moves while the palette is being built, not only once it is done.
    void the_real_palette_pass_reports_as_it_goes() {
        const QString input = path("twenty_seconds.mp4");
        QVERIFY(media::make_clip(input, {320, 240, 20.0, 25, true, false}));
        const Recorder rec = start_gif(input, path("twenty.gif"), GifOptions(), "en");
        FINISH_JOB(rec);
        QVERIFY2(!rec->message().has_value(), qPrintable(rec->log_text()));
        const QList<double> values = rec->progress_values();
        // Early in the palette's pass (the first half of the bar), not only at its end.
        QVERIFY2(
            std::any_of(values.begin(), values.end(), [](double v) { return v > 0 && v < 40; }),
            qPrintable(rec->log_text()));
    }

    // The expected messages are fetched by key from the same texts the job uses, so the rows fix
    // which message comes and not its wording.
    void smallest_needs_gifsicle_data() {
        QTest::addColumn<QString>("gifsicle"); // a script body; empty: none to be found
        QTest::addColumn<QString>("message");  // empty: success
        QTest::addColumn<bool>("written");
        QTest::newRow("none to be found")
            << QString() << detail::t(QString(message_keys::GIFSICLE_MISSING), "en") << false;
        QTest::newRow("one that packs the GIF") << packing_body() << QString() << true;
        // The tool's own complaint is not shown as the message: a failure of gifsicle ends in the
        // general one, and the GIF it was to pack is not left behind as a result.
        QTest::newRow("one that fails") << "echo 'gifsicle: read error' >&2\nexit 1\n"
                                        << detail::t(QString(message_keys::GENERIC), "en") << false;
    }
    void smallest_needs_gifsicle() {
        QFETCH(QString, gifsicle);
        QFETCH(QString, message);
        QFETCH(bool, written);
        const QString tool = path(QString("gifsicle_%1").arg(QTest::currentDataTag()));
        // With no script written, the override names a file that does not exist. That has to count
        // as missing, even on a machine where a gifsicle is installed.
        if (!gifsicle.isEmpty()) {
            fake_gifsicle(tool, "LCDF Gifsicle 1.93", gifsicle);
        }
        const EnvGuard env(GIFSICLE_OVERRIDE_VAR, tool.toUtf8());
        const QString output = path(QString("small_%1.gif").arg(QTest::currentDataTag()));
        const Recorder rec = start_gif(clip_, output, gif("w480", 10, 256, "smallest", 0, 0), "en");
        FINISH_JOB(rec);
        QCOMPARE(rec->message().value_or(QString()), message);
        QCOMPARE(QFile::exists(output), written);
        if (written) {
            // The clip's 2 s at 10 fps; the fake copies the GIF, so the count is that of the GIF
            // the job handed over.
            QCOMPARE(media::probe(output, true).frames, 20);
            QCOMPARE(rec->progress_values().last(), 100.0);
            QVERIFY(rec->lines_starting("[gifsicle] exited with code 0").size() == 1);
        }
    }

    // Every gifsicle the goal accepts is told what makes its --lossy act alike; one it cannot
    // steer is refused before the GIF is made.
    void gifsicle_is_steered_by_its_version_data() {
        QTest::addColumn<QString>("told");      // what `gifsicle --version` prints
        QTest::addColumn<QStringList>("added"); // the options after the goal's own
        QTest::addColumn<bool>("accepted");
        // The second line has numbers of its own, so only the right part of what the tool prints
        // may be read as its version.
        QTest::newRow("1.93, as measured")
            << "LCDF Gifsicle 1.93\nCopyright (C) 1997-2019" << QStringList{} << true;
        QTest::newRow("1.92, the first with --lossy")
            << "LCDF Gifsicle 1.92" << QStringList{} << true;
        QTest::newRow("1.95") << "LCDF Gifsicle 1.95" << QStringList{} << true;
        // From 1.96 on the option is added to bring the older way of weighing back; 1.95, in the
        // row before, is the last that goes without it.
        QTest::newRow("1.96 weighs errors by gamma")
            << "LCDF Gifsicle 1.96" << QStringList{"--gamma=1"} << true;
        // The major number has to be compared first: taken alone, the minor 0 would look older
        // than 92 and the tool would be refused.
        QTest::newRow("a later major version")
            << "LCDF Gifsicle 2.0" << QStringList{"--gamma=1"} << true;
        QTest::newRow("1.91, without --lossy") << "LCDF Gifsicle 1.91" << QStringList{} << false;
        QTest::newRow("no version told") << "gifsicle: unknown option" << QStringList{} << false;
    }
    void gifsicle_is_steered_by_its_version() {
        QFETCH(QString, told);
        QFETCH(QStringList, added);
        QFETCH(bool, accepted);
        // The tag becomes part of a path that the fake's script holds in single quotes, so a row's
        // name must not contain one.
        const QString tag = QString(QTest::currentDataTag()).replace(' ', '_');
        const QString record = path("gifsicle_args_" + tag);
        const QString tool = fake_gifsicle(path("gifsicle_" + tag), told, packing_body(record));
        const EnvGuard env(GIFSICLE_OVERRIDE_VAR, tool.toUtf8());
        const QString output = path("steered_" + tag + ".gif");
        const Recorder rec = start_gif(clip_, output, gif("w480", 10, 256, "smallest", 0, 0), "en");
        FINISH_JOB(rec);
        QCOMPARE(QFile::exists(output), accepted);
        if (!accepted) {
            QCOMPARE(rec->message(),
                     std::optional(detail::t(QString(message_keys::GIFSICLE_UNSUPPORTED), "en")));
            // The fake answers the version question before it records anything, so a missing
            // record proves that gifsicle was never given a GIF to pack.
            QVERIFY(!QFile::exists(record));
            return;
        }
        QFile args(record);
        QVERIFY(args.open(QIODevice::ReadOnly));
        const QStringList given = QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts);
        const qsizetype out = given.indexOf("-o");
        // Also fails when there is no -o at all, since indexOf then gives -1, which is below any
        // size.
        QVERIFY(out >= added.size());
        // The added options stand right before -o: with one of them and -o at place 3, the entry
        // at place 2 is compared.
        QCOMPARE(given.mid(out - added.size(), added.size()), added);
        // For a row that adds nothing, the comparison above holds two empty lists against each
        // other and proves nothing, so the option is looked for in the whole command as well.
        QVERIFY(added.contains("--gamma=1") || !given.contains("--gamma=1"));
    }

    // A still stretch keeps one palette and gifsicle keeps its transparency (-O2), without its
    // lossy pass on skin tones; one in motion gets a palette per frame, which -O1 packs as small.
    void the_route_follows_the_clip_data() {
        QTest::addColumn<QString>("source"); // a lavfi source
        QTest::addColumn<QStringList>("options");
        // Only a 40 px square moves, 100 px a second, over a plain ground. The expected options
        // come from the function that turns a route into options, so the rows check which route is
        // chosen and not how its options are spelled.
        QTest::newRow("a still picture with a small square moving")
            << "color=c=0x3060a0:s=640x360:r=25:d=2[bg];color=c=red:s=40x40:r=25:d=2[box];"
               "[bg][box]overlay=x='t*100':y=100[out0]"
            << detail::gif_optimiser_options(gif("w480", 10, 256, "smallest", 0, 0),
                                             GifPaletteRoute::Shared);
        QTest::newRow("grain moving everywhere")
            << "testsrc2=size=640x360:rate=25:duration=2,noise=alls=8:allf=t"
            << detail::gif_optimiser_options(gif("w480", 10, 256, "smallest", 0, 0),
                                             GifPaletteRoute::PerFrame);
        // Differs from the first row in the ground, which is skin-coloured and has a faint grain;
        // the small moving square is the same size.
        QTest::newRow("a still face close up: skin tones, faint grain")
            << "color=c=0xd09a78:s=640x360:r=25:d=2,noise=alls=2:allf=t[bg];"
               "color=c=0x503828:s=40x40:r=25:d=2[box];[bg][box]overlay=x='t*100':y=100[out0]"
            << detail::gif_optimiser_options(gif("w480", 10, 256, "smallest", 0, 0),
                                             GifPaletteRoute::SharedSkinTones);
    }
    void the_route_follows_the_clip() {
        QFETCH(QString, source);
        QFETCH(QStringList, options);
        const QString tag = QString(QTest::currentDataTag()).replace(' ', '_');
        const QString input = path("route_" + tag + ".mp4");
        QProcess make;
        make.start(media::system_ffmpeg(),
                   {"-v", "error", "-y", "-f", "lavfi", "-i", source, "-c:v", "libx264", "-crf",
                    "18", "-pix_fmt", "yuv420p", input});
        QVERIFY(make.waitForFinished(60000) && make.exitCode() == 0);
        const QString record = path("route_args_" + tag);
        const QString tool = fake_gifsicle(path("gifsicle_route_" + tag), "LCDF Gifsicle 1.93",
                                           packing_body(record));
        const EnvGuard env(GIFSICLE_OVERRIDE_VAR, tool.toUtf8());
        const QString output = path("route_" + tag + ".gif");
        const Recorder rec = start_gif(input, output, gif("w480", 10, 256, "smallest", 0, 0), "en");
        FINISH_JOB(rec);
        QVERIFY2(!rec->message().has_value(), qPrintable(rec->log_text()));
        QFile args(record);
        QVERIFY(args.open(QIODevice::ReadOnly));
        const QStringList given = QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts);
        // gifsicle 1.93 needs no options of its own: the route's come right before the output.
        QCOMPARE(given.mid(0, given.indexOf("-o")), options);
        QCOMPARE(media::probe(output, true).frames, 20);
    }

    // The job is stopped when the log tells that gifsicle has started, which is after ffmpeg's
    // part is done. A finished but unpacked GIF exists by then and must not turn up as the output.
    void a_stop_ends_gifsicle_too() {
        // `exec` puts sleep in the shell's place, so the process the job started is the one that
        // hangs and no child is left running once it is ended.
        const QString tool =
            fake_gifsicle(path("gifsicle_hangs"), "LCDF Gifsicle 1.93", "exec sleep 60\n");
        const EnvGuard env(GIFSICLE_OVERRIDE_VAR, tool.toUtf8());
        const QString output = path("stopped_small.gif");
        const Recorder rec = start_gif(clip_, output, gif("w480", 10, 256, "smallest", 0, 0), "en",
                                       [](const QString& line, RecordedJob& job) {
                                           if (line.startsWith("[gifsicle] process started")) {
                                               job.job().stop();
                                           }
                                       });
        FINISH_JOB(rec);
        QVERIFY(rec->was_stopped());
        QVERIFY(!QFile::exists(output));
    }

    void smallest_is_much_smaller_and_keeps_every_frame_data() {
        QTest::addColumn<QString>("source"); // a lavfi source
        QTest::addColumn<bool>("no_bands");  // compare the blurred SSIM with optimal's
        // A moving test picture with a little grain, as a camera gives it.
        QTest::newRow("grainy test picture")
            << "testsrc2=size=640x360:rate=25:duration=2,noise=alls=8:allf=t" << false;
        // A smooth gradient, where a coarse palette bands and a dither hides it: the benchmark's,
        // shorter.
        QTest::newRow("smooth gradient")
            << "gradients=s=854x480:r=25:c0=0x1a2a4a:c1=0x4a78b0:c2=0xe8b888:c3=0x7a4a6a:n=4:"
               "speed=0.01:seed=3:d=2"
            << true;
    }
    void smallest_is_much_smaller_and_keeps_every_frame() {
        QFETCH(QString, source);
        QFETCH(bool, no_bands);
        // No override is set here: the sizes mean something only with a real gifsicle, since the
        // fake ones pack nothing. The test is skipped where none is found.
        if (!gifsicle_exe()) {
            QSKIP("gifsicle is not installed (scripts/ensure-deps installs it)");
        }
        const QString tag = QString(QTest::currentDataTag()).replace(' ', '_');
        const QString input = path(tag + ".mp4");
        QProcess make;
        make.start(media::system_ffmpeg(),
                   {"-v", "error", "-y", "-f", "lavfi", "-i", source, "-c:v", "libx264", "-crf",
                    "18", "-pix_fmt", "yuv420p", input});
        QVERIFY(make.waitForFinished(60000) && make.exitCode() == 0);
        QMap<QString, media::ProbeInfo> made;
        QMap<QString, qint64> sizes;
        QMap<QString, double> likeness;
        // Both GIFs come from one input at the same width, rate and colours, so the goal alone
        // makes the difference. The results are kept by goal and compared after the loop.
        for (const QString goal : {"optimal", "smallest"}) {
            const QString output = path(goal + "_" + tag + ".gif");
            const Recorder rec = start_gif(input, output, gif("w480", 15, 256, goal, 0, 0), "en");
            FINISH_JOB(rec);
            QVERIFY2(!rec->message().has_value(), qPrintable(rec->log_text()));
            made[goal] = media::probe(output, true);
            sizes[goal] = QFileInfo(output).size();
            if (no_bands) {
                // The 15 has to be the rate given to gif() above, and the width 480, for the
                // frames to match one another.
                const std::optional<double> ssim = blurred_ssim(output, input, 15);
                QVERIFY(ssim.has_value());
                likeness[goal] = *ssim;
            }
        }
        QVERIFY2(sizes["smallest"] < sizes["optimal"],
                 qPrintable(QString("%1 against %2").arg(sizes["smallest"]).arg(sizes["optimal"])));
        // Packing may not win its size by dropping frames, nor, as the next check tells, by
        // changing how long they last.
        QCOMPARE(made["smallest"].frames, made["optimal"].frames);
        QVERIFY(qAbs(made["smallest"].duration - made["optimal"].duration) < 0.01);
        QCOMPARE(made["smallest"].width, 480);
        // For a row without the SSIM both entries are missing from the map and read as 0.0, so the
        // check passes without a measurement.
        QVERIFY2(likeness["smallest"] >= likeness["optimal"],
                 qPrintable(QString("blurred SSIM %1 against %2")
                                .arg(likeness["smallest"])
                                .arg(likeness["optimal"])));
    }

    // The log holds a single line, so the job ended before it told its settings or started ffmpeg.
    // The same sentence serves as the message and, with a tag before it, as the log line.
    void a_rejected_input_ends_at_the_preflight() {
        const QString empty = path("empty.mp4");
        QVERIFY(media::make_empty_file(empty));
        const Recorder rec = start_gif(empty, path("empty.gif"), GifOptions(), "ko");
        FINISH_JOB(rec);
        QCOMPARE(rec->message(), std::optional<QString>("입력 파일이 비어 있습니다."));
        QCOMPARE(rec->log_lines(), QStringList{"[검증 실패] 입력 파일이 비어 있습니다."});
    }
};

// Gives the tests an application object with an event loop but no GUI, so they run without a
// display. The class is declared in a source file, so the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestGifJob)
#include "test_gif_job.moc"
