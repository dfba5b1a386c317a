#include "engine/media/frame_size.h"
#include "engine/tools/engine_error.h"
#include "engine/video/encoder_command.h"
#include "engine/video/video_command.h"

#include "support/env_guard.h"
#include "support/option_ids.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace quarnel;
using namespace quarnel::engine;
using namespace Qt::StringLiterals;

namespace {

// Space-separated tokens; none of the expected tokens contains a space.
QStringList words(const char* text) {
    // Skipping empty parts lets the literals end in a space before they are joined: "a b " gives
    // two tokens, not a third empty one that would break the list comparison.
    return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts);
}

// A resolution id as the tables read it: one they lack gets the 720 row.
Resolution resolution_of(const QString& id) {
    // This fallback is written out here, while options() falls back to whatever a default
    // EncodeOptions holds. The rows for "2160" expect the 720 result from both ways.
    return choice_or(id, Resolution::P720);
}

// Turns the ids used in the test rows into an EncodeOptions. An id that choice_or doesn't find
// leaves the field at its default, so a row can pass a made-up id such as "2160" or "av1" and test
// the fallback.
EncodeOptions options(const QString& res, const QString& goal, const QString& encoder,
                      int audio_kbps = 128) {
    EncodeOptions opts;
    opts.resolution = quarnel::engine::choice_or(QString(res), opts.resolution);
    quarnel::test_ids::take_goal(opts, QString(goal));
    opts.encoder = quarnel::engine::choice_or(QString(encoder), opts.encoder);
    opts.audio_kbps = audio_kbps;
    return opts;
}

} // namespace

// QTest::addColumn and QFETCH keep values by meta-type, so these two types must be declared before
// the class uses them as columns. The macro has to stand outside any namespace, hence the full
// names.
Q_DECLARE_METATYPE(quarnel::Os)
Q_DECLARE_METATYPE(quarnel::engine::EncodeOptions)

class TestVideoCommand : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString ffmpeg_;
    QString progress_;      // canonical path of the progress file
    QString progress_link_; // a symbolic link to it
    // Optional because the guard needs a path that is known only once initTestCase has made the
    // folder. It stays set from there until cleanupTestCase.
    std::optional<EnvGuard> override_;

    QString in_dir(const QString& name) const { return dir_.path() + u'/' + name; }

    // Everything between "-y" and "-i": the hardware decoding pair, if any.
    static QStringList before_input(const QStringList& args) {
        // The fixed head puts "-y" at index 12. With no decoding pair "-i" is at 13 and the length
        // is 13 - 12 - 1 = 0, an empty list; with "-hwaccel cuda" it is at 15 and the two tokens
        // between come back.
        const qsizetype y = args.indexOf(u"-y"_s);
        const qsizetype i = args.indexOf(u"-i"_s);
        return args.mid(y + 1, i - y - 1);
    }

private Q_SLOTS:
    // Runs once before the other slots. A failed QVERIFY here makes Qt Test skip the test
    // functions, so they can rely on the files and the override being there.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        ffmpeg_ = in_dir(u"fake ffmpeg"_s);
        QFile exe(ffmpeg_);
        // Opening for writing creates the file and closing leaves it empty. That is enough,
        // because the tests that use this path only build argument lists and don't start it.
        QVERIFY(exe.open(QIODevice::WriteOnly));
        exe.close();
        QFile progress(in_dir(u"kxprog_test.txt"_s));
        QVERIFY(progress.open(QIODevice::WriteOnly));
        progress.close();
        // The file must exist by now: canonicalFilePath returns an empty string for a missing one.
        // Taking the canonical form also matters when the temporary folder itself is reached
        // through a link, since in_dir() would then differ from what the argument list holds.
        progress_ = QFileInfo(progress.fileName()).canonicalFilePath();
        progress_link_ = in_dir(u"progress link.txt"_s);
        QVERIFY(QFile::link(progress_, progress_link_));
        // encodeName gives the bytes of the path in the form the file system uses, which is what
        // an environment variable has to carry.
        override_.emplace("QUARNEL_FFMPEG", QFile::encodeName(ffmpeg_));
    }
    // Ends the override while the temporary folder still exists. If initTestCase stopped early the
    // optional is empty and reset() does nothing.
    void cleanupTestCase() { override_.reset(); }

    // ---- whole argument lists ------------------------------------------------------------

    void full_list_data() {
        // Rows hold only the output's name, because the folder is made at run time. The paths
        // stand in the expected text as {ffmpeg}, {progress}, {input} and {output}, and
        // full_list() fills them in after the text has been split.
        QTest::addColumn<EncodeOptions>("opts");
        QTest::addColumn<QString>("output_name");
        QTest::addColumn<Os>("os");
        QTest::addColumn<QStringList>("expected");
        // The 13 tokens that the lists here start with. Anything for hardware decoding comes after
        // the "-y" at the end, since it has to stand before the "-i" it applies to.
        const char* head = "{ffmpeg} -hide_banner -nostdin -nostats -loglevel info -progress "
                           "{progress} -threads 0 -filter_threads 0 -y ";
        // The input's tags, without its file-type brands and its location.
        const QStringList tags =
            words("-map_metadata 0 -metadata major_brand= -metadata minor_version= "
                  "-metadata compatible_brands= -metadata location= -metadata location-eng= "
                  "-metadata com.apple.quicktime.location.ISO6709= "
                  "-metadata com.apple.quicktime.location.accuracy.horizontal= "
                  "-metadata com.apple.quicktime.location.name= "
                  "-metadata com.apple.quicktime.location.body= "
                  "-metadata com.apple.quicktime.location.note= "
                  "-metadata com.apple.quicktime.location.role= "
                  "-metadata com.apple.quicktime.location.date=");
        // Software HEVC into MP4: no decoding pair, a scale filter, and the hvc1 tag after the
        // x265 parameters. The -movflags value joins two flags in one token, as a second -movflags
        // option would replace the first.
        QTest::newRow("720 quality cpu_h265 mp4 (62 elements)")
            << options(u"720"_s, u"quality"_s, u"cpu_h265"_s) << "out put_QNq720p.mp4" << Os::Linux
            << words(head) +
                   words("-i {input} -vf scale=1280:-2:flags=lanczos,format=yuv420p "
                         "-c:v libx265 -preset slow -crf 26 -profile:v main "
                         "-x265-params log=error:pmode=0:row-mt=1 -tag:v hvc1") +
                   tags +
                   words("-movflags +faststart+use_metadata_tags -c:a aac -b:a 128k {output}");
        // At the original size there is no filter, so the decoding pair appears and -pix_fmt sets
        // the pixel format that the filter would otherwise set. The capital ".MOV" still gets the
        // -movflags pair.
        QTest::newRow("original vtb_hevc quality mov")
            << options(u"original"_s, u"quality"_s, u"vtb_hevc"_s, 160) << "out.MOV" << Os::MacOS
            << words(head) +
                   words("-hwaccel videotoolbox -i {input} -pix_fmt yuv420p "
                         "-c:v hevc_videotoolbox -tag:v hvc1 -allow_sw 0 -q:v 59") +
                   tags +
                   words("-movflags +faststart+use_metadata_tags -c:a aac -b:a 160k {output}");
        // Matroska output has no -movflags, so the audio options follow the tags directly. Here
        // NVENC keeps its decoding pair although the picture is scaled, unlike VideoToolbox.
        QTest::newRow("1080 optimal nvenc_h264 mkv on Windows")
            << options(u"1080"_s, u"optimal"_s, u"nvenc_h264"_s, 64) << "out.mkv" << Os::Windows
            << words(head) +
                   words("-hwaccel cuda -i {input} "
                         "-vf scale=1920:-2:flags=fast_bilinear,format=yuv420p "
                         "-c:v h264_nvenc -preset p5 -rc vbr -cq 25 -b:v 0 "
                         "-rc-lookahead 0 -bf 0 -spatial-aq 0 -temporal-aq 0") +
                   tags + words("-c:a aac -b:a 64k {output}");
        // Ids the lists lack are read as the defaults: 720p, "optimal", H.264 on the processor.
        QTest::newRow("unlisted encoder, resolution and goal, avi")
            << options(u"2160"_s, u"fast"_s, u"av1"_s, 96) << "out.avi" << Os::Linux
            << words(head) +
                   words("-i {input} "
                         "-vf scale=1280:-2:flags=fast_bilinear,format=yuv420p "
                         "-c:v libx264 -preset medium -crf 23 -profile:v high -level 4.1 "
                         "-x264-params sliced_threads=1:threads=0:ref=3") +
                   tags + words("-c:a aac -b:a 96k {output}");
    }
    // Compares the list as a whole, so a missing, extra or misplaced token fails even where the
    // narrower tests below would not notice it.
    void full_list() {
        QFETCH(EncodeOptions, opts);
        QFETCH(QString, output_name);
        QFETCH(Os, os);
        QFETCH(QStringList, expected);
        // Paths with spaces go in unchanged, as single arguments.
        const QString input = in_dir(u"in put.MOV"_s);
        const QString output = in_dir(output_name);
        // Replacing inside the finished tokens, not in the text before words() splits it, keeps a
        // path such as "in put.MOV" as one element. QFETCH made a local copy, so the stored row
        // keeps its placeholders.
        expected.replaceInStrings(u"{ffmpeg}"_s, ffmpeg_)
            .replaceInStrings(u"{progress}"_s, progress_)
            .replaceInStrings(u"{input}"_s, input)
            .replaceInStrings(u"{output}"_s, output);
        // The progress file is given through its link, while the expected list has the canonical
        // path, so each row also checks that the link is resolved.
        const QStringList args = build_ffmpeg_args(input, output, opts, progress_link_, os);
        QCOMPARE(args, expected);
    }

    // 36 for the conversion, 26 for the tags it keeps and leaves out.
    void the_example_has_62_elements() {
        // The system is left to the default argument. That can't change the count, as the rows for
        // processor encoders expect no decoding pair on any of the systems they name.
        const QStringList args = build_ffmpeg_args(
            u"a.mp4"_s, u"b.mp4"_s, options(u"720"_s, u"quality"_s, u"cpu_h265"_s), progress_);
        // The 36 are 13 for the head, 4 for input and filter, 12 for the encoder, 2 for -movflags
        // and 5 for audio and output. The 26 are the -map_metadata pair and 12 -metadata pairs.
        QCOMPARE(args.size(), 62);
    }

    // Callers may name the progress file in any form, but the argument has to be the canonical
    // path.
    void progress_path_is_canonical() {
        const EncodeOptions opts = options(u"720"_s, u"optimal"_s, u"cpu_h264"_s);
        // Through a link, and through a path with a "." and ".." in it.
        const QString dotted = dir_.path() + u"/./sub/../kxprog_test.txt"_s;
        // The folder must really exist for "sub/.." to be resolved on disk. mkdir returns false
        // for a folder that is already there, so no other slot may create "sub" in the shared
        // folder.
        QVERIFY(QDir(dir_.path()).mkdir(u"sub"_s));
        for (const QString& given : {progress_link_, dotted}) {
            const QStringList args = build_ffmpeg_args(u"in.mp4"_s, u"out.mp4"_s, opts, given);
            // If "-progress" were missing, indexOf would give -1 and the index would be 0, the
            // ffmpeg path, so the comparison would fail instead of reading out of range.
            QCOMPARE(args.at(args.indexOf(u"-progress"_s) + 1), progress_);
        }
    }

    // Unlike the progress path, the input and output go in as given. Neither file exists here, so
    // building the list must not depend on finding them.
    void relative_paths_stay_relative() {
        const QStringList args =
            build_ffmpeg_args(u"clip.mp4"_s, u"sub/clip_QNo720p.mp4"_s,
                              options(u"720"_s, u"optimal"_s, u"cpu_h264"_s), progress_);
        QCOMPARE(args.at(args.indexOf(u"-i"_s) + 1), u"clip.mp4"_s);
        QCOMPARE(args.last(), u"sub/clip_QNo720p.mp4"_s);
    }

    // A failed lookup must leave build_ffmpeg_args as FfmpegNotFoundError. The macro fails both
    // when nothing is thrown and when the exception is of another type.
    void missing_ffmpeg_passes_the_failure_on() {
        const EnvGuard gone("QUARNEL_FFMPEG", QFile::encodeName(in_dir(u"no such ffmpeg"_s)));
        QVERIFY_THROWS_EXCEPTION(
            FfmpegNotFoundError,
            build_ffmpeg_args(u"in.mp4"_s, u"out.mp4"_s, EncodeOptions(), progress_));
    }

    // ---- hardware decoding ---------------------------------------------------------------

    void hwaccel_data() {
        // An empty expected list means that nothing stands between "-y" and "-i". For VideoToolbox
        // the resolution decides and the system does not; for NVENC the system picks the value and
        // the resolution plays no part.
        QTest::addColumn<QString>("res");
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<Os>("os");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("vtb original") << "original"
                                      << "vtb_hevc" << Os::MacOS << words("-hwaccel videotoolbox");
        QTest::newRow("vtb original on Linux too")
            << "original"
            << "vtb_h264" << Os::Linux << words("-hwaccel videotoolbox");
        // Scaling to 720p needs a filter, and with a filter the VideoToolbox decoding pair is left
        // out.
        QTest::newRow("vtb with a filter") << "720"
                                           << "vtb_h264" << Os::MacOS << QStringList();
        // "2160" is read as the default 720p, so the picture is scaled and the pair is dropped,
        // just as for a listed size.
        QTest::newRow("vtb with an unlisted resolution (filtered)")
            << "2160"
            << "vtb_hevc" << Os::MacOS << QStringList();
        QTest::newRow("nvenc Windows filtered")
            << "720"
            << "nvenc_h264" << Os::Windows << words("-hwaccel cuda");
        QTest::newRow("nvenc Windows original")
            << "original"
            << "nvenc_hevc" << Os::Windows << words("-hwaccel cuda");
        // The pair does not disappear on a system other than Windows; its value becomes "auto".
        QTest::newRow("nvenc macOS") << "original"
                                     << "nvenc_h264" << Os::MacOS << words("-hwaccel auto");
        QTest::newRow("nvenc Linux filtered")
            << "1080"
            << "nvenc_hevc" << Os::Linux << words("-hwaccel auto");
        QTest::newRow("cpu_h264 original") << "original"
                                           << "cpu_h264" << Os::MacOS << QStringList();
        QTest::newRow("cpu_h265 Windows") << "720"
                                          << "cpu_h265" << Os::Windows << QStringList();
        QTest::newRow("unlisted encoder") << "original"
                                          << "av1" << Os::Windows << QStringList();
        // "VTB_hevc" matches no id and so becomes H.264 on the processor, which has no pair even
        // at the original size, where "vtb_hevc" would have one.
        QTest::newRow("prefix is case-sensitive") << "original"
                                                  << "VTB_hevc" << Os::MacOS << QStringList();
    }
    void hwaccel() {
        QFETCH(QString, res);
        QFETCH(QString, encoder);
        QFETCH(Os, os);
        QFETCH(QStringList, expected);
        // The system is passed in explicitly, so the rows give the same result on whichever
        // machine runs them.
        const QStringList args = build_ffmpeg_args(
            u"in.mp4"_s, u"out.mp4"_s, options(res, u"optimal"_s, encoder), progress_, os);
        QCOMPARE(before_input(args), expected);
    }

    // Checks the value alone, for all three systems, without the rest of the command line.
    void nvenc_hwaccel_per_os() {
        QCOMPARE(detail::nvenc_hwaccel(Os::Windows), u"cuda"_s);
        QCOMPARE(detail::nvenc_hwaccel(Os::MacOS), u"auto"_s);
        QCOMPARE(detail::nvenc_hwaccel(Os::Linux), u"auto"_s);
    }

    void encoder_families_data() {
        // Two flags describe three outcomes: both false stands for an encoder that is neither
        // VideoToolbox nor NVENC. No row sets both, since one encoder has one family.
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<bool>("vtb");
        QTest::addColumn<bool>("nvenc");
        QTest::newRow("vtb_h264") << "vtb_h264" << true << false;
        // The family is the encoder's, not its id's prefix: an id the list lacks reads as
        // H.264 on the processor.
        QTest::newRow("vtb_anything") << "vtb_x" << false << false;
        QTest::newRow("nvenc_hevc") << "nvenc_hevc" << false << true;
        QTest::newRow("nvenc no underscore") << "nvenc" << false << false;
        QTest::newRow("vtb no underscore") << "vtbhevc" << false << false;
        // Ids are compared with their case, so this one falls back to the processor encoder
        // instead of matching "nvenc_h264".
        QTest::newRow("capitals") << "NVENC_h264" << false << false;
        QTest::newRow("cpu") << "cpu_h264" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void encoder_families() {
        QFETCH(QString, encoder);
        QFETCH(bool, vtb);
        QFETCH(bool, nvenc);
        // The id becomes an Encoder value first and the family is taken from that value. With
        // CpuH264 as the fallback, an unknown or empty id gives false for both comparisons.
        const EncoderFamily family = family_of(choice_or(encoder, Encoder::CpuH264));
        QCOMPARE(family == EncoderFamily::VideoToolbox, vtb);
        QCOMPARE(family == EncoderFamily::Nvenc, nvenc);
    }

    // ---- filter ---------------------------------------------------------------------------

    void video_filter_data() {
        // The resolution sets the width and the goal sets the scaling method: lanczos for
        // "quality", fast_bilinear for the rest. The -2 tells ffmpeg to work out the height from
        // the input's proportions and make it divisible by 2, which yuv420p needs.
        QTest::addColumn<QString>("res");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<QString>("expected"); // empty: no filter
        QTest::newRow("1080 quality") << "1080"
                                      << "quality"
                                      << "scale=1920:-2:flags=lanczos,format=yuv420p";
        QTest::newRow("720 optimal") << "720"
                                     << "optimal"
                                     << "scale=1280:-2:flags=fast_bilinear,format=yuv420p";
        QTest::newRow("480 quality") << "480"
                                     << "quality"
                                     << "scale=854:-2:flags=lanczos,format=yuv420p";
        QTest::newRow("360 optimal") << "360"
                                     << "optimal"
                                     << "scale=640:-2:flags=fast_bilinear,format=yuv420p";
        QTest::newRow("unlisted resolution") << "2160"
                                             << "quality"
                                             << "scale=1280:-2:flags=lanczos,format=yuv420p";
        QTest::newRow("unlisted goal") << "1080"
                                       << "fast"
                                       << "scale=1920:-2:flags=fast_bilinear,format=yuv420p";
        // "Quality" with a capital is not the id "quality", so it falls back to Optimal and gets
        // fast_bilinear.
        QTest::newRow("goal is exact") << "480"
                                       << "Quality"
                                       << "scale=854:-2:flags=fast_bilinear,format=yuv420p";
        // An empty expected string stands for no filter at all, not for a filter with empty text.
        QTest::newRow("original") << "original"
                                  << "quality"
                                  << "";
    }
    void video_filter() {
        QFETCH(QString, res);
        QFETCH(QString, goal);
        QFETCH(QString, expected);
        const std::optional<QString> filter =
            detail::video_filter(resolution_of(res), choice_or(goal, Goal::Optimal));
        // Checks first whether there should be a filter. In the "original" row both sides are
        // false and the text must not be read, hence the test before the dereference.
        QCOMPARE(filter.has_value(), !expected.isEmpty());
        if (filter) {
            QCOMPARE(*filter, expected);
        }
    }

    // The frame the program promises before Export is the one ffmpeg's scale filter makes.
    void output_frame_matches_ffmpeg_data() {
        // Width and height describe the input, and the last two columns the frame that both the
        // program and ffmpeg must arrive at.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("res");
        QTest::addColumn<bool>("never_enlarge");
        QTest::addColumn<int>("out_width");
        QTest::addColumn<int>("out_height");
        // The width becomes 1280 and the height 528 * 1280 / 720 = 938.67. The nearest even number
        // is 938, so plain rounding to 939 would not match.
        QTest::newRow("4:3 grows at 720p") << 720 << 528 << "720" << false << 1280 << 938;
        QTest::newRow("16:9 at 1080p") << 1920 << 1080 << "1080" << false << 1920 << 1080;
        // Without the bound the resolution sets the width even for a portrait picture: 1920 * 854
        // / 1080 = 1518.2, which gives 1518.
        QTest::newRow("portrait at 480p") << 1080 << 1920 << "480" << false << 854 << 1518;
        // 202 * 640 / 334 = 387.07, which goes up to 388 because that even number is nearer than
        // 386. Cutting down to an even number would give 386 and fail.
        QTest::newRow("uneven proportion at 360p") << 334 << 202 << "360" << false << 640 << 388;
        QTest::newRow("rounds down at 720p") << 1000 << 750 << "720" << false << 1280 << 960;
        QTest::newRow("original") << 334 << 202 << "original" << false << 334 << 202;
        // Never enlarge: the resolution's width bounds the longer side.
        QTest::newRow("bounded: 4:3 keeps its size") << 720 << 528 << "720" << true << 720 << 528;
        // The longer side, 640, is already within the 854 of this resolution, so the frame stays
        // as it is instead of growing.
        QTest::newRow("bounded: 4:3 at 480p") << 640 << 480 << "480" << true << 640 << 480;
        QTest::newRow("bounded: portrait phone at 720p")
            << 1080 << 1920 << "720" << true << 720 << 1280;
        // The bound of 854 falls on the height here, and the width follows: 1080 * 854 / 1920 =
        // 480.4, so 480.
        QTest::newRow("bounded: portrait at 480p") << 1080 << 1920 << "480" << true << 480 << 854;
        QTest::newRow("bounded: wide shrinks") << 1920 << 1080 << "720" << true << 1280 << 720;
        // The frame fits within 1280 and is not scaled down, yet the width still drops from 335 to
        // 334, because yuv420p needs even sides. It goes down, not up, so the picture does not
        // grow.
        QTest::newRow("bounded: odd width goes even") << 335 << 202 << "720" << true << 334 << 202;
        QTest::newRow("bounded: odd portrait height goes even")
            << 202 << 335 << "1080" << true << 202 << 334;
        // With equal sides the bound applies to both: 1000 becomes 854 each way.
        QTest::newRow("bounded: square") << 1000 << 1000 << "480" << true << 854 << 854;
        QTest::newRow("bounded: original") << 334 << 202 << "original" << true << 334 << 202;
    }
    // Checks the same row twice: first what video_output_frame promises, then what ffmpeg does
    // with the filter text. For "original" without a filter the text becomes "null", ffmpeg's
    // pass-through filter, so that -vf still has a value.
    void output_frame_matches_ffmpeg() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, res);
        QFETCH(bool, never_enlarge);
        QFETCH(int, out_width);
        QFETCH(int, out_height);
        // The width, height and flag go to this function and to the filter separately, so a change
        // to the rounding or the bound in one of them must be made in the other as well.
        const FrameSize promised =
            video_output_frame({width, height}, resolution_of(res), never_enlarge);
        QCOMPARE(promised, (FrameSize{out_width, out_height}));

        // The whole filter as the encode gets it (its pixel format too: an odd frame fails
        // there, not in the scaler).
        const QString filter =
            detail::video_filter(resolution_of(res), Goal::Optimal, never_enlarge).value_or("null");
        // A new folder for each row means the output file does not exist yet. The command has no
        // -y, so an existing file would stop ffmpeg from writing.
        QTemporaryDir dir;
        const QString out = dir.filePath("frame.nut");
        // Started by its plain name and so found through PATH; the QUARNEL_FFMPEG override does
        // not apply here. The lavfi colour source makes the input, so no sample video is needed,
        // and a single raw frame is enough to read the size from.
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", {"-v", "error", "-f", "lavfi", "-i",
                                QString("color=size=%1x%2:duration=0.1").arg(width).arg(height),
                                "-vf", filter, "-frames:v", "1", "-c:v", "rawvideo", out});
        // waitForFinished returns false when the program could not be started or has run for 30
        // seconds, so a machine without ffmpeg fails here. The exit code is read only after a
        // finished run, and a filter that ffmpeg rejects shows up in it.
        QVERIFY(ffmpeg.waitForFinished(30000) && ffmpeg.exitCode() == 0);
        QProcess size;
        size.start("ffprobe",
                   {"-v", "error", "-show_entries", "stream=width,height", "-of", "csv=p=0", out});
        QVERIFY(size.waitForFinished(30000));
        // ffprobe prints a line such as "1280,938" with a line break after it, which trimmed()
        // removes before the comparison.
        QCOMPARE(QString::fromUtf8(size.readAllStandardOutput()).trimmed(),
                 QString("%1,%2").arg(out_width).arg(out_height));
    }

    // Both rows expect a pair of tokens. encode_params() counts on that when it looks for the
    // encoder tokens at a fixed distance from "-i".
    void filter_or_pixel_format_after_input_data() {
        QTest::addColumn<QString>("res");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("filtered") << "480"
                                  << words("-vf scale=854:-2:flags=fast_bilinear,format=yuv420p");
        QTest::newRow("original") << "original" << words("-pix_fmt yuv420p");
    }
    void filter_or_pixel_format_after_input() {
        QFETCH(QString, res);
        QFETCH(QStringList, expected);
        const QStringList args = build_ffmpeg_args(
            u"in.mp4"_s, u"out.mp4"_s, options(res, u"optimal"_s, u"cpu_h264"_s), progress_);
        // Adding 2 steps over "-i" and the input path to the first token after them.
        const qsizetype at = args.indexOf(u"-i"_s) + 2;
        QCOMPARE(args.mid(at, 2), expected);
        // Together the two checks demand exactly one of the options: -vf for a scaled picture,
        // -pix_fmt for the original size.
        QCOMPARE(args.contains(u"-vf"_s), res != u"original"_s);
        QCOMPARE(args.contains(u"-pix_fmt"_s), res == u"original"_s);
    }

    // ---- encoder tokens -------------------------------------------------------------------

    void encode_params_data() {
        // The quality number depends on resolution, goal and encoder together: libx264 has 22 for
        // 1080 with "quality" and 25 for 360 with "optimal". Token order and spelling count too,
        // as the lists are compared element by element.
        QTest::addColumn<QString>("res");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("cpu_h264 quality") << "1080"
                                          << "quality"
                                          << "cpu_h264"
                                          << words("-c:v libx264 -preset slow -crf 22 "
                                                   "-profile:v high -level 4.1 -x264-params "
                                                   "sliced_threads=1:threads=0:ref=4");
        QTest::newRow("cpu_h264 optimal") << "360"
                                          << "optimal"
                                          << "cpu_h264"
                                          << words("-c:v libx264 -preset medium -crf 25 "
                                                   "-profile:v high -level 4.1 -x264-params "
                                                   "sliced_threads=1:threads=0:ref=3");
        QTest::newRow("cpu_h265 optimal") << "480"
                                          << "optimal"
                                          << "cpu_h265"
                                          << words("-c:v libx265 -preset medium -crf 29 "
                                                   "-profile:v main -x265-params "
                                                   "log=error:pmode=0:row-mt=1 -tag:v hvc1");
        // The H.264 form carries a profile and no tag; the HEVC form in the next row has the hvc1
        // tag in that place.
        QTest::newRow("vtb_h264") << "480"
                                  << "quality"
                                  << "vtb_h264"
                                  << words("-c:v h264_videotoolbox -profile:v high -allow_sw 0 "
                                           "-q:v 58");
        QTest::newRow("vtb_hevc: tag right after the codec")
            << "1080"
            << "optimal"
            << "vtb_hevc" << words("-c:v hevc_videotoolbox -tag:v hvc1 -allow_sw 0 -q:v 48");
        QTest::newRow("nvenc_h264 optimal: hyphens, no strength")
            << "720"
            << "optimal"
            << "nvenc_h264"
            << words("-c:v h264_nvenc -preset p5 -rc vbr -cq 24 -b:v 0 -rc-lookahead 0 -bf 0 "
                     "-spatial-aq 0 -temporal-aq 0");
        // With "quality", lookahead, B-frames and both adaptive quantisation switches are on, and
        // only then does -aq-strength follow at the end. The "optimal" row above sets them to 0
        // and leaves the strength out.
        QTest::newRow("nvenc_h264 quality: hyphens, strength")
            << "480"
            << "quality"
            << "nvenc_h264"
            << words("-c:v h264_nvenc -preset p6 -rc vbr -cq 21 -b:v 0 -rc-lookahead 20 -bf 3 "
                     "-spatial-aq 1 -temporal-aq 1 -aq-strength 8");
        // The HEVC encoder's switches are spelled with underscores and the H.264 ones with
        // hyphens, so the two token lists can't be merged without regard to the spelling.
        QTest::newRow("nvenc_hevc quality: underscores, tag before strength")
            << "1080"
            << "quality"
            << "nvenc_hevc"
            << words("-c:v hevc_nvenc -preset p6 -rc vbr -cq 25 -b:v 0 -rc-lookahead 20 -bf 3 "
                     "-spatial_aq 1 -temporal_aq 1 -tag:v hvc1 -aq-strength 8");
        QTest::newRow("nvenc_hevc optimal") << "original"
                                            << "optimal"
                                            << "nvenc_hevc"
                                            << words("-c:v hevc_nvenc -preset p4 -rc vbr -cq 26 "
                                                     "-b:v 0 -rc-lookahead 0 -bf 0 -spatial_aq 0 "
                                                     "-temporal_aq 0 -tag:v hvc1");
        // Expects the same tokens as the "optimal" row for 720 and nvenc_h264, which shows that
        // "fast" falls back to that goal.
        QTest::newRow("unlisted goal behaves as optimal")
            << "720"
            << "fast"
            << "nvenc_h264"
            << words("-c:v h264_nvenc -preset p5 -rc vbr -cq 24 -b:v 0 -rc-lookahead 0 -bf 0 "
                     "-spatial-aq 0 -temporal-aq 0");
        QTest::newRow("unlisted goal, ref=3") << "720"
                                              << "fast"
                                              << "cpu_h264"
                                              << words("-c:v libx264 -preset medium -crf 23 "
                                                       "-profile:v high -level 4.1 -x264-params "
                                                       "sliced_threads=1:threads=0:ref=3");
        QTest::newRow("unlisted resolution gets the 720 row") << "2160"
                                                              << "quality"
                                                              << "vtb_hevc"
                                                              << words("-c:v hevc_videotoolbox "
                                                                       "-tag:v hvc1 -allow_sw 0 "
                                                                       "-q:v 58");
        // An id the list lacks is read as the first encoder, H.264 on the processor, whole.
        QTest::newRow("unlisted encoder reads as H.264")
            << "1080"
            << "quality"
            << "av1"
            << words("-c:v libx264 -preset slow -crf 22 -profile:v high -level 4.1 -x264-params "
                     "sliced_threads=1:threads=0:ref=4");
        // The capital in "Cpu_h265" makes it an unknown id, so the result is libx264 with its own
        // parameters, with nothing of HEVC left in, not even the hvc1 tag.
        QTest::newRow("encoder ids are exact") << "original"
                                               << "optimal"
                                               << "Cpu_h265"
                                               << words("-c:v libx264 -preset medium -crf 23 "
                                                        "-profile:v high -level 4.1 -x264-params "
                                                        "sliced_threads=1:threads=0:ref=3");
    }
    void encode_params() {
        QFETCH(QString, res);
        QFETCH(QString, goal);
        QFETCH(QString, encoder);
        QFETCH(QStringList, expected);
        const EncodeOptions opts = options(res, goal, encoder);
        // Checks the token list on its own first, so a wrong token is told apart from a right list
        // put in the wrong place.
        QCOMPARE(encoder_tokens(opts.encoder, opts.resolution, opts.goal), expected);
        // The list goes into the command line as a whole, right after the filter part.
        const QStringList args = build_ffmpeg_args(u"in.mkv"_s, u"out.mkv"_s, opts, progress_);
        // Adding 4 steps over "-i", the input path and the two tokens of -vf or -pix_fmt. Were
        // that part to change its length, this offset would have to change with it.
        const qsizetype at = args.indexOf(u"-i"_s) + 4;
        QCOMPARE(args.mid(at, expected.size()), expected);
    }

    // ---- container and audio ------------------------------------------------------------

    void muxer_args_data() {
        // Only the last extension of the file name counts, in any case of letters. An empty list
        // means that the container gets no -movflags.
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("expected");
        // The helper gives +faststart alone; the "+use_metadata_tags" seen in the whole lists is
        // not part of its result.
        const QStringList faststart = words("-movflags +faststart");
        QTest::newRow(".mp4") << "/x/out.mp4" << faststart;
        QTest::newRow(".m4v") << "out.m4v" << faststart;
        QTest::newRow(".MOV in capitals") << "/x/Trip_QNq1080p.MOV" << faststart;
        QTest::newRow(".Mp4 mixed") << "a.b.Mp4" << faststart;
        QTest::newRow(".mkv") << "out.mkv" << QStringList();
        QTest::newRow(".avi") << "out.avi" << QStringList();
        QTest::newRow("no extension") << "out" << QStringList();
        // The dot that starts a hidden name does not begin an extension, so this file counts as
        // having none.
        QTest::newRow("hidden name .mp4") << "/x/.mp4" << QStringList();
        QTest::newRow("trailing dot") << "out.mp4." << QStringList();
        QTest::newRow("folder extension ignored") << "/x/dir.mp4/out" << QStringList();
        QTest::newRow("only the last extension") << "out.mp4.mkv" << QStringList();
    }
    void muxer_args() {
        QFETCH(QString, output);
        QFETCH(QStringList, expected);
        // The full name is needed: inside this slot a plain muxer_args would find the slot itself,
        // not the engine's function.
        QCOMPARE(quarnel::engine::muxer_args(output), expected);
    }

    void audio_bitrate_data() {
        QTest::addColumn<int>("kbps");
        // The number is expected back with "k" after it and without a limit or rounding, so 1000
        // stays "1000k".
        QTest::addColumn<QString>("expected");
        QTest::newRow("160") << 160 << "160k";
        QTest::newRow("64") << 64 << "64k";
        QTest::newRow("unusual values pass unchanged") << 1000 << "1000k";
    }
    void audio_bitrate() {
        QFETCH(int, kbps);
        QFETCH(QString, expected);
        const QStringList args =
            build_ffmpeg_args(u"in.mp4"_s, u"out.mkv"_s,
                              options(u"720"_s, u"optimal"_s, u"cpu_h264"_s, kbps), progress_);
        // The list ends with four audio tokens and the output path. Starting 5 from the end and
        // taking 4 leaves the path out.
        QCOMPARE(args.mid(args.size() - 5, 4),
                 (QStringList{u"-c:a"_s, u"aac"_s, u"-b:a"_s, expected}));
    }

    void hevc_into_m4v_goes_through_the_mp4_muxer_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QStringList>("expected");
        // ffmpeg picks the container from the output's name unless -f says otherwise. HEVC into
        // .m4v therefore needs "-f mp4", while H.264 into .m4v and HEVC into .mp4 or .mkv are left
        // to the name.
        const QStringList mp4 = words("-f mp4");
        QTest::newRow("libx265 into .m4v") << "/x/clip_QNo720p.m4v"
                                           << "cpu_h265" << mp4;
        QTest::newRow("NVENC HEVC into .M4V") << "clip.M4V"
                                              << "nvenc_hevc" << mp4;
        QTest::newRow("VideoToolbox HEVC into .m4v") << "clip.m4v"
                                                     << "vtb_hevc" << mp4;
        QTest::newRow("H.264 keeps the m4v muxer") << "clip.m4v"
                                                   << "cpu_h264" << QStringList();
        QTest::newRow("NVENC H.264 too") << "clip.m4v"
                                         << "nvenc_h264" << QStringList();
        QTest::newRow("HEVC into .mp4: chosen by the name") << "clip.mp4"
                                                            << "cpu_h265" << QStringList();
        QTest::newRow("HEVC into .mkv") << "clip.mkv"
                                        << "cpu_h265" << QStringList();
    }
    void hevc_into_m4v_goes_through_the_mp4_muxer() {
        QFETCH(QString, output);
        QFETCH(QString, encoder);
        QFETCH(QStringList, expected);
        // Tests the helper alone; the lines after it check that its tokens reach the command line.
        QCOMPARE(detail::container_override(output, choice_or(encoder, Encoder::CpuH264)),
                 expected);
        const QStringList args = build_ffmpeg_args(
            u"in.m4v"_s, output, options(u"720"_s, u"optimal"_s, encoder), progress_);
        // Right before the audio options; the name keeps its extension.
        const qsizetype audio = args.indexOf(u"-c:a"_s);
        // For rows that expect nothing this compares two empty lists and proves little. The count
        // after it covers them: the pair has 2 tokens, so 2 / 2 = 1 "-f" is expected, and 0 when
        // the list is empty.
        QCOMPARE(args.mid(audio - expected.size(), expected.size()), expected);
        QCOMPARE(args.count(u"-f"_s), expected.size() / 2);
        QCOMPARE(args.last(), output);
    }

    void a_name_that_starts_with_a_dash_is_never_an_option_data() {
        // ffmpeg reads an argument that starts with a dash as an option. Putting "./" in front
        // names the same file without that dash; paths that start with another character must stay
        // unchanged.
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("argument");
        QTest::newRow("relative, leading dash") << "-clip.mp4"
                                                << "./-clip.mp4";
        QTest::newRow("relative, folder with a dash") << "-v/clip.mp4"
                                                      << "./-v/clip.mp4";
        QTest::newRow("absolute") << "/v/-clip.mp4"
                                  << "/v/-clip.mp4";
        QTest::newRow("dash inside") << "my -clip.mp4"
                                     << "my -clip.mp4";
    }
    void a_name_that_starts_with_a_dash_is_never_an_option() {
        QFETCH(QString, given);
        QFETCH(QString, argument);
        const EncodeOptions opts = options(u"720"_s, u"optimal"_s, u"cpu_h264"_s);
        // The same name is tried as input and then as output, because each place has to be
        // protected by itself.
        const QStringList as_input = build_ffmpeg_args(given, u"out.mp4"_s, opts, progress_);
        QCOMPARE(as_input.at(as_input.indexOf(u"-i"_s) + 1), argument);
        const QStringList as_output = build_ffmpeg_args(u"in.mp4"_s, given, opts, progress_);
        QCOMPARE(as_output.last(), argument);
    }
};

// Makes a main() with a QCoreApplication, so the test runs without a display. The .moc file is
// included after the class because Q_OBJECT is used in a .cpp file and the generated code needs
// the full class.
QTEST_GUILESS_MAIN(TestVideoCommand)
#include "test_video_command.moc"
