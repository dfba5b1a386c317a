/*
 * Runs whole conversions on small generated clips and checks both sides of the result: the output
 * file, by probing it, and what the job told its recorder, that is the message, the log lines and
 * the progress. initTestCase has to come first, since it enters the shared folder and makes the
 * clips that the tests read. Most tests build their options from plain words, let convert choose a
 * free output name and start the job, wait with FINISH_JOB, and only then look at the recorder and
 * the file. The tests leave their outputs in the same folder, so a name can already be taken when
 * a later test wants it.
 */
#include "engine/media/output_naming.h"
#include "engine/tools/tool_location.h"

#include "job_harness.h"
#include "support/env_guard.h"
#include "support/fake_tools.h"
#include "support/media.h"
#include "support/option_ids.h"

#include <QDir>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>

using namespace quarnel;
using namespace quarnel::engine;

namespace {

// Goes through the same option words as the test tables, so a row can hold "480" or "cpu_h265" as
// text. The default of EncodeOptions is passed along with each word. "same" keeps the container of
// the input: portrait.mov gives a .mov.
EncodeOptions options(const QString& res, const QString& goal, const QString& encoder,
                      const QString& format = QStringLiteral("same"), int audio = 128) {
    EncodeOptions opts;
    opts.resolution = quarnel::engine::choice_or(QString(res), opts.resolution);
    quarnel::test_ids::take_goal(opts, QString(goal));
    opts.encoder = quarnel::engine::choice_or(QString(encoder), opts.encoder);
    opts.format = quarnel::engine::choice_or(QString(format), opts.format);
    opts.audio_kbps = audio;
    return opts;
}

// Expected when ffmpeg itself fails, both as the job's message and in its "[실패]" log line. It is
// Korean because convert starts jobs in "ko" unless told otherwise.
const QString GENERIC_KO =
    QStringLiteral("변환에 실패했습니다. 다른 파일이나 설정으로 다시 시도해 주세요.");

} // namespace

class TestVideoJob : public QObject {
    Q_OBJECT

private:
    // One folder for all inputs and outputs. The encoder is no part of an output name, so the
    // H.264 and H.265 rows of one container and size ask for the same name, and the later one is
    // moved to a numbered name.
    JobRoom room_;
    QString clip_;     // 160x120, video and sound, 1 s
    QString portrait_; // 120x160
    QString silent_;   // video only

    QString path(const QString& name) const { return room_.path(name); }

    // Runs a video job on input and returns the recorder; the output name comes from the
    // naming rules, moved past existing files.
    Recorder convert(const QString& input, const EncodeOptions& opts, QString* output,
                     const QString& lang = QStringLiteral("ko")) {
        *output =
            unique_output_path(output_path_for(input, opts.format, opts.resolution, opts.goal));
        // The name is settled before the job starts, and only files that exist at that moment
        // count as taken.
        return start_video(input, *output, opts, lang);
    }

private Q_SLOTS:
    // QtTest runs this once before the tests and skips them all if a check in here fails, so the
    // tests can rely on the three clips.
    void initTestCase() {
        QVERIFY(room_.enter());
        clip_ = path("clip.mp4");
        QVERIFY(media::make_clip(clip_));
        media::ClipShape tall;
        tall.width = 120;
        tall.height = 160;
        portrait_ = path("portrait.mov");
        QVERIFY(media::make_clip(portrait_, tall));
        media::ClipShape no_audio;
        no_audio.audio = false;
        silent_ = path("silent.mkv");
        QVERIFY(media::make_clip(silent_, no_audio));
    }

    // Five containers, two sizes and two encoders make 20 rows.
    void encoders_and_containers_data() {
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("res");
        QTest::addColumn<QString>("codec");
        QTest::addColumn<int>("width");
        const QStringList formats{"mp4", "mov", "mkv", "m4v", "avi"};
        for (const QString& format : formats) {
            for (const QString& res : {QStringLiteral("original"), QStringLiteral("480")}) {
                // A resolution stands for a width: "480" means 854 even for this 4:3 clip, which
                // is scaled up from 160, while "original" leaves it at 160.
                const int width = res == "original" ? 160 : 854;
                QTest::addRow("h264 %s %s", qPrintable(format), qPrintable(res))
                    << "cpu_h264" << format << res << "h264" << width;
                // The encoder is asked for as H.265, but ffprobe reports the codec as "hevc".
                QTest::addRow("h265 %s %s", qPrintable(format), qPrintable(res))
                    << "cpu_h265" << format << res << "hevc" << width;
            }
        }
    }
    void encoders_and_containers() {
        QFETCH(QString, encoder);
        QFETCH(QString, format);
        QFETCH(QString, res);
        QFETCH(QString, codec);
        QFETCH(int, width);
        QString output;
        const Recorder rec = convert(clip_, options(res, "optimal", encoder, format, 96), &output);
        FINISH_JOB(rec);
        // A job without a message has succeeded. If there is one, the whole log becomes the
        // failure text, which shows what ffmpeg said.
        QVERIFY2(!rec->message().has_value(), qPrintable(rec->log_text()));
        QVERIFY(output.endsWith("." + format));
        const media::ProbeInfo info = media::probe(output);
        QVERIFY(info.ok);
        QCOMPARE(info.video_codec, codec);
        QCOMPARE(info.width, width);
        QCOMPARE(info.audio_codec, QString("aac"));
        // AVI keeps coarser timing than the other containers.
        QVERIFY2(qAbs(info.duration - 1.0) < 0.3, qPrintable(QString::number(info.duration)));
        const QList<double> progress = rec->progress_values();
        // Only the two ends are fixed: a successful job opens with 0 and closes with exactly 100,
        // whatever comes between.
        QCOMPARE(progress.first(), 0.0);
        QCOMPARE(progress.last(), 100.0);
        // Comparing the whole list also makes sure that success is announced once.
        QCOMPARE(rec->lines_starting("[완료]"), QStringList{"[완료] 인코딩 성공"});
    }

    // The lines before ffmpeg's own output are checked by position, 0 to 9. After that the number
    // of lines depends on ffmpeg, so the rest is found by its prefix or counted from the end.
    void the_log_tells_the_story_in_order() {
        QString output;
        const Recorder rec =
            convert(clip_, options("720", "quality", "cpu_h265", "mkv", 64), &output);
        FINISH_JOB(rec);
        QVERIFY(!rec->message().has_value());
        const QStringList log = rec->log_lines();
        const QString ffmpeg = ffmpeg_exe();
        // The ffprobe path is built from the canonical folder of ffmpeg, so if ffmpeg is a
        // symbolic link, ffprobe is expected beside the real program and not beside the link.
        QCOMPARE(log.mid(0, 4),
                 (QStringList{
                     "[시작] 입력: " + clip_, "[시작] 출력: " + output, "[시작] FFmpeg: " + ffmpeg,
                     "[시작] FFprobe(동봉, 선택): " +
                         QFileInfo(QFileInfo(ffmpeg).canonicalPath() + "/ffprobe").filePath()}));
        // The goal "quality" with cpu_h265 at 720 must come out as CRF 26 with preset slow. The
        // same two values have to return in the ffmpeg arguments at position 8, which ties the
        // announced settings to those used.
        QCOMPARE(log.at(4), QString("[설정] 목표=품질 우선 · 인코더=cpu_h265 · 해상도=720 · "
                                    "출력=.mkv · libx265 CRF 26, preset slow"));
        QVERIFY(log.at(5).startsWith("[안내] 촬영 시각, 제목\u00b7설명, 카메라 정보"));
        QCOMPARE(log.at(6), QString("[안내] CPU libx264/libx265 CRF 모드(HandBrake Constant "
                                    "Quality). 해상도별 RF 표는 docs/ENCODING.md 참고."));
        QVERIFY(log.at(7).startsWith("[안내] 상수 품질(CRF/CQ/-q:v)만 사용합니다."));
        QCOMPARE(log.at(8), QString("[인코딩] -c:v libx265 -preset slow -crf 26 -profile:v main "
                                    "-x265-params log=error:pmode=0:row-mt=1 -tag:v hvc1"));
        QVERIFY(log.at(9).startsWith("[ffmpeg] 프로세스 시작 pid="));
        const QStringList meta = rec->lines_starting("[meta]");
        // The length must be reported once only, although ffmpeg may print more than one line
        // about its streams.
        QCOMPARE(meta, QStringList{"[meta] 입력 길이(Duration): 1.00s"});
        // The Duration line itself follows its meta line.
        const qsizetype at = log.indexOf(meta.first());
        QVERIFY(log.at(at + 1).contains("Duration: 00:00:01.00"));
        QCOMPARE(log.at(log.size() - 2), QString("[ffmpeg] 종료 코드: 0"));
        QCOMPARE(log.last(), QString("[완료] 인코딩 성공"));
        // "720" stands for a width of 1280, in the same way as "480" stands for 854.
        QCOMPARE(media::probe(output).width, 1280);
    }

    // The resolution sets the width for upright clips too, and the height follows from the shape:
    // 854 * 160 / 120 = 1138.67, which ends up as the even number 1138.
    void portrait_input_gets_the_target_width() {
        QString output;
        const Recorder rec = convert(portrait_, options("480", "optimal", "cpu_h264"), &output);
        FINISH_JOB(rec);
        QVERIFY(!rec->message().has_value());
        const media::ProbeInfo info = media::probe(output);
        QCOMPARE(info.width, 854);
        QCOMPARE(info.height, 1138);
        QVERIFY(output.endsWith("portrait_QNo480p.mov"));
    }

    // The options still ask for 128 kbit/s of sound. Without a sound track in the input this must
    // neither fail the job nor put an audio stream into the output.
    void video_without_sound_converts() {
        QString output;
        const Recorder rec = convert(silent_, options("original", "optimal", "cpu_h264"), &output);
        FINISH_JOB(rec);
        QVERIFY(!rec->message().has_value());
        QCOMPARE(media::probe(output).video_codec, QString("h264"));
        QVERIFY(media::probe(output).audio_codec.isEmpty());
    }

    void awkward_file_names_reach_ffmpeg_untouched() {
        // A shell would split or expand this name at its spaces, quotes, "$HOME" and semicolon, so
        // the conversion only works if the name is passed as a single argument. The folder stands
        // before the dash here; a_relative_name_that_starts_with_a_dash covers the bare one.
        const QString input = path("-lead 'quote' \"dq\" $HOME; rm -rf x 한글 클립.mp4");
        QVERIFY(QFile::copy(clip_, input));
        QString output;
        const Recorder rec = convert(input, options("original", "optimal", "cpu_h264"), &output);
        FINISH_JOB(rec);
        QVERIFY2(!rec->message().has_value(), qPrintable(rec->log_text()));
        // The suffix goes between stem and extension, and "original" adds no size to it.
        QCOMPARE(QFileInfo(output).fileName(),
                 QString("-lead 'quote' \"dq\" $HOME; rm -rf x 한글 클립_QNo.mp4"));
        QCOMPARE(media::probe(output).video_codec, QString("h264"));
    }

    void an_existing_output_name_is_never_overwritten() {
        const QString input = path("keep.mp4");
        QVERIFY(QFile::copy(clip_, input));
        // This is exactly the name the rules give for keep.mp4 at 720 with the optimal goal, so
        // the job has to step aside to "(1)".
        const QString taken = path("keep_QNo720p.mp4");
        QFile file(taken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("precious");
        file.close();
        QString output;
        const Recorder rec = convert(input, options("720", "optimal", "cpu_h264"), &output);
        FINISH_JOB(rec);
        QCOMPARE(output, path("keep_QNo720p (1).mp4"));
        QVERIFY(!rec->message().has_value());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The content is no video, so any write by the job would show up here.
        QCOMPARE(file.readAll(), QByteArray("precious"));
    }

    void a_failing_combination_leaves_no_broken_file() {
        // libx264 takes no odd frame width: ffmpeg fails after it has created the output.
        media::ClipShape odd;
        odd.width = 161;
        odd.height = 121;
        odd.audio = false;
        const QString input = path("odd.y4m");
        QVERIFY(media::make_clip(input, odd));
        QString output;
        // convert passes no probed facts about the frame, so the odd 161x121 reaches the encoder
        // as it is. The next test gives the facts and succeeds with the same shape.
        const Recorder rec =
            convert(input, options("original", "optimal", "cpu_h264", "mp4"), &output);
        FINISH_JOB(rec);
        // The technical reason stays in the log, while the message is the general one.
        QVERIFY(rec->log_text().contains("width not divisible by 2"));
        QCOMPARE(rec->message(), std::optional<QString>(GENERIC_KO));
        // ffmpeg had already created the file, so the job has to remove it after the failure.
        QVERIFY(!QFile::exists(output));
        QCOMPARE(rec->lines_starting("[실패]"), QStringList{"[실패] " + GENERIC_KO});
        const QStringList exit_lines = rec->lines_starting("[ffmpeg] exit code:");
        QCOMPARE(exit_lines.size(), 1);
        // This log entry goes on after its first line, which is why only its beginning is
        // compared.
        QVERIFY(exit_lines.first().startsWith("[ffmpeg] exit code: 1 (normalized: 1)\n"));
        QCOMPARE(rec->progress_values().first(), 0.0);
        // Progress starts at 0 because ffmpeg did run, but 100 is kept for success.
        QVERIFY(!rec->progress_values().contains(100.0));
    }

    // Once a probe has told the frame, its plan cuts an odd side to even: the clip keeps its own
    // size but for a column and a row.
    void an_odd_frame_probed_converts_at_its_own_size() {
        media::ClipShape odd;
        odd.width = 161;
        odd.height = 121;
        odd.audio = false;
        const QString input = path("odd_probed.y4m");
        QVERIFY(media::make_clip(input, odd));
        const MediaFacts facts = probe_media(input);
        const EncodeOptions opts = options("original", "optimal", "cpu_h264", "mp4");
        const QString output = path("odd_probed_out.mp4");
        // The job is put together by hand because the probed facts have to go into both the files
        // and the plan, and start_video is given neither.
        const Recorder rec = start_recorded_job(
            [&]() -> std::unique_ptr<Job> {
                return std::make_unique<VideoJob>(JobFiles{input, output, facts},
                                                  plan_video(opts, facts), QStringLiteral("en"));
            },
            {});
        FINISH_JOB(rec);
        QVERIFY2(!rec->message().has_value(), qPrintable(rec->log_text()));
        const media::ProbeInfo info = media::probe(output);
        QCOMPARE(QSize(info.width, info.height), QSize(160, 120));
        // The calculation alone must agree with the frame just measured in the real file: 161
        // becomes 160 and 121 becomes 120.
        QCOMPARE(video_output_frame({161, 121}, Resolution::Original), (FrameSize{160, 120}));
    }

    // A file with sound only and a damaged one share a message, as neither gives a video that can
    // be read.
    void rejected_inputs_end_at_the_preflight_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing.mp4"
                                 << "The input file could not be found.";
        QTest::newRow("a folder") << "folder.mp4"
                                  << "The input is a folder, not a video file. Please choose a "
                                     "video file.";
        QTest::newRow("empty") << "empty.mp4"
                               << "The input file is empty.";
        QTest::newRow("sound only")
            << "sound.m4a"
            << "This file could not be read. Please choose another video file.\n"
               "(Some codecs or containers are not supported.)";
        QTest::newRow("corrupt")
            << "corrupt.mov"
            << "This file could not be read. Please choose another video file.\n"
               "(Some codecs or containers are not supported.)";
    }
    void rejected_inputs_end_at_the_preflight() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        // The first row to run makes the files for all of them, so a single row can also be run
        // alone. missing.mp4 is left out on purpose.
        if (!QFile::exists(path("empty.mp4"))) {
            QVERIFY(media::make_empty_file(path("empty.mp4")));
            media::ClipShape no_video;
            no_video.video = false;
            QVERIFY(media::make_clip(path("sound.m4a"), no_video));
            QVERIFY(media::make_truncated_clip(path("corrupt.mov"), room_.folder()));
            QVERIFY(QDir().mkpath(path("folder.mp4")));
        }
        const QString output = path(name + ".out.mp4");
        const Recorder rec =
            start_video(path(name), output, options("720", "optimal", "cpu_h264"), "en");
        FINISH_JOB(rec);
        QCOMPARE(rec->message(), std::optional<QString>(message));
        // This is the entire log: the job ends before its start lines and before ffmpeg. Progress
        // stays empty for the same reason, unlike a failed encode, which has already reported 0.
        QCOMPARE(rec->log_lines(), QStringList{"[check failed] " + message});
        QVERIFY(rec->progress_values().isEmpty());
        QVERIFY(!QFile::exists(output));
    }

    void without_ffprobe_the_length_comes_from_ffmpeg() {
        // The guard must exist before convert, as the job looks up its tools through this
        // variable, and it lives until the test ends.
        EnvGuard env(FFMPEG_OVERRIDE_VAR,
                     fake_tools::ffmpeg_without_ffprobe(path("no-ffprobe")).toUtf8());
        QString output;
        const Recorder rec =
            convert(clip_, options("original", "optimal", "cpu_h264", "mkv"), &output);
        FINISH_JOB(rec);
        QVERIFY2(!rec->message().has_value(), qPrintable(rec->log_text()));
        QVERIFY(rec->log_lines().contains(
            "[시작] 동봉 ffprobe 없음 — 길이는 ffmpeg Duration으로 추정."));
        // The same length as with ffprobe present, so progress still has a total to count against.
        QCOMPARE(rec->lines_starting("[meta]"), QStringList{"[meta] 입력 길이(Duration): 1.00s"});
        QCOMPARE(media::probe(output).video_codec, QString("h264"));
    }

    void several_jobs_run_at_once() {
        QList<Recorder> recs;
        QStringList outputs;
        // The formats differ so that the names do too: all three jobs start before any is waited
        // for, and a name chosen by a job that has not yet created its file would not count as
        // taken.
        const QStringList formats{"mp4", "mkv", "mov"};
        for (const QString& format : formats) {
            QString output;
            recs << convert(clip_, options("480", "optimal", "cpu_h264", format), &output);
            outputs << output;
        }
        for (const Recorder& rec : recs) {
            FINISH_JOB(rec);
            QVERIFY(!rec->message().has_value());
        }
        for (const QString& output : outputs) {
            QCOMPARE(media::probe(output).width, 854);
        }
    }

    void hevc_into_an_m4v_keeps_its_name() {
        // "same" on an .m4v input, and the m4v format asked for: both write HEVC into .m4v.
        const QString input = path("phone.m4v");
        QVERIFY(media::make_clip(input));
        for (const QString& format : {QStringLiteral("same"), QStringLiteral("m4v")}) {
            QString output;
            const Recorder rec =
                convert(input, options("480", "quality", "cpu_h265", format), &output);
            FINISH_JOB(rec);
            QVERIFY2(!rec->message().has_value(), qPrintable(rec->log_text()));
            // The first round takes the plain name. The second asks for the same one and gets
            // "(1)", and either round may meet files already there.
            QVERIFY2(output.endsWith("phone_QNq480p.m4v") || output.endsWith("(1).m4v"),
                     qPrintable(output));
            const media::ProbeInfo info = media::probe(output);
            QCOMPARE(info.video_codec, QString("hevc"));
            QCOMPARE(info.audio_codec, QString("aac"));
        }
    }

    void a_250_byte_input_name_converts() {
        // 246 letters and ".mp4" make 250 bytes. Adding "_QNo480p" would give 258, above the 255
        // bytes that common file systems allow for a name.
        const QString input = path(QString(246, 'n') + ".mp4");
        QVERIFY(QFile::copy(clip_, input));
        QString output;
        const Recorder rec = convert(input, options("480", "optimal", "cpu_h264"), &output);
        FINISH_JOB(rec);
        QVERIFY2(!rec->message().has_value(), qPrintable(rec->log_text()));
        // The stem is cut to 243 bytes, which with the 12 of "_QNo480p.mp4" makes 255. Bytes are
        // counted, not characters, because the limit is in bytes.
        QCOMPARE(QFileInfo(output).fileName().toUtf8().size(), 255);
        QVERIFY(output.endsWith("_QNo480p.mp4"));
        QCOMPARE(media::probe(output).width, 854);
    }

    void a_relative_name_that_starts_with_a_dash() {
        // ffprobe and ffmpeg would take "-dash clip.mp4" for an option.
        const QString previous = QDir::currentPath();
        // The current folder belongs to the whole process, so it has to be put back before a check
        // can leave the function.
        QVERIFY(QDir::setCurrent(room_.folder()));
        const QString input = "-dash clip.mp4";
        QVERIFY(QFile::copy(clip_, input));
        QString output;
        const Recorder video = convert(input, options("original", "optimal", "cpu_h264"), &output);
        const QString gif_output = gif_output_path_for(input, Goal::Optimal, GifWidth::W480);
        const Recorder gif = start_gif(input, gif_output, GifOptions());
        // finish_job returns the problem as text where FINISH_JOB could return from the test at
        // once, with the folder still changed. The checks wait until it is restored.
        const QString video_problem = finish_job(*video);
        const QString gif_problem = finish_job(*gif);
        // The outputs are relative names too, so path() puts the folder in front, and the probe
        // does not meet the leading dash itself.
        const media::ProbeInfo video_info = media::probe(path(output));
        const media::ProbeInfo gif_info = media::probe(path(gif_output));
        QVERIFY(QDir::setCurrent(previous));
        QVERIFY2(video_problem.isEmpty(), qPrintable(video_problem));
        QVERIFY2(gif_problem.isEmpty(), qPrintable(gif_problem));
        QVERIFY2(!video->message().has_value(), qPrintable(video->log_text()));
        QVERIFY2(!gif->message().has_value(), qPrintable(gif->log_text()));
        QCOMPARE(output, QString("-dash clip_QNo.mp4"));
        QCOMPARE(video_info.video_codec, QString("h264"));
        QCOMPARE(gif_info.video_codec, QString("gif"));
        // The log shows the names as the caller gave them.
        QVERIFY(video->log_lines().contains("[시작] 입력: -dash clip.mp4"));
    }
};

// The jobs need an event loop but no window. The .moc is included because a class with Q_OBJECT is
// defined in this .cpp.
QTEST_GUILESS_MAIN(TestVideoJob)
#include "test_video_job.moc"
