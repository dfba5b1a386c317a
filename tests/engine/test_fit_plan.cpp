#include "engine/fit/gif_fit_passes.h"
#include "engine/fit/gif_fit_plan.h"
#include "engine/fit/gif_fit_samples.h"
#include "engine/fit/gif_frame_bytes.h"
#include "engine/fit/video_fit_budget.h"
#include "engine/fit/video_fit_command.h"
#include "engine/media/output_naming.h"
#include "engine/media/size_limit.h"
#include "engine/video/video_command.h"

#include <QTest>

#include <cmath>
#include <vector>

using namespace quarnel::engine;

namespace {

// The passes of a fit, by what they do.
enum class PassKind { Goal, Study, Rate };

// A pass's rate at 900 kbps: a rate pass reads the statistics when it has them, and is capped
// when it has none.
RateControl rate_of(int kind, const QString& stats) {
    switch (static_cast<PassKind>(kind)) {
    case PassKind::Study:
        return RateControl::study(900, stats);
    case PassKind::Rate:
        return stats.isEmpty() ? RateControl::capped(900) : RateControl::by_stats(900, stats);
    case PassKind::Goal:
        break;
    }
    return RateControl::quality();
}

} // namespace

class TestFitPlan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void size_limits_are_read_as_people_write_them_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("bytes"); // -1: refused
        QTest::newRow("MB") << "10 MB" << qint64(10'000'000);
        QTest::newRow("no space, lower case") << "25mb" << qint64(25'000'000);
        QTest::newRow("a bare number is MB") << "8" << qint64(8'000'000);
        QTest::newRow("decimal point") << "2.5 GB" << qint64(2'500'000'000);
        QTest::newRow("decimal comma") << "1,5MB" << qint64(1'500'000);
        QTest::newRow("KB") << "800 KB" << qint64(800'000);
        QTest::newRow("spaces around") << "  50 MB " << qint64(50'000'000);
        QTest::newRow("below 100 KB") << "99 KB" << qint64(-1);
        QTest::newRow("zero") << "0" << qint64(-1);
        QTest::newRow("negative") << "-5 MB" << qint64(-1);
        QTest::newRow("binary unit") << "10 MiB" << qint64(-1);
        QTest::newRow("words") << "ten MB" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("past a terabyte") << "2000 GB" << qint64(-1);
    }

    void size_limits_are_read_as_people_write_them() {
        QFETCH(QString, text);
        QFETCH(qint64, bytes);
        const std::optional<qint64> read = parse_size_limit(text);
        QCOMPARE(read.value_or(-1), bytes);
        if (read) {
            // What is written back reads the same.
            QCOMPARE(parse_size_limit(size_limit_text(*read)), read);
        }
    }

    void limits_read_back_and_name_the_output() {
        QCOMPARE(size_limit_text(8'000'000), QStringLiteral("8 MB"));
        QCOMPARE(size_limit_text(2'500'000), QStringLiteral("2.5 MB"));
        QCOMPARE(size_limit_text(800'000), QStringLiteral("800 KB"));
        QCOMPARE(output_path_for(QStringLiteral("/v/clip.mov"), OutputFormat::Same,
                                 Resolution::P720, Goal::Optimal, 25'000'000),
                 QStringLiteral("/v/clip_QNf25MB.mov"));
        QCOMPARE(gif_output_path_for(QStringLiteral("/v/clip.mp4"), Goal::Optimal, GifWidth::W480,
                                     2'500'000),
                 QStringLiteral("/v/clip_QNf2.5MB.gif"));
        QCOMPARE(round_up_two_digits(127'345'012), qint64(130'000'000));
    }

    // The budget: sound gives way above a quarter, the picture steps down when the bits are
    // thin, never grows past the input, and a clip no size can carry is refused with a limit
    // that would do.
    void budgets_data() {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<bool>("possible");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("audio");
        QTest::newRow("roomy: 720p as chosen") << qint64(25'000'000) << 60.0 << 1920 << "720"
                                               << "cpu_h264" << true << "720" << 128;
        QTest::newRow("thin: a smaller picture, quieter sound")
            << qint64(8'000'000) << 150.0 << 1920 << "720"
            << "cpu_h264" << true << "360" << 96;
        QTest::newRow("HEVC carries more in the same bits")
            << qint64(10'000'000) << 60.0 << 1920 << "1080"
            << "cpu_h265" << true << "720" << 128;
        QTest::newRow("where H.264 steps further down")
            << qint64(10'000'000) << 60.0 << 1920 << "1080"
            << "cpu_h264" << true << "480" << 128;
        QTest::newRow("never wider than the input") << qint64(50'000'000) << 30.0 << 640 << "1080"
                                                    << "cpu_h264" << true << "original" << 128;
        QTest::newRow("a film into 8 MB") << qint64(8'000'000) << 7200.0 << 1920 << "720"
                                          << "cpu_h264" << false << "360" << 32;
    }

    void budgets() {
        QFETCH(qint64, limit);
        QFETCH(double, seconds);
        QFETCH(int, width);
        QFETCH(QString, resolution);
        QFETCH(QString, encoder);
        QFETCH(bool, possible);
        QFETCH(QString, chosen);
        QFETCH(int, audio);
        VideoFitRequest request;
        request.limit_bytes = limit;
        request.seconds = seconds;
        request.frame = {width, width * 9 / 16};
        request.fps = 30.0;
        request.resolution = quarnel::engine::choice_or(QString(resolution), request.resolution);
        request.encoder = quarnel::engine::choice_or(QString(encoder), request.encoder);
        const VideoFitBudget budget = video_fit_budget(request);
        QCOMPARE(budget.possible, possible);
        QCOMPARE(id_of(budget.resolution), chosen);
        QCOMPARE(budget.audio_kbps, audio);
        if (possible) {
            const double bytes = (budget.video_kbps + budget.audio_kbps) * 1000.0 / 8.0 * seconds;
            QVERIFY(bytes <= limit * FIT_TARGET_SHARE && bytes > limit * 0.9);
        } else {
            // The limit named would carry the clip.
            request.limit_bytes = budget.smallest_limit_bytes;
            QVERIFY(video_fit_budget(request).possible);
            request.limit_bytes = budget.smallest_limit_bytes * 8 / 10;
            QVERIFY(!video_fit_budget(request).possible);
        }
    }

    void another_try_scales_the_picture_bits() {
        // 10 % over with 100 KB of sound: the picture's bytes shrink by what was measured.
        const int kbps = next_video_kbps(1000, 1'100'000, 1'000'000, 100'000);
        QCOMPARE(kbps, static_cast<int>(1000.0 * (960'000 - 100'000) / 1'000'000));
    }

    // The passes as ffmpeg gets them, for every encoder.
    void fit_passes_data() {
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("stats");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        const auto rate = static_cast<int>(PassKind::Rate);
        const auto study = static_cast<int>(PassKind::Study);
        const QString stats = QStringLiteral("/t/a b/pass");
        QTest::newRow("x264 study")
            << "cpu_h264" << study << stats
            << QStringList{"-b:v 900k", "-pass 1", "-passlogfile /t/a b/pass", ":ref=1:subme=2"}
            << QStringList{"-crf"};
        QTest::newRow("x264 rate")
            << "cpu_h264" << rate << stats
            << QStringList{"-b:v 900k", "-pass 2", "-passlogfile /t/a b/pass"}
            << QStringList{"-crf", "subme=2"};
        QTest::newRow("x265 rate") << "cpu_h265" << rate << stats
                                   << QStringList{"-b:v 900k", "pass=2:stats=/t/a b/pass.log"}
                                   << QStringList{"-crf", "-pass"};
        // Without statistics the processor's encoders are capped as the hardware ones are.
        QTest::newRow("x264 rate in one pass")
            << "cpu_h264" << rate << QString()
            << QStringList{"-b:v 900k -maxrate 1350k -bufsize 2700k", "-x264-params"}
            << QStringList{"-crf", "-pass", "subme=2"};
        QTest::newRow("x265 rate in one pass")
            << "cpu_h265" << rate << QString()
            << QStringList{"-b:v 900k -maxrate 1350k -bufsize 2700k", "log=error"}
            << QStringList{"-crf", "pass="};
        QTest::newRow("NVENC rate")
            << "nvenc_h264" << rate << QString()
            << QStringList{"-rc vbr", "-b:v 900k -maxrate 1350k -bufsize 2700k"}
            << QStringList{"-cq", "-b:v 0", "-pass"};
        QTest::newRow("VideoToolbox rate") << "vtb_hevc" << rate << QString()
                                           << QStringList{"-b:v 900k -maxrate 1350k -bufsize 2700k"}
                                           << QStringList{"-q:v", "-pass"};
    }

    void fit_passes() {
        QFETCH(QString, encoder);
        QFETCH(int, kind);
        QFETCH(QString, stats);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        EncodeOptions opts;
        opts.encoder = quarnel::engine::choice_or(QString(encoder), opts.encoder);
        const QString tokens =
            encoder_tokens(opts.encoder, opts.resolution, opts.goal, rate_of(kind, stats))
                .join(QLatin1Char(' '));
        for (const QString& part : present) {
            QVERIFY2(tokens.contains(part), qPrintable(tokens));
        }
        for (const QString& part : absent) {
            QVERIFY2(!tokens.contains(part), qPrintable(tokens));
        }
    }

    // Every pass at a rate states one frame-rate mode, so that the study pass and the rate pass
    // get the same frames whatever their muxers would choose; the goal's own pass stays the
    // goal's command line.
    void passes_at_a_rate_state_their_frame_rate_mode_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("stated");
        QTest::newRow("study") << static_cast<int>(PassKind::Study) << "/o/x.mp4" << true;
        QTest::newRow("rate into MP4") << static_cast<int>(PassKind::Rate) << "/o/x.mp4" << true;
        QTest::newRow("rate into MKV") << static_cast<int>(PassKind::Rate) << "/o/x.mkv" << true;
        QTest::newRow("the goal") << static_cast<int>(PassKind::Goal) << "/o/x.mp4" << false;
    }
    void passes_at_a_rate_state_their_frame_rate_mode() {
        QFETCH(int, kind);
        QFETCH(QString, output);
        QFETCH(bool, stated);
        EncodeOptions opts;
        opts.goal = quarnel::engine::Goal::Optimal;
        opts.audio_kbps = 64;
        const QStringList args =
            video_args(plan_video(opts), QStringLiteral("/i/in.mp4"), output, "/t/p.txt",
                       fit_pass(rate_of(kind, QStringLiteral("/t/pass"))));
        const qsizetype at = args.indexOf(QStringLiteral("-fps_mode"));
        QCOMPARE(at >= 0, stated);
        if (stated) {
            QCOMPARE(args.value(at + 1), QStringLiteral("vfr"));
            QCOMPARE(args.count(QStringLiteral("-fps_mode")), 1);
        } else {
            QCOMPARE(args,
                     build_ffmpeg_args(QStringLiteral("/i/in.mp4"), output, opts, "/t/p.txt"));
        }
    }

    // A folder with ':' or '\' in its name stays one value in x265's list.
    void x265_values_are_escaped() {
        QCOMPARE(detail::x265_param_value(QStringLiteral("C:\\Temp\\it's=x")),
                 QStringLiteral("C\\:\\\\Temp\\\\it\\'s\\=x"));
    }

    // GIF settings give way in order: the width to its floor, then the rate, then colours.
    void gif_settings_give_way_in_order() {
        const GifFitSettings chosen{480, 15, 256};
        const GifSizeModel model;
        GifFitSettings s = next_gif_settings(chosen, 4e6, 1e6, chosen, model);
        QVERIFY(s.width < 480 && s.width >= 160 && s.fps == 15 && s.colors == 256);
        s = next_gif_settings({160, 15, 256}, 4e6, 1e6, chosen, model);
        QVERIFY(s.width == 160 && s.fps < 15 && s.fps >= 8 && s.colors == 256);
        s = next_gif_settings({160, 8, 256}, 4e6, 1e6, chosen, model);
        QCOMPARE(s, (GifFitSettings{160, 8, 128}));
        s = next_gif_settings({160, 8, 32}, 4e6, 1e6, chosen, model);
        QCOMPARE(s, (GifFitSettings{160, 8, 32})); // nothing left to give
        // Under the target, only the width comes back, never past the choice.
        s = next_gif_settings({300, 15, 256}, 1e5, 1e6, chosen, model);
        QCOMPARE(s, (GifFitSettings{480, 15, 256}));
    }

    // The power of the size's law through every size seen; the fallback when they span nothing.
    void gif_size_power_is_fitted_data() {
        QTest::addColumn<QList<double>>("widths");
        QTest::addColumn<QList<double>>("sizes");
        QTest::addColumn<double>("expected");
        QTest::newRow("area") << QList<double>{400, 200} << QList<double>{4e6, 1e6} << 2.0;
        // The last two alone, a noisy step, would say 0.8; all of them together say about 2.3.
        QTest::newRow("a close pair among wider ones")
            << QList<double>{480, 320, 358, 364} << QList<double>{15e6, 5.9e6, 7.4e6, 7.5e6} << 2.3;
        QTest::newRow("one width") << QList<double>{300, 300} << QList<double>{2e6, 3e6} << 1.6;
        QTest::newRow("steeper than any GIF")
            << QList<double>{200, 400} << QList<double>{1e5, 1e7} << 2.5;
    }
    void gif_size_power_is_fitted() {
        QFETCH(QList<double>, widths);
        QFETCH(QList<double>, sizes);
        QFETCH(double, expected);
        std::vector<SizeAt> seen;
        for (qsizetype i = 0; i < widths.size(); ++i) {
            seen.push_back({widths.at(i), sizes.at(i)});
        }
        QVERIFY(std::abs(fitted_power(seen, 1.6) - expected) < 0.1);
    }

    // A whole GIF made again keeps the palette of the one before only when the same frames and
    // colours are mapped, a little wider or narrower.
    void a_palette_serves_only_a_near_width_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("fps");
        QTest::addColumn<int>("colors");
        QTest::addColumn<bool>("serves");
        QTest::newRow("the same") << 400 << 15 << 256 << true;
        QTest::newRow("narrower by a tenth") << 360 << 15 << 256 << true;
        QTest::newRow("wider by 15 %") << 460 << 15 << 256 << true;
        QTest::newRow("wider by a fifth") << 480 << 15 << 256 << false;
        QTest::newRow("another rate") << 400 << 12 << 256 << false;
        QTest::newRow("fewer colours") << 400 << 15 << 128 << false;
    }
    void a_palette_serves_only_a_near_width() {
        QFETCH(int, width);
        QFETCH(int, fps);
        QFETCH(int, colors);
        QFETCH(bool, serves);
        GifOptions built;
        built.width_px = 400;
        built.fps = 15;
        built.colors = 256;
        GifOptions wanted = built;
        wanted.width_px = width;
        wanted.fps = fps;
        wanted.colors = colors;
        QCOMPARE(detail::palette_serves(built, wanted), serves);
    }

    // The samples are kept at twice the GIF's width, never wider than the clip, and even.
    void samples_are_kept_at_twice_the_width_data() {
        QTest::addColumn<int>("clip");
        QTest::addColumn<int>("expected");
        QTest::newRow("a 1080p clip") << 1920 << 960;
        QTest::newRow("a narrower clip") << 854 << 854;
        QTest::newRow("an odd width") << 855 << 854;
        QTest::newRow("a width unknown") << 0 << 960;
    }
    void samples_are_kept_at_twice_the_width() {
        QFETCH(int, clip);
        QFETCH(int, expected);
        QCOMPARE(gif_samples_width(480, clip), expected);
    }

    // A GIF of samples judges the whole GIF from its frames, each sample's lead-in (a whole frame
    // at the join) left out: four samples of 8 frames at 15 fps (0.6 s each with the lead-in,
    // which shows for 7 hundredths), each frame but the lead-ins 1000 bytes.
    void samples_judge_the_whole_without_their_joins_data() {
        QTest::addColumn<int>("every");    // the GIF of samples keeps every n-th frame
        QTest::addColumn<double>("whole"); // frames in the whole GIF
        QTest::addColumn<double>("expected");
        // head 800 + first frame 50'000 + tail 1 + 1000 a frame for the 149 others
        QTest::newRow("the samples' own rate") << 1 << 150.0 << 800.0 + 50'000 + 1 + 149'000;
        // At a lower rate the frame that shows a sample's lead-in, or the first one after it, is
        // still the join.
        QTest::newRow("every other frame") << 2 << 75.0 << 800.0 + 50'000 + 1 + 74'000;
        QTest::newRow("every third frame") << 3 << 50.0 << 800.0 + 50'000 + 1 + 49'000;
    }

    void samples_judge_the_whole_without_their_joins() {
        QFETCH(int, every);
        QFETCH(double, whole);
        QFETCH(double, expected);
        GifLayout layout;
        layout.head = 800;
        layout.tail = 1;
        constexpr int SAMPLES = 4;
        constexpr int FRAMES_EACH = 9; // the lead-in and 8
        for (int n = 0; n < SAMPLES * FRAMES_EACH; n += every) {
            const bool join = n % FRAMES_EACH < every;
            // Hundredths as FFmpeg writes them: each frame's time rounded, shown until the next.
            const int delay = static_cast<int>(std::lround((n + every) * 100.0 / 15.0)) -
                              static_cast<int>(std::lround(n * 100.0 / 15.0));
            layout.frames << GifFrameBytes{join ? 50'000 : 1000, delay};
        }
        const std::optional<double> bytes =
            whole_gif_bytes(layout, {FRAMES_EACH / 15.0, 1.0 / 15.0}, whole);
        QVERIFY(bytes);
        QCOMPARE(*bytes, expected);
        // Only joins: nothing to judge from.
        layout.frames = {GifFrameBytes{50'000, 60}};
        QVERIFY(!whole_gif_bytes(layout, {FRAMES_EACH / 15.0, 1.0 / 15.0}, whole));
    }

    // Anything but a whole GIF is not read as one.
    void only_a_whole_gif_is_read_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("a PNG") << QByteArray("\x89PNG\r\n\x1a\n", 8);
        QTest::newRow("no frame") << QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00\x3b", 14);
        QTest::newRow("cut in a frame")
            << QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00"
                          "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x05\x01",
                          26);
        QTest::newRow("a colour table longer than the file")
            << QByteArray("GIF89a\x01\x00\x01\x00\x87\x00\x00\x3b", 14);
    }

    void only_a_whole_gif_is_read() {
        QFETCH(QByteArray, data);
        QVERIFY(!read_gif_layout(data));
    }
};

QTEST_GUILESS_MAIN(TestFitPlan)
#include "test_fit_plan.moc"
