// The two passes of a video fitted under a size: both feed the encoder the same frames, even
// from a clip with a gap in its timestamps, and a second pass that finds statistics of other
// frames gives way to one pass at a capped bitrate instead of failing the file.

#include "engine/fit/video_fit_command.h"
#include "engine/media/output_naming.h"
#include "engine/text/failure_texts.h"
#include "engine/text/fit_texts.h"
#include "engine/tools/ffmpeg_errors.h"
#include "engine/tools/tool_location.h"

#include "job_harness.h"
#include "support/env_guard.h"
#include "support/fake_tools.h"
#include "support/media.h"
#include "support/option_ids.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace quarnel;
using namespace quarnel::engine;

namespace {

constexpr qint64 LIMIT = 400'000;

// Moving colours under grain, 320x180 at 25 frames a second for six seconds, H.264 with MP3
// sound in MP4. With `gap`, the half second from 2 s on is cut out and the timestamps around it
// kept: the picture jumps from 1.96 s to 2.52 s, as in a recording that dropped frames.
bool make_clip(const QString& path, bool gap) {
    QString video = QStringLiteral("testsrc2=s=320x180:r=25:d=6,noise=alls=30:allf=t");
    if (gap) {
        video += QStringLiteral(",select='not(between(t\\,2\\,2.5))'");
    }
    QProcess ffmpeg;
    ffmpeg.start(media::system_ffmpeg(),
                 {"-v",          "error",    "-y",      "-f",      "lavfi",          "-i",
                  video,         "-f",       "lavfi",   "-i",      "sine=f=440:d=6", "-fps_mode",
                  "passthrough", "-c:v",     "libx264", "-preset", "ultrafast",      "-crf",
                  "16",          "-pix_fmt", "yuv420p", "-c:a",    "libmp3lame",     path});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0;
}

EncodeOptions fit_options(const QString& encoder) {
    EncodeOptions opts;
    quarnel::test_ids::take_goal(opts, QStringLiteral("fit"));
    opts.size_limit = LIMIT;
    opts.encoder = quarnel::engine::choice_or(QString(encoder), opts.encoder);
    return opts;
}

QString fallback_note() {
    return fit_text(FitText::OnePassFallback, QStringLiteral("en"));
}

// The [encode] lines of the passes at a rate: the study pass and the rate passes.
QStringList rate_encodes(const Recorder& rec) {
    QStringList encodes;
    for (const QString& line : rec->lines_starting(QStringLiteral("[encode] "))) {
        if (line.contains(QStringLiteral("-b:v "))) {
            encodes << line;
        }
    }
    return encodes;
}

bool reads_statistics(const QString& encode) {
    return encode.contains(QStringLiteral(" -pass ")) || encode.contains(QStringLiteral("pass="));
}

} // namespace

class TestVideoFitPasses : public QObject {
    Q_OBJECT

private:
    JobRoom room_;
    QString gap_clip_;
    QString plain_clip_;

    QString output_for(const QString& input, const EncodeOptions& opts) const {
        return unique_output_path(
            output_path_for(input, opts.format, opts.resolution, opts.goal, opts.size_limit));
    }

    // A stand-in ffmpeg that fails every second pass the way `failure` says, and hands any
    // other run to the real ffmpeg; the real ffprobe answers beside it.
    QString second_pass_failing(const QString& name, const QString& failure) const {
        const QString body = QStringLiteral("case \" $* \" in\n"
                                            "  *' -pass 2 '*|*'pass=2:stats='*)\n"
                                            "    printf 'partial' > \"$out\"\n%1;;\n"
                                            "esac\n"
                                            "exec '%2' \"$@\"\n")
                                 .arg(failure, media::system_ffmpeg());
        return fake_tools::fake_ffmpeg(
            room_.path(name), body,
            QStringLiteral("exec '%1' \"$@\"\n").arg(media::system_ffprobe()));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(room_.enter());
        QVERIFY2(!media::system_ffmpeg().isEmpty(), "ffmpeg is needed");
        gap_clip_ = room_.path(QStringLiteral("gap.mp4"));
        plain_clip_ = room_.path(QStringLiteral("plain.mp4"));
        QVERIFY(make_clip(gap_clip_, true));
        QVERIFY(make_clip(plain_clip_, false));
        // The gap is there for the passes to meet: 13 frames fewer than six seconds hold.
        QCOMPARE(media::probe(gap_clip_, true).frames, 137);
    }

    void cleanup() { QVERIFY(process_watch::leftover_progress_files().isEmpty()); }

    // Left to the muxers, the study pass saw 137 frames and the MP4 pass 150 with the gap
    // filled, and x264's second pass stopped ("Incomplete MB-tree stats file") while x265's
    // crashed. Both passes now get the clip's own frames.
    void a_clip_with_a_gap_in_time_fits_in_two_passes_data() {
        QTest::addColumn<QString>("encoder");
        QTest::newRow("H.264") << "cpu_h264";
        QTest::newRow("H.265") << "cpu_h265";
    }
    void a_clip_with_a_gap_in_time_fits_in_two_passes() {
        QFETCH(QString, encoder);
        const EncodeOptions opts = fit_options(encoder);
        const QString output = output_for(gap_clip_, opts);
        const Recorder rec = start_video(gap_clip_, output, opts, QStringLiteral("en"));
        FINISH_JOB(rec);
        QVERIFY2(!rec->message(), qPrintable(rec->log_text()));
        QVERIFY(QFileInfo(output).size() <= LIMIT);
        // The study pass and the rate pass by its statistics, with no fallback needed.
        const QStringList encodes = rate_encodes(rec);
        QVERIFY2(encodes.size() >= 2 && reads_statistics(encodes.first()) &&
                     reads_statistics(encodes.last()),
                 qPrintable(rec->log_text()));
        for (const QString& encode : encodes) {
            QVERIFY2(encode.contains(QStringLiteral(" -fps_mode vfr ")), qPrintable(encode));
        }
        QVERIFY(!rec->log_lines().contains(fallback_note()));
        // No frame was made up to fill the gap.
        QCOMPARE(media::probe(output, true).frames, 137);
    }

    // Which failures of a pass by statistics let the fit run it again without them.
    void a_mismatch_of_statistics_is_told_apart_data() {
        QTest::addColumn<QString>("diagnostics");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<bool>("mismatch");
        QTest::newRow("x264, incomplete")
            << "[libx264 @ 0x5] Incomplete MB-tree stats file." << qint64(1) << "cpu_h264" << true;
        QTest::newRow("x265, incomplete")
            << "x265 [error]: Incomplete CU-tree stats file." << qint64(1) << "cpu_h265" << true;
        QTest::newRow("more frames") << "x265 [error]: 2nd pass has more frames than 1st pass"
                                     << qint64(1) << "cpu_h265" << true;
        QTest::newRow("frame types") << "MB-tree frametype 2 doesn't match actual frametype 3."
                                     << qint64(1) << "cpu_h264" << true;
        QTest::newRow("x265 crashed") << "" << qint64(-11) << "cpu_h265" << true;
        QTest::newRow("x265 crashed on Windows") << "" << qint64(3221225477) << "cpu_h265" << true;
        // x264 says what went wrong; a crash of it is something else.
        QTest::newRow("x264 crashed") << "" << qint64(-11) << "cpu_h264" << false;
        QTest::newRow("killed by the system") << "" << qint64(-9) << "cpu_h265" << false;
        QTest::newRow("a pass that succeeded")
            << "Incomplete MB-tree stats file." << qint64(0) << "cpu_h264" << false;
        QTest::newRow("the disk is full")
            << "No space left on device" << qint64(1) << "cpu_h264" << false;
    }
    void a_mismatch_of_statistics_is_told_apart() {
        QFETCH(QString, diagnostics);
        QFETCH(qint64, code);
        QFETCH(QString, encoder);
        QFETCH(bool, mismatch);
        QCOMPARE(two_pass_stats_mismatch(diagnostics, code, choice_or(encoder, Encoder::CpuH264)),
                 mismatch);
    }

    // A second pass that finds statistics of other frames runs again once at a capped bitrate,
    // and so do the tries after it; any other failure of it still fails the file.
    void a_second_pass_that_cannot_use_its_statistics_data() {
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("recovers");
        QTest::newRow("x264's incomplete statistics")
            << "cpu_h264"
            << "    echo '[libx264 @ 0x55d1c] Incomplete MB-tree stats file.' >&2\n"
               "    echo 'Error submitting video frame to the encoder' >&2\n"
               "    exit 1"
            << true;
        QTest::newRow("x265's incomplete statistics")
            << "cpu_h265"
            << "    echo 'x265 [error]: Incomplete CU-tree stats file.' >&2\n    exit 1" << true;
        QTest::newRow("x265 crashing past their end") << "cpu_h265"
                                                      << "    kill -SEGV $$" << true;
        QTest::newRow("another failure") << "cpu_h264"
                                         << "    echo 'something broke' >&2\n    exit 1" << false;
    }
    void a_second_pass_that_cannot_use_its_statistics() {
        QFETCH(QString, encoder);
        QFETCH(QString, failure);
        QFETCH(bool, recovers);
        const QString fake =
            second_pass_failing(QString::fromLatin1(QTest::currentDataTag()), failure);
        const EnvGuard env(FFMPEG_OVERRIDE_VAR, fake.toUtf8());
        const EncodeOptions opts = fit_options(encoder);
        const QString output = output_for(plain_clip_, opts);
        const Recorder rec = start_video(plain_clip_, output, opts, QStringLiteral("en"));
        FINISH_JOB(rec);
        const QStringList encodes = rate_encodes(rec);
        if (!recovers) {
            QCOMPARE(rec->message(),
                     std::optional<QString>(detail::t(message_keys::GENERIC, "en")));
            QVERIFY(!rec->log_lines().contains(fallback_note()));
            QVERIFY(!QFileInfo::exists(output));
            return;
        }
        QVERIFY2(!rec->message(), qPrintable(rec->log_text()));
        QVERIFY(QFileInfo(output).size() > 0 && QFileInfo(output).size() <= LIMIT);
        QCOMPARE(rec->log_lines().count(fallback_note()), 1);
        // The study pass, the second pass that failed, then only encodes without statistics,
        // each at a capped bitrate.
        QVERIFY2(encodes.size() >= 3, qPrintable(rec->log_text()));
        QVERIFY(reads_statistics(encodes.at(0)) && reads_statistics(encodes.at(1)));
        for (const QString& encode : encodes.mid(2)) {
            QVERIFY2(!reads_statistics(encode) && encode.contains(QStringLiteral(" -maxrate ")),
                     qPrintable(encode));
        }
        // Nothing of the failed pass is left beside the result.
        QCOMPARE(QDir(room_.folder()).entryList({QStringLiteral("plain_QN*")}),
                 QStringList{QFileInfo(output).fileName()});
        QFile::remove(output);
    }
};

QTEST_GUILESS_MAIN(TestVideoFitPasses)
#include "test_video_fit_passes.moc"
