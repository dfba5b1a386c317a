/*
 * Tests the trial encode that tells whether an encoder can be used on this computer. Most cases
 * put a small script in FFmpeg's place through an environment variable, run check_encoder, and
 * compare the verdict and its one-line reason. Others look at the arguments without running
 * anything, or run the FFmpeg that is installed. The override has to be set before check_encoder
 * is called and to stay set until it returns, so each test keeps its guard in a local variable.
 */
#include "engine/video/encoder_check.h"
#include "engine/video/encoder_command.h"
#include "engine/video/video_command.h"

#include "support/env_guard.h"
#include "support/fake_tools.h"
#include "support/process_watch.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

// An encoder tried once before anyone picks it: what FFmpeg's answer means, in one line for the
// user; a check that hangs is cut off; the real ffmpeg here, which lists NVENC but has no GPU.

using namespace quarnel::engine;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(quarnel::engine::EncoderVerdict)

class TestEncoderCheck : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

private Q_SLOTS:
    void hardware_encoders_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("hardware");
        QTest::newRow("x264") << u"cpu_h264"_s << false;
        QTest::newRow("x265") << u"cpu_h265"_s << false;
        QTest::newRow("NVENC H.264") << u"nvenc_h264"_s << true;
        QTest::newRow("NVENC HEVC") << u"nvenc_hevc"_s << true;
        QTest::newRow("VideoToolbox H.264") << u"vtb_h264"_s << true;
        QTest::newRow("VideoToolbox HEVC") << u"vtb_hevc"_s << true;
    }
    void hardware_encoders() {
        QFETCH(QString, id);
        QFETCH(bool, hardware);
        // A hardware id that choice_or did not know would turn into CpuH264 and fail its row, so
        // the fallback cannot hide a misspelt one.
        QCOMPARE(is_hardware(choice_or(id, Encoder::CpuH264)), hardware);
    }

    // The check gives the encoder what a job gives it, and writes nothing.
    void the_check_encodes_as_a_job_does_to_nowhere() {
        EncodeOptions opts;
        opts.encoder = quarnel::engine::Encoder::NvencHevc;
        const QStringList args = encoder_check_args(opts.encoder);
        // Resolution and goal are left at their defaults, so the check has to use the same
        // defaults for its tokens to match.
        const QStringList tokens = encoder_tokens(opts.encoder, opts.resolution, opts.goal);
        // The lists are joined before the search, so the tokens must appear side by side and in
        // the same order, not merely somewhere in the command.
        QVERIFY2(args.join(u' ').contains(tokens.join(u' ')), qPrintable(args.join(u' ')));
        // FFmpeg's null muxer takes the encoded frames and drops them, so no file is written.
        QCOMPARE(args.mid(args.size() - 3), (QStringList{u"-f"_s, u"null"_s, u"-"_s}));
        // indexOf finds the first -f, which belongs to the input: the picture comes from a lavfi
        // source and needs no clip on disk. If the output's -f were the only one, this would find
        // "null" and fail.
        QCOMPARE(args.at(args.indexOf(u"-f"_s) + 1), u"lavfi"_s);
    }

    // FFmpeg's answers, from a stand-in that says what the real one says in each case.
    void what_ffmpeg_says_data() {
        QTest::addColumn<QString>("says");
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<EncoderVerdict>("verdict");
        QTest::addColumn<QString>("reason");
        QTest::newRow("works") << u""_s << 0 << EncoderVerdict::Works
                               << u"it works on this computer"_s;
        QTest::newRow("no GPU") << u"[h264_nvenc @ 0x1] Cannot load libcuda.so.1"_s << 1
                                << EncoderVerdict::NoDevice << u"no NVIDIA GPU or driver found"_s;
        QTest::newRow("no NVENC device")
            << u"[hevc_nvenc @ 0x1] No capable devices found"_s << 1 << EncoderVerdict::NoDevice
            << u"no NVIDIA GPU or driver found"_s;
        QTest::newRow("old driver")
            << u"[h264_nvenc @ 0x1] The minimum required Nvidia driver for nvenc is 520.56.06"_s
            << 1 << EncoderVerdict::OldDriver
            << u"the GPU driver is older than this FFmpeg needs"_s;
        QTest::newRow("not in this FFmpeg")
            << u"Unknown encoder 'h264_videotoolbox'"_s << 1 << EncoderVerdict::NotBuiltIn
            << u"the installed FFmpeg was built without this encoder"_s;
        QTest::newRow("no session")
            << u"[h264_videotoolbox @ 0x1] Error: cannot create compression session: -12903"_s << 1
            << EncoderVerdict::NoSession << u"the system would not open an encoding session"_s;
        // Of the three lines, the reason quotes the second: neither the notice before it nor the
        // general "Conversion failed!" at the end would tell the user what went wrong.
        QTest::newRow("something else")
            << u"[h264_nvenc @ 0x1] some notice\n[h264_nvenc @ 0x1] InitializeEncoder failed: "
               u"invalid param (8)\nConversion failed!"_s
            << 1 << EncoderVerdict::Failed
            << u"a test encode failed: [h264_nvenc @ 0x1] InitializeEncoder failed: invalid "
               u"param (8)"_s;
        // A shell reports a child ended by signal 11 as 128 + 11 = 139. Nothing was printed, so
        // the reason ends without a quoted line.
        QTest::newRow("killed") << u""_s << 139 << EncoderVerdict::Failed
                                << u"a test encode failed"_s;
    }
    void what_ffmpeg_says() {
        QFETCH(QString, says);
        QFETCH(int, exit_code);
        QFETCH(EncoderVerdict, verdict);
        QFETCH(QString, reason);
        // The answer goes through a file because some of these texts contain single quotes, which
        // would break the script if they were pasted into it. Opening the file for writing empties
        // it, so nothing is left from the row before.
        QFile said(dir_.filePath(u"said.txt"_s));
        QVERIFY(said.open(QIODevice::WriteOnly));
        said.write(says.toUtf8());
        said.close();
        const QString ffmpeg = fake_tools::write_script(
            dir_.filePath(u"ffmpeg"_s),
            u"cat '%1' >&2\nexit %2\n"_s.arg(said.fileName()).arg(exit_code));
        const EnvGuard tool("QUARNEL_FFMPEG", ffmpeg.toUtf8());
        // The same encoder is checked in each row, even where the message names another, so rows
        // differ in the printed text and the exit code alone.
        const EncoderCheck check = check_encoder(Encoder::NvencH264);
        QCOMPARE(check.verdict, verdict);
        QCOMPARE(encoder_check_reason(check, u"en"_s), reason);
        // The Korean wording is not pinned down; the reason just must not be empty.
        QVERIFY(!encoder_check_reason(check, u"ko"_s).isEmpty());
    }

    // An encoder that never answers holds nothing up past its time, and leaves no child.
    void a_check_that_hangs_is_cut_off() {
        // exec makes sleep take the shell's place, so there is a single process to end. Without
        // it, sleep would be a child of the shell and could outlive it.
        const QString ffmpeg =
            fake_tools::write_script(dir_.filePath(u"ffmpeg_hangs"_s), u"exec sleep 30\n"_s);
        const EnvGuard tool("QUARNEL_FFMPEG", ffmpeg.toUtf8());
        QElapsedTimer clock;
        clock.start();
        const EncoderCheck check =
            check_encoder(Encoder::VtbH264, StopToken(), std::chrono::milliseconds(300));
        QCOMPARE(check.verdict, EncoderVerdict::NoAnswer);
        // The limit given is 300 ms. Five seconds leaves room for a slow machine and is still far
        // below the 30 seconds of the sleep, so waiting for the script to end would fail.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(process_watch::child_process_count(), 0);
    }

    // The system's ffmpeg lists NVENC but finds no GPU here, and has no VideoToolbox at all.
    void the_real_ffmpeg_here_data() {
        QTest::addColumn<QString>("id");
        QTest::newRow("NVENC H.264") << u"nvenc_h264"_s;
        QTest::newRow("VideoToolbox H.264") << u"vtb_h264"_s;
    }
    void the_real_ffmpeg_here() {
        QFETCH(QString, id);
        const EncoderCheck check = check_encoder(choice_or(id, Encoder::CpuH264));
        // Where the encoder works there is no refusal to test, so the row is skipped and not
        // failed.
        if (check.works()) {
            QSKIP("this computer has the device");
        }
        // Either verdict will do, as it depends on how the installed FFmpeg was built: without the
        // encoder it is NotBuiltIn, with it but without a device NoDevice.
        QVERIFY2(check.verdict == EncoderVerdict::NoDevice ||
                     check.verdict == EncoderVerdict::NotBuiltIn,
                 qPrintable(encoder_check_reason(check, u"en"_s)));
    }
};

QTEST_GUILESS_MAIN(TestEncoderCheck)
#include "test_encoder_check.moc"
