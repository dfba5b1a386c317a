#include "engine/gif/gif_command.h"
#include "engine/tools/engine_error.h"

#include "support/env_guard.h"
#include "support/option_ids.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

using namespace quarnel::engine;
using namespace Qt::StringLiterals;

namespace {

// Splits at each space and drops empty parts, so an argument that itself holds a space can't be
// written here. Such values go in as a {name} token and are filled in after the split.
QStringList words(const char* text) {
    return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts);
}

// Builds options from the short ids the tables use. Start and duration default to 0.0, which
// counts as "not set": the builders then leave out -ss and -t.
GifOptions gif(const QString& width_id, int fps, int colors, const QString& goal_id,
               double start_sec = 0.0, double duration_sec = 0.0) {
    GifOptions opts;
    // An id that isn't listed leaves the default width in place, which is how w999 ends up as 480
    // in the filter table.
    opts.width = quarnel::engine::choice_or(QString(width_id), opts.width);
    opts.fps = fps;
    opts.colors = colors;
    // The goal goes in as text, not as a typed value, so a row can also ask for one that isn't
    // listed, such as "fast".
    quarnel::test_ids::take_goal(opts, QString(goal_id));
    opts.start_sec = start_sec;
    opts.duration_sec = duration_sec;
    return opts;
}

} // namespace

// Makes the type known to Qt's meta-type system, which the test tables need to store it in a
// column and hand it back through QFETCH.
Q_DECLARE_METATYPE(quarnel::engine::GifOptions)
Q_DECLARE_METATYPE(quarnel::engine::GifPaletteRoute)

class TestGifCommand : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString ffmpeg_;
    // Canonical path of the progress file, which is the form the builders are expected to write
    // whatever spelling they were given.
    QString progress_;
    // Held in an optional because the path it needs exists only once initTestCase has run, and
    // because it has to last until cleanupTestCase resets it.
    std::optional<EnvGuard> override_;

private Q_SLOTS:
    // Runs once before all tests. If a QVERIFY fails here, Qt Test skips the tests of this class,
    // so they can rely on these members being set.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        ffmpeg_ = dir_.path() + u"/ffmpeg"_s;
        // Opening for writing creates the file, and an empty one is enough: the tests compare its
        // path in the argument lists and need no output from it.
        QFile exe(ffmpeg_);
        QVERIFY(exe.open(QIODevice::WriteOnly));
        exe.close();
        QFile progress(dir_.path() + u"/kxgif_test.txt"_s);
        QVERIFY(progress.open(QIODevice::WriteOnly));
        progress.close();
        // canonicalFilePath returns an empty string for a file that doesn't exist, so the file has
        // to be created first. It also resolves symbolic links, which matters where the temporary
        // directory is reached through one.
        progress_ = QFileInfo(progress.fileName()).canonicalFilePath();
        override_.emplace("QUARNEL_FFMPEG", QFile::encodeName(ffmpeg_));
    }
    void cleanupTestCase() { override_.reset(); }

    // ---- filter graph ----------------------------------------------------------------------

    void filters_data() {
        QTest::addColumn<GifOptions>("opts");
        QTest::addColumn<QString>("frames");
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QString>("map");
        // A height of -2 makes ffmpeg keep the proportions and round to an even number.
        // reserve_transparent=1 keeps one palette entry for transparency, so 256 leaves 255 for
        // real colours.
        QTest::newRow("w720 12 fps 256 colours quality")
            << gif(u"w720"_s, 12, 256, u"quality"_s) << "fps=12,scale=720:-2:flags=lanczos"
            << "palettegen=max_colors=256:stats_mode=full:reserve_transparent=1"
            << "paletteuse=dither=bayer:bayer_scale=5";
        QTest::newRow("w480 optimal")
            << gif(u"w480"_s, 10, 128, u"optimal"_s) << "fps=10,scale=480:-2:flags=bilinear"
            << "palettegen=max_colors=128:stats_mode=diff:reserve_transparent=1"
            << "paletteuse=dither=bayer:bayer_scale=3";
        // Only the goal falls back here. The width 1080, the 15 fps and the 64 colours of the same
        // options still come through as given.
        QTest::newRow("unlisted goal gets the optimal row, colours unchecked")
            << gif(u"w1080"_s, 15, 64, u"fast"_s) << "fps=15,scale=1080:-2:flags=bilinear"
            << "palettegen=max_colors=64:stats_mode=diff:reserve_transparent=1"
            << "paletteuse=dither=bayer:bayer_scale=3";
        QTest::newRow("unlisted width gives 480")
            << gif(u"w999"_s, 12, 128, u"quality"_s) << "fps=12,scale=480:-2:flags=lanczos"
            << "palettegen=max_colors=128:stats_mode=full:reserve_transparent=1"
            << "paletteuse=dither=bayer:bayer_scale=5";
        // With never_enlarge the width becomes an expression that ffmpeg works out itself: an
        // input 320 wide stays at 320, one 1920 wide goes down to 480. The quotes are needed
        // because a bare comma would end the filter.
        GifOptions bounded = gif(u"w480"_s, 10, 128, u"optimal"_s);
        bounded.never_enlarge = true;
        QTest::newRow("never enlarge: the width at most the input's")
            << bounded << "fps=10,scale='min(480,iw)':-2:flags=bilinear"
            << "palettegen=max_colors=128:stats_mode=diff:reserve_transparent=1"
            << "paletteuse=dither=bayer:bayer_scale=3";
        QTest::newRow("smallest, still: one palette, only the changes mapped, no dither")
            << gif(u"w480"_s, 15, 256, u"smallest"_s) << "fps=15,scale=480:-2:flags=bilinear"
            << "palettegen=max_colors=256:stats_mode=diff:reserve_transparent=1"
            << "paletteuse=dither=none:diff_mode=rectangle";
        QTest::newRow("smallest keeps to the colours chosen")
            << gif(u"w480"_s, 15, 64, u"smallest"_s) << "fps=15,scale=480:-2:flags=bilinear"
            << "palettegen=max_colors=64:stats_mode=diff:reserve_transparent=1"
            << "paletteuse=dither=none:diff_mode=rectangle";
    }
    void filters() {
        QFETCH(GifOptions, opts);
        QFETCH(QString, frames);
        QFETCH(QString, palette);
        QFETCH(QString, map);
        // No route is passed in these three calls, so they pin the default. For "smallest" it
        // gives the same strings as the Shared row of routes_data.
        QCOMPARE(detail::gif_frames_filter(opts), frames);
        QCOMPARE(detail::gif_palette_filter(opts), palette);
        QCOMPARE(detail::gif_map_filter(opts), map);
    }

    // Rates are held between 5 and 30. Both ends are tested, along with 6 just inside the lower
    // one, so an off-by-one in the clamp shows up.
    void frame_rate_is_clamped_data() {
        QTest::addColumn<int>("fps");
        QTest::addColumn<QString>("head");
        QTest::newRow("2 -> 5") << 2 << "fps=5,";
        QTest::newRow("0 -> 5") << 0 << "fps=5,";
        QTest::newRow("negative -> 5") << -3 << "fps=5,";
        QTest::newRow("5 stays") << 5 << "fps=5,";
        QTest::newRow("6 stays") << 6 << "fps=6,";
        QTest::newRow("30 stays") << 30 << "fps=30,";
        QTest::newRow("60 -> 30") << 60 << "fps=30,";
    }
    void frame_rate_is_clamped() {
        QFETCH(int, fps);
        QFETCH(QString, head);
        // The comma at the end of each expected head matters: without it "fps=5" would also match
        // a string that starts with "fps=50".
        QVERIFY(detail::gif_frames_filter(gif(u"w480"_s, fps, 128, u"optimal"_s)).startsWith(head));
    }

    // ---- seconds as text -------------------------------------------------------------------

    void seconds_text_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1.5") << 1.5 << "1.5";
        QTest::newRow("10.0 keeps its point") << 10.0 << "10.0";
        QTest::newRow("5") << 5.0 << "5.0";
        QTest::newRow("0") << 0.0 << "0.0";
        QTest::newRow("0.1 shortest") << 0.1 << "0.1";
        // The sum isn't exactly 0.3 in binary, so 17 digits are needed to tell it from its
        // neighbour. 0.1 above needs just one, which shows that the digits are as few as will read
        // back, not a fixed count.
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("123.456") << 123.456 << "123.456";
        QTest::newRow("1/3") << 1.0 / 3.0 << "0.3333333333333333";
        QTest::newRow("0.0011") << 0.0011 << "0.0011";
        QTest::newRow("0.0001 still fixed") << 0.0001 << "0.0001";
        QTest::newRow("0.00012") << 0.00012 << "0.00012";
        QTest::newRow("0.00001 plain") << 0.00001 << "0.00001";
        QTest::newRow("0.00005 plain") << 0.00005 << "0.00005";
        QTest::newRow("1.5e-7 plain") << 1.5e-7 << "0.00000015";
        // Doubles of this size are 2 apart, so this is the last one below 1e16. The rows around it
        // check that the form doesn't switch to an exponent there.
        QTest::newRow("just below 1e16") << 9999999999999998.0 << "9999999999999998.0";
        QTest::newRow("1e15") << 1e15 << "1000000000000000.0";
        QTest::newRow("1e16 plain") << 1e16 << "10000000000000000.0";
        QTest::newRow("1.5e16 plain") << 1.5e16 << "15000000000000000.0";
        QTest::newRow("1e17 plain") << 1e17 << "100000000000000000.0";
        // The digits of the shortest form are padded with zeros: 1 and a hundred zeros here, and
        // in the next row 99 zeros after the point before the 1.
        QTest::newRow("1e100 plain") << 1e100 << "1" + QString(100, u'0') + ".0";
        QTest::newRow("1e-100 plain") << 1e-100 << "0." + QString(99, u'0') + "1";
        QTest::newRow("negative") << -2.5 << "-2.5";
        QTest::newRow("negative whole") << -3.0 << "-3.0";
        // Negative zero compares equal to zero, so a sign taken from "value < 0" would be lost.
        // The text is expected to keep it.
        QTest::newRow("negative zero") << -0.0 << "-0.0";
        QTest::newRow("negative small") << -0.00001 << "-0.00001";
        QTest::newRow("3600.25") << 3600.25 << "3600.25";
        // Infinity and NaN come out as words at this level. gif_seconds_arg, tested further down,
        // is what turns them into numbers before they reach a command line.
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "inf";
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "nan";
    }
    void seconds_text() {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(detail::seconds_text(value), expected);
    }

    void seconds_text_reads_back_exactly() {
        // Plain decimal over the whole range of doubles, with a point and never an exponent.
        const QList<double> ends{std::numeric_limits<double>::denorm_min(),
                                 std::numeric_limits<double>::min(),
                                 std::numeric_limits<double>::max()};
        QList<double> values = ends;
        // Each step multiplies by 37.7, which is no power of ten, so the digits change along with
        // the exponent. That gives about 380 magnitudes from 1.3e-300 up to 1e300, each tried with
        // both signs.
        for (double v = 1.3e-300; v < 1e300; v *= 37.7) {
            values << v << -v;
        }
        for (const double v : values) {
            const QString text = detail::seconds_text(v);
            // Asking for a point also rules out "inf" and "nan", which have no "e" either. The
            // text is printed on failure because the loop has no row name to point at the value.
            QVERIFY2(!text.contains(u'e') && text.contains(u'.'), qPrintable(text));
            bool ok = false;
            QCOMPARE(text.toDouble(&ok), v);
            QVERIFY(ok);
        }
    }

    void seconds_on_the_command_line_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("ordinary") << 2.5 << "2.5";
        // GIF_SECONDS_MAX is 1e12, and the limit itself passes unchanged. Larger values, infinity
        // included, are cut to it, and minus infinity to its negative.
        QTest::newRow("the largest kept") << GIF_SECONDS_MAX << "1000000000000.0";
        QTest::newRow("1e17 is cut to the largest") << 1e17 << "1000000000000.0";
        QTest::newRow("the largest double")
            << std::numeric_limits<double>::max() << "1000000000000.0";
        QTest::newRow("infinity") << inf << "1000000000000.0";
        QTest::newRow("minus infinity") << -inf << "-1000000000000.0";
        // NaN compares false with both limits, so a plain clamp would let it through. It needs its
        // own case, which gives zero.
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "0.0";
    }
    void seconds_on_the_command_line() {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(detail::gif_seconds_arg(value), expected);
    }

    // What the page asks about before a long GIF: -1 stands for "not known".
    void stretch_seconds_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("clip");
        QTest::addColumn<double>("expected");
        QTest::newRow("whole clip") << 0.0 << 0.0 << 600.0 << 600.0;
        QTest::newRow("from a start to the end") << 90.0 << 0.0 << 600.0 << 510.0;
        QTest::newRow("a length inside the clip") << 10.0 << 5.0 << 600.0 << 5.0;
        // The stretch is the smaller of the length asked for and what is left after the start: 600
        // - 590 leaves 10 of the 60 seconds.
        QTest::newRow("a length past the end is cut") << 590.0 << 60.0 << 600.0 << 10.0;
        QTest::newRow("a start past the end") << 700.0 << 0.0 << 600.0 << 0.0;
        // With no clip length there is nothing to cut against, so the length asked for is the
        // answer. When that is unset too, as in the next row, there is no answer at all.
        QTest::newRow("length with the clip unknown") << 0.0 << 75.0 << -1.0 << 75.0;
        QTest::newRow("nothing known") << 30.0 << 0.0 << -1.0 << -1.0;
        QTest::newRow("a clip length that is no length") << 0.0 << 0.0 << qQNaN() << -1.0;
    }
    void stretch_seconds() {
        QFETCH(double, start);
        QFETCH(double, length);
        QFETCH(double, clip);
        QFETCH(double, expected);
        // NaN has to be tested for by name, since "NaN >= 0" is false and would turn the value
        // into "not known". It must reach the function as a real value so that its own check is
        // exercised.
        const std::optional<double> clip_seconds =
            std::isnan(clip) || clip >= 0 ? std::optional<double>(clip) : std::nullopt;
        const std::optional<double> stretch =
            gif_stretch_seconds(gif(u"w480"_s, 15, 256, u"optimal"_s, start, length), clip_seconds);
        QCOMPARE(stretch.value_or(-1.0), expected);
    }

    // A start the clip never reaches gives no frame; only a believable length can tell.
    void start_past_end_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("clip"); // -1: not known
        QTest::addColumn<bool>("past");
        QTest::newRow("inside") << 9.5 << 10.0 << false;
        // The end counts as past it: a clip of 10 seconds has no frame left to show at second 10.
        QTest::newRow("at the end") << 10.0 << 10.0 << true;
        QTest::newRow("past the end") << 12.0 << 10.0 << true;
        QTest::newRow("from the beginning") << 0.0 << 10.0 << false;
        QTest::newRow("length not known") << 12.0 << -1.0 << false;
        // A plain "12 >= 0" would say the start is past the end. A length of zero is taken as no
        // information instead, so the answer is false.
        QTest::newRow("no length at all") << 12.0 << 0.0 << false;
        QTest::newRow("a length of years") << 12.0 << 1e9 << false;
        QTest::newRow("not a number") << 12.0 << qQNaN() << false;
    }
    void start_past_end() {
        QFETCH(double, start);
        QFETCH(double, clip);
        QFETCH(bool, past);
        const std::optional<double> clip_seconds =
            std::isnan(clip) || clip >= 0 ? std::optional<double>(clip) : std::nullopt;
        QCOMPARE(
            gif_start_past_end(gif(u"w480"_s, 15, 256, u"optimal"_s, start, 0.0), clip_seconds),
            past);
    }

    // ---- argument list ---------------------------------------------------------------------

    void build_args_data() {
        QTest::addColumn<GifOptions>("opts");
        QTest::addColumn<QStringList>("expected");
        // Both passes read the same stretch of the same input; the row gives what lies between
        // the command head and the pass's own part.
        const auto row = [&](const char* middle) { return words(middle); };
        QTest::newRow("whole input")
            << gif(u"w480"_s, 12, 128, u"optimal"_s, 0.0, 0.0) << row("-i {input}");
        // ffmpeg applies options to the file named after them. Placed before the first -i, -ss and
        // -t bound the reading of the clip. In the map pass, placed after it, they would apply to
        // the palette, which is the second input.
        QTest::newRow("start 5: -ss before the input")
            << gif(u"w480"_s, 12, 128, u"optimal"_s, 5.0, 0.0) << row("-ss 5.0 -i {input}");
        QTest::newRow("start 5 length 3: both before the input")
            << gif(u"w480"_s, 12, 128, u"optimal"_s, 5.0, 3.0) << row("-ss 5.0 -t 3.0 -i {input}");
        QTest::newRow("length only: before the input")
            << gif(u"w720"_s, 12, 128, u"quality"_s, 0.0, 2.5) << row("-t 2.5 -i {input}");
        // A value has to be greater than 0.001 to be written. At exactly 0.001 both options are
        // left out, while the 0.0011 of the next row brings both back.
        QTest::newRow("start 0.001 exactly: not set")
            << gif(u"w480"_s, 12, 128, u"optimal"_s, 0.001, 0.001) << row("-i {input}");
        QTest::newRow("just above 0.001") << gif(u"w480"_s, 12, 128, u"optimal"_s, 0.0011, 0.0011)
                                          << row("-ss 0.0011 -t 0.0011 -i {input}");
        QTest::newRow("negative values: not set")
            << gif(u"w480"_s, 12, 128, u"optimal"_s, -4.0, -1.0) << row("-i {input}");
        QTest::newRow("fractional seconds") << gif(u"w480"_s, 12, 128, u"optimal"_s, 1.25, 10.0)
                                            << row("-ss 1.25 -t 10.0 -i {input}");
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // Start and length are cut one by one, not as a sum: 1e17 and 2e16 each become 1e12.
        QTest::newRow("huge start and length: plain and within ffmpeg's times")
            << gif(u"w480"_s, 12, 128, u"optimal"_s, 1e17, 2e16)
            << row("-ss 1000000000000.0 -t 1000000000000.0 -i {input}");
        QTest::newRow("infinite start and length: never inf")
            << gif(u"w480"_s, 12, 128, u"optimal"_s, inf, inf)
            << row("-ss 1000000000000.0 -t 1000000000000.0 -i {input}");
        QTest::newRow("nan: not set")
            << gif(u"w480"_s, 12, 128, u"optimal"_s, nan, nan) << row("-i {input}");
        QTest::newRow("a tiny start and a long length, written out")
            << gif(u"w480"_s, 12, 128, u"optimal"_s, 0.0025, 1e11)
            << row("-ss 0.0025 -t 100000000000.0 -i {input}");
    }
    void build_args() {
        QFETCH(GifOptions, opts);
        QFETCH(QStringList, expected);
        // The names hold a space on purpose. Each must arrive as one argument, unsplit and without
        // added quotes.
        const QString input = dir_.path() + u"/my clip.MOV"_s;
        const QString output = dir_.path() + u"/my clip_QNo480.gif"_s;
        const QString palette = dir_.path() + u"/kxgif_palette.png"_s;
        const QStringList head =
            words("{ffmpeg} -hide_banner -nostdin -nostats -loglevel info -progress {progress} "
                  "-threads 0 -filter_threads 0 -y");
        // Taken from the function under test, so this test checks how the pieces are joined. The
        // wording of the filters is pinned by the filter tables.
        const QString frames = detail::gif_frames_filter(opts);
        // One decoding feeds two outputs. The frames branch goes to the null muxer, since each
        // labelled output of the graph has to be used, and the other branch builds the palette.
        // concat wants equal size and sample aspect ratio, hence the 16x16 picture and setsar=1 on
        // both sides. With -update 1 each picture overwrites the last, so the built palette
        // replaces the black one, which remains if no palette comes out.
        const QStringList palette_pass =
            head + expected +
            QStringList{"-filter_complex",
                        "[0:v]" + frames + ",split[frames][all];[all]" +
                            detail::gif_palette_filter(opts) +
                            ",setsar=1[built];color=c=black:s=16x16:r=1:d=1,format=rgb32,"
                            "setsar=1[stand_in];[stand_in][built]concat[palette]",
                        "-map",
                        "[frames]",
                        "-f",
                        "null",
                        "-",
                        "-map",
                        "[palette]",
                        "-update",
                        "1",
                        "{palette}"};
        // The palette is the second input, so the graph calls it [1:v], and this order of the two
        // -i options must hold. "-loop 0" makes the GIF repeat without end.
        const QStringList map_pass =
            head + expected +
            QStringList{"-i",
                        "{palette}",
                        "-lavfi",
                        "[0:v]" + frames + "[frames];[frames][1:v]" + detail::gif_map_filter(opts),
                        "-loop",
                        "0",
                        "{output}"};
        // The list is taken by value because replaceInStrings changes it in place. It also
        // replaces inside longer strings, not only whole arguments.
        const auto filled = [&](QStringList args) {
            return args.replaceInStrings(u"{ffmpeg}"_s, ffmpeg_)
                .replaceInStrings(u"{progress}"_s, progress_)
                .replaceInStrings(u"{input}"_s, input)
                .replaceInStrings(u"{output}"_s, output)
                .replaceInStrings(u"{palette}"_s, palette);
        };
        // The progress file is given through a path that needs cleaning.
        const QString progress_given = dir_.path() + u"/./kxgif_test.txt"_s;
        QCOMPARE(build_gif_palette_args(input, palette, opts, progress_given),
                 filled(palette_pass));
        QCOMPARE(build_gif_map_args(input, palette, output, opts, progress_given),
                 filled(map_pass));
    }

    // Only "smallest" follows what the look saw; every other goal maps the same way on any route.
    void routes_data() {
        QTest::addColumn<QString>("goal");
        QTest::addColumn<GifPaletteRoute>("route");
        QTest::addColumn<QString>("frames");
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QString>("map");
        QTest::addColumn<QStringList>("optimiser");
        // stats_mode=single makes one palette per frame, and new=1 tells paletteuse to take up a
        // new one for each. The two belong together: changing one alone would break the route.
        QTest::newRow("smallest in motion: a palette of each frame's own, a softer scaler")
            << u"smallest"_s << GifPaletteRoute::PerFrame << "fps=15,scale=480:-2:flags=gauss"
            << "palettegen=max_colors=256:stats_mode=single:reserve_transparent=1"
            << "paletteuse=dither=none:new=1" << QStringList{u"-O1"_s, u"--lossy=4"_s};
        QTest::newRow("smallest on still skin tones: as still, packed without loss")
            << u"smallest"_s << GifPaletteRoute::SharedSkinTones
            << "fps=15,scale=480:-2:flags=bilinear"
            << "palettegen=max_colors=256:stats_mode=diff:reserve_transparent=1"
            << "paletteuse=dither=none:diff_mode=rectangle" << QStringList{u"-O2"_s};
        QTest::newRow("smallest still")
            << u"smallest"_s << GifPaletteRoute::Shared << "fps=15,scale=480:-2:flags=bilinear"
            << "palettegen=max_colors=256:stats_mode=diff:reserve_transparent=1"
            << "paletteuse=dither=none:diff_mode=rectangle"
            << QStringList{u"-O2"_s, u"--lossy=5"_s};
        // The empty list means that gifsicle gets no options for this goal. The next row expects
        // the same for "quality".
        QTest::newRow("optimal ignores motion")
            << u"optimal"_s << GifPaletteRoute::PerFrame << "fps=15,scale=480:-2:flags=bilinear"
            << "palettegen=max_colors=256:stats_mode=diff:reserve_transparent=1"
            << "paletteuse=dither=bayer:bayer_scale=3" << QStringList{};
        QTest::newRow("quality ignores skin tones")
            << u"quality"_s << GifPaletteRoute::SharedSkinTones
            << "fps=15,scale=480:-2:flags=lanczos"
            << "palettegen=max_colors=256:stats_mode=full:reserve_transparent=1"
            << "paletteuse=dither=bayer:bayer_scale=5" << QStringList{};
    }
    void routes() {
        QFETCH(QString, goal);
        QFETCH(GifPaletteRoute, route);
        QFETCH(QString, frames);
        QFETCH(QString, palette);
        QFETCH(QString, map);
        QFETCH(QStringList, optimiser);
        const GifOptions opts = gif(u"w480"_s, 15, 256, goal);
        QCOMPARE(detail::gif_frames_filter(opts, route), frames);
        QCOMPARE(detail::gif_palette_filter(opts, route), palette);
        QCOMPARE(detail::gif_map_filter(opts, route), map);
        QCOMPARE(detail::gif_optimiser_options(opts, route), optimiser);
    }

    void the_route_follows_the_pixels_that_change_data() {
        QTest::addColumn<QString>("report");
        QTest::addColumn<GifPaletteRoute>("route");
        // Every block carries the same "frame:0" header, so the parser has to know the first frame
        // by its place in the report. Going by the number, it would drop all of them and the film
        // row below would fail.
        const auto frames = [](std::initializer_list<int> unchanged) {
            QString text;
            for (const int percent : unchanged) {
                text += u"frame:0    pts:0       pts_time:0\nlavfi.blackframe.pblack=%1\n"_s.arg(
                    percent);
            }
            return text;
        };
        QTest::newRow("a screen: almost every pixel stays")
            << frames({0, 99, 99, 72, 99}) << GifPaletteRoute::Shared;
        QTest::newRow("film: a third of the pixels change")
            << frames({0, 70, 66, 71}) << GifPaletteRoute::PerFrame;
        // The 0 only says that there was no earlier frame. An average that included it would be
        // 190 / 3, about 63, and look like motion; without it the value is 95.
        QTest::newRow("the first frame, compared with nothing, does not count")
            << frames({0, 95, 95}) << GifPaletteRoute::Shared;
        // 80 percent unchanged still counts as still, so the comparison must include the limit.
        QTest::newRow("exactly at the limit stays still")
            << frames({0, 80, 80}) << GifPaletteRoute::Shared;
        // Once the first frame is left out nothing remains to measure. This and the empty report
        // must end in Shared and not in a division by zero.
        QTest::newRow("one frame only") << frames({0}) << GifPaletteRoute::Shared;
        QTest::newRow("no report") << QString() << GifPaletteRoute::Shared;
        // The skin tones' share: each frame's average of a mask of 255 where a pixel is one.
        const auto with_skin = [](std::initializer_list<std::pair<int, double>> levels) {
            QString text;
            for (const auto& [unchanged, skin_level] : levels) {
                text += u"frame:0    pts:0       pts_time:0\nlavfi.signalstats.YAVG=118.4\n"
                        "lavfi.signalstats.UAVG=%1\nlavfi.signalstats.VAVG=128\n"
                        "lavfi.blackframe.pblack=%2\n"_s.arg(skin_level)
                            .arg(unchanged);
            }
            return text;
        };
        QTest::newRow("a face close up: still, skin tones everywhere")
            << with_skin({{0, 255}, {99, 255}, {98, 250}}) << GifPaletteRoute::SharedSkinTones;
        QTest::newRow("a gradient through a peach band: a fifth skin tones")
            << with_skin({{0, 54}, {92, 52}, {91, 52.5}}) << GifPaletteRoute::Shared;
        // The share is the level divided by 255: 102 / 255 is exactly 0.4 and counts, while the
        // 101 of the next row gives about 0.396 and doesn't.
        QTest::newRow("exactly at the skin tones' share")
            << with_skin({{0, 102}, {99, 102}}) << GifPaletteRoute::SharedSkinTones;
        QTest::newRow("just under it")
            << with_skin({{0, 101}, {99, 101}}) << GifPaletteRoute::Shared;
        // Motion is decided first. With about 60 percent unchanged the route is PerFrame, even
        // though the mask is full at 255.
        QTest::newRow("skin tones in motion follow the motion")
            << with_skin({{0, 255}, {60, 255}, {62, 255}}) << GifPaletteRoute::PerFrame;
    }
    void the_route_follows_the_pixels_that_change() {
        QFETCH(QString, report);
        QFETCH(GifPaletteRoute, route);
        QCOMPARE(detail::gif_route_from_motion_report(report), route);
    }

    // ffmpeg unescapes a path twice, once for the graph and once for the filter's option. A colon
    // becomes \: for the option and then \\: for the graph. A quote becomes \' and then \\\'
    // because both characters are escaped again. Commas, brackets and semicolons matter to the
    // graph alone and get one backslash.
    void paths_inside_a_filter_graph_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("plain") << u"/tmp/kxgif_a.txt"_s << u"/tmp/kxgif_a.txt"_s;
        QTest::newRow("a drive letter") << u"C:/Temp/kxgif_a.txt"_s << u"C\\\\:/Temp/kxgif_a.txt"_s;
        QTest::newRow("quote, comma, brackets")
            << u"/tmp/it's,[a];b"_s << u"/tmp/it\\\\\\'s\\,\\[a\\]\\;b"_s;
    }
    void paths_inside_a_filter_graph() {
        QFETCH(QString, path);
        QFETCH(QString, escaped);
        QCOMPARE(detail::filter_graph_path(path), escaped);
    }

    void the_optimiser_packs_the_mapped_gif_into_the_output_data() {
        QTest::addColumn<GifPaletteRoute>("route");
        QTest::addColumn<QStringList>("version_options");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("still, as measured")
            << GifPaletteRoute::Shared << QStringList{} << QStringList{u"-O2"_s, u"--lossy=5"_s};
        // Options that depend on the gifsicle version are added after those of the route, and the
        // route's own stay as they are.
        QTest::newRow("in motion, a version that needs more")
            << GifPaletteRoute::PerFrame << QStringList{u"--gamma=1"_s}
            << QStringList{u"-O1"_s, u"--lossy=4"_s, u"--gamma=1"_s};
        QTest::newRow("still skin tones, without loss")
            << GifPaletteRoute::SharedSkinTones << QStringList{} << QStringList{u"-O2"_s};
    }
    void the_optimiser_packs_the_mapped_gif_into_the_output() {
        QFETCH(GifPaletteRoute, route);
        QFETCH(QStringList, version_options);
        QFETCH(QStringList, options);
        const GifOptions opts = gif(u"w480"_s, 15, 256, u"smallest"_s);
        // The output follows -o and the mapped GIF comes last. An output name that starts with a
        // dash gets "./" in front, which names the same file but can't be read as an option.
        const QStringList expected =
            QStringList{u"/usr/bin/gifsicle"_s} + options +
            QStringList{u"-o"_s, u"./-clip_QNs480.gif"_s, u"/tmp/kxgif_a.gif"_s};
        QCOMPARE(build_gif_optimiser_args(u"/usr/bin/gifsicle"_s, u"/tmp/kxgif_a.gif"_s,
                                          u"-clip_QNs480.gif"_s, opts, route, version_options),
                 expected);
    }

    void missing_ffmpeg_passes_the_failure_on() {
        // Points the variable at a file that doesn't exist. The error is expected even where
        // ffmpeg is on the PATH, so a wrong setting isn't quietly passed over. The guard is local
        // and ends with this test, before the next one builds arguments again.
        const EnvGuard gone("QUARNEL_FFMPEG", QFile::encodeName(dir_.path() + u"/nothing"_s));
        QVERIFY_THROWS_EXCEPTION(
            FfmpegNotFoundError,
            build_gif_palette_args(u"in.mp4"_s, u"pal.png"_s, GifOptions(), progress_));
        QVERIFY_THROWS_EXCEPTION(
            FfmpegNotFoundError,
            build_gif_map_args(u"in.mp4"_s, u"pal.png"_s, u"out.gif"_s, GifOptions(), progress_));
    }

    void a_name_that_starts_with_a_dash_is_never_an_option() {
        const QStringList args = build_gif_map_args(u"-clip.mp4"_s, u"-pal.png"_s,
                                                    u"-clip_QNo480.gif"_s, GifOptions(), progress_);
        // The first -i belongs to the clip and the last to the palette, so searching from both
        // ends finds each. The output has no option in front of it, so a bare leading dash there
        // would be parsed as one.
        QCOMPARE(args.at(args.indexOf(u"-i"_s) + 1), u"./-clip.mp4"_s);
        QCOMPARE(args.at(args.lastIndexOf(u"-i"_s) + 1), u"./-pal.png"_s);
        QCOMPARE(args.last(), u"./-clip_QNo480.gif"_s);
    }
};

// Starts the tests with a QCoreApplication, so they run without a display. The moc file has to be
// included below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestGifCommand)
#include "test_gif_command.moc"
