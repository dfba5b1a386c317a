// The lines a job writes itself come in the language the job was started with; FFmpeg's own
// lines pass through as FFmpeg wrote them. Korean lines are exactly what they always were.

#include "engine/media/output_naming.h"
#include "engine/text/log_text.h"
#include "engine/tools/tool_location.h"

#include "job_harness.h"
#include "support/env_guard.h"
#include "support/fake_tools.h"
#include "support/media.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace quarnel::engine;
using detail::LogText;

namespace {

// Paired with KO_TAGS by position: in_korean looks up the index here and reads the same index
// there. A new tag must go into both lists at the same place.
const QStringList EN_TAGS = {"[check failed]", "[start]",     "[settings]",  "[note]",   "[encode]",
                             "[ffmpeg]",       "[meta]",      "[heartbeat]", "[error]",  "[failed]",
                             "[done]",         "[exception]", "[fatal]",     "[stopped]"};
// [ffmpeg], [meta] and [heartbeat] are the same in both languages, which is why code can look for
// these prefixes without knowing the job's language.
const QStringList KO_TAGS = {"[검증 실패]", "[시작]", "[설정]",      "[안내]", "[인코딩]",
                             "[ffmpeg]",    "[meta]", "[heartbeat]", "[오류]", "[실패]",
                             "[완료]",      "[예외]", "[치명적]",    "[중지]"};

const QString GENERIC_EN =
    QStringLiteral("Conversion failed. Please try another file or settings.");
const QString GENERIC_KO =
    QStringLiteral("변환에 실패했습니다. 다른 파일이나 설정으로 다시 시도해 주세요.");

// Covers the Hangul letters, their compatibility forms and the complete syllables, so even a
// single letter left in an English text is found. The middle dot used in the settings lines is
// outside these ranges. The pattern is static, so it is built once.
bool has_hangul(const QString& text) {
    static const QRegularExpression hangul(QStringLiteral("[\\x{1100}-\\x{11FF}\\x{3130}-"
                                                          "\\x{318F}\\x{AC00}-\\x{D7AF}]"));
    return hangul.match(text).hasMatch();
}

// The English tags for Korean ones, in the same order.
QStringList in_korean(const QStringList& english_tags) {
    QStringList tags;
    for (const QString& tag : english_tags) {
        // Each tag passed in has to be in EN_TAGS: for an unknown one indexOf gives -1, which is
        // not a valid index for at().
        tags << KO_TAGS.at(EN_TAGS.indexOf(tag));
    }
    return tags;
}

// Trims the right end only, working on its own copy. The indentation in front stays, as it is part
// of FFmpeg's lines: "  Duration: x  " becomes "  Duration: x".
QString trim_end(QString line) {
    while (!line.isEmpty() && line.back().isSpace()) {
        line.chop(1);
    }
    return line;
}

// The job's own lines of a log, reduced to their tags in order (heartbeats, whose number
// depends on the machine's speed, left out). FFmpeg's lines are the ones it wrote; a multi-line
// log call is the job's first line followed by FFmpeg's. Anything else is a problem: a line in
// neither the job's language nor FFmpeg's words.
struct OwnLines {
    // Tags in the order of the log, repeats included, so a test can compare the whole course of a
    // job with one list.
    QStringList tags;
    // One readable sentence for each line that could not be accounted for; empty when the log is
    // as it should be.
    QStringList problems;
};

// Sorts each log call into one of three cases: a line FFmpeg wrote, which is skipped; a line with
// a tag of the given language, whose tag is kept; or a problem. Both tests that run jobs check
// that problems is empty before they compare the tags. Any language but "en" is held against the
// Korean tags.
OwnLines own_lines(const QStringList& calls, const QSet<QString>& ffmpeg_lines,
                   const QString& lang) {
    const QStringList& tags = lang == "en" ? EN_TAGS : KO_TAGS;
    OwnLines result;
    for (const QString& call : calls) {
        const QStringList parts = call.split('\n');
        // For a call of one line, mid(1) is empty and this loop does nothing. A failure detail
        // such as "[ffmpeg] exit code: 1 (normalized: 1)\nsomething broke" has its second line
        // checked here.
        for (const QString& rest : parts.mid(1)) {
            if (!trim_end(rest).isEmpty() && !ffmpeg_lines.contains(trim_end(rest))) {
                result.problems << "not FFmpeg's: " + rest;
            }
        }
        const QString& first = parts.first();
        // This has to come before the search for a tag, since FFmpeg's own lines carry none of the
        // job's tags and would be counted as problems. The comparison is exact, so the line in the
        // log must already be without blanks at its right end when the set was made by lines_of.
        if (ffmpeg_lines.contains(first)) {
            continue;
        }
        // The blank after the tag is part of the match, so a bare tag with no text behind it is
        // reported as a problem.
        const auto tag = std::find_if(tags.begin(), tags.end(),
                                      [&](const QString& t) { return first.startsWith(t + ' '); });
        if (tag == tags.end()) {
            result.problems << "no " + lang + " tag: " + first;
            continue;
        }
        // No continue here: the tag is still recorded, so a wrong language shows up as a problem
        // without also shifting the list of tags.
        if (lang == "en" && has_hangul(first)) {
            result.problems << "Korean in an English line: " + first;
        }
        // Heartbeats are dropped only at this point, after their tag and language have been
        // checked like those of other lines.
        if (*tag != "[heartbeat]") {
            result.tags << *tag;
        }
    }
    return result;
}

// A set, so blank lines, repeats and the order of FFmpeg's output are lost: the tests ask whether
// a line was written, not how often or when.
QSet<QString> lines_of(const QString& text) {
    QSet<QString> lines;
    for (const QString& line : text.split('\n')) {
        if (!trim_end(line).isEmpty()) {
            lines << trim_end(line);
        }
    }
    return lines;
}

// A file that cannot be opened gives an empty text instead of an error; real_jobs catches that by
// requiring at least one recorded line.
QString read_text(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TestJobLogLanguage : public QObject {
    Q_OBJECT

private:
    JobRoom room_;
    QString clip_; // 160x120, 2 s, with sound
    // Raised by both real_jobs and ways_out, so no two rows share a folder. In a full run the four
    // rows of real_jobs take 1 to 4, and ways_out goes on with way5.
    int runs_ = 0;

    QString path(const QString& name) const { return room_.path(name); }

    // The real ffmpeg and ffprobe behind stand-ins that keep a copy of everything ffmpeg writes
    // to its diagnostic stream, so that the test knows which lines are FFmpeg's own.
    EnvGuard use_recording_ffmpeg(const QString& folder) {
        QDir().mkpath(folder);
        // exec replaces the shell with the real ffprobe, so arguments, output and exit code pass
        // through unchanged.
        fake_tools::write_script(folder + "/ffprobe",
                                 QString("exec '%1' \"$@\"\n").arg(media::system_ffprobe()));
        // The order of redirections matters: 2>&1 first sends the diagnostics into the pipe, then
        // >/dev/null drops the normal output; the other way round both would be dropped. tee
        // appends, because a GIF job starts ffmpeg twice and both passes must be recorded. A
        // pipeline ends with the status of tee, so ffmpeg's own exit code is saved in the rc file
        // and returned from there.
        const QString ffmpeg = fake_tools::write_script(
            folder + "/ffmpeg",
            QString("{ '%1' \"$@\" 2>&1 >/dev/null; echo $? > '%2/rc'; } | tee -a '%2/stderr.txt' "
                    ">&2\nexit \"$(cat '%2/rc')\"\n")
                .arg(media::system_ffmpeg(), folder));
        return EnvGuard(FFMPEG_OVERRIDE_VAR, ffmpeg.toUtf8());
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(room_.enter());
        // The two seconds set here come back in the video rows of real_jobs as "2.00s"; change
        // them together.
        clip_ = room_.clip("clip.mp4", {.seconds = 2.0});
        QVERIFY(!clip_.isEmpty());
    }

    // ---- the fixed texts ---------------------------------------------------------------------

    void fixed_texts_data() {
        // The enum value travels through the data table as an int and is cast back in fixed_texts.
        QTest::addColumn<int>("text");
        QTest::addColumn<QString>("korean");
        QTest::addColumn<QString>("english_tag"); // empty: a part of a line, without a tag
        // Keeps the cast and the order of the columns in one place, so each row below reads as
        // name, key, exact Korean text and English tag.
        const auto row = [](const char* name, LogText text, const QString& korean,
                            const char* tag) {
            QTest::newRow(name) << static_cast<int>(text) << korean << QString(tag);
        };
        row("check failed", LogText::CheckFailed, "[검증 실패] %1", "[check failed]");
        row("input", LogText::StartInput, "[시작] 입력: %1", "[start]");
        row("output", LogText::StartOutput, "[시작] 출력: %1", "[start]");
        row("ffmpeg", LogText::StartFfmpeg, "[시작] FFmpeg: %1", "[start]");
        row("ffprobe", LogText::StartFfprobe, "[시작] FFprobe(동봉, 선택): %1", "[start]");
        row("no ffprobe", LogText::StartNoFfprobe,
            "[시작] 동봉 ffprobe 없음 — 길이는 ffmpeg Duration으로 추정.", "[start]");
        // The line with the most values, five. The placeholder pattern in fixed_texts reads a
        // single digit, which is enough for %1 to %9.
        row("video settings", LogText::VideoSettings,
            "[설정] 목표=%1 · 인코더=%2 · 해상도=%3 · 출력=%4 · %5", "[settings]");
        row("gif settings", LogText::GifSettings, "[설정] 목표=%1 · 가로=%2px · fps=%3 · 색=%4",
            "[settings]");
        row("gif start", LogText::GifStart, "[설정] 시작=%1s", "[settings]");
        row("gif length", LogText::GifLength, "[설정] 길이=%1s", "[settings]");
        row("gif to the end", LogText::GifLengthToTheEnd, "[설정] 길이=끝까지", "[settings]");
        row("videotoolbox engine", LogText::NoteVtbEngine,
            "[안내] VideoToolbox는 Apple 미디어 엔진(VTEncoderXPCService)을 사용합니다. 활성 상태 "
            "모니터의 'GPU' 열이 0%여도 정상일 수 있습니다.",
            "[note]");
        row("videotoolbox scale", LogText::NoteVtbScale,
            "[안내] HandBrake/Orvell 기준 VT -q:v 45–50=균형, 55–65=고품질. 재인코딩에는 CPU "
            "H.265(권장)가 더 작고 선명할 수 있습니다.",
            "[note]");
        row("videotoolbox resize", LogText::NoteVtbResize,
            "[안내] `-vf scale` 리사이즈는 CPU, 인코드만 VideoToolbox 하드웨어를 사용합니다.",
            "[note]");
        row("nvenc", LogText::NoteNvenc,
            "[안내] NVENC는 `-rc vbr -cq` 상수 품질(HandBrake NVENC 프리셋과 동일 계열)입니다. "
            "품질 모드에서 spatial/temporal AQ를 켭니다.",
            "[note]");
        row("cpu", LogText::NoteCpu,
            "[안내] CPU libx264/libx265 CRF 모드(HandBrake Constant Quality). 해상도별 RF 표는 "
            "docs/ENCODING.md 참고.",
            "[note]");
        row("constant quality", LogText::NoteConstantQuality,
            "[안내] 상수 품질(CRF/CQ/-q:v)만 사용합니다. 고정 비트레이트는 쓰지 않습니다. "
            "용량·화질 균형: '최적' + H.265(CPU/%1).",
            "[note]");
        row("encode", LogText::Encode, "[인코딩] %1", "[encode]");
        row("started", LogText::FfmpegStarted, "[ffmpeg] 프로세스 시작 pid=%1", "[ffmpeg]");
        row("length", LogText::InputLength, "[meta] 입력 길이(Duration): %1s", "[meta]");
        // The Korean sentence names the total, %2, before the encoded time, %1. The numbers belong
        // to the values and not to their place in the sentence, so callers pass the same order for
        // both languages.
        row("heartbeat", LogText::Heartbeat, "[heartbeat] 작업 중 · 전체 %2 중 %1 인코딩됨",
            "[heartbeat]");
        row("heartbeat without a length", LogText::HeartbeatNoLength,
            "[heartbeat] 작업 중 · %1 인코딩됨 (전체 길이 알 수 없음)", "[heartbeat]");
        row("heartbeat of a program without progress", LogText::HeartbeatElapsed,
            "[heartbeat] 작업 중 · 시작한 지 %1 지남", "[heartbeat]");
        row("exit code", LogText::FfmpegExitCode, "[ffmpeg] 종료 코드: %1", "[ffmpeg]");
        row("start failed", LogText::StartFailed, "[오류] FFmpeg 실행 실패: %1", "[error]");
        row("failed", LogText::Failed, "[실패] %1", "[failed]");
        row("video done", LogText::VideoDone, "[완료] 인코딩 성공", "[done]");
        row("gif done", LogText::GifDone, "[완료] GIF 생성 성공", "[done]");
        row("exception", LogText::Exception, "[예외] %1", "[exception]");
        row("fatal", LogText::Fatal, "[치명적] %1: %2", "[fatal]");
        row("stopped", LogText::Stopped, "[중지] 사용자가 작업을 중지했습니다.", "[stopped]");
        // The goal names are put into the settings lines as a value, so they have no tag of their
        // own.
        row("goal optimal", LogText::GoalOptimal, "최적(빠르고 작게)", "");
        row("goal quality", LogText::GoalQuality, "품질 우선", "");
    }
    void fixed_texts() {
        QFETCH(int, text);
        QFETCH(QString, korean);
        QFETCH(QString, english_tag);
        const auto key = static_cast<LogText>(text);
        // The Korean text is compared in full, while the English one is only held to its tag, its
        // placeholders and the absence of Hangul.
        QCOMPARE(detail::log_text(key, "ko"), korean);
        const QString english = detail::log_text(key, "en");
        QVERIFY2(!has_hangul(english), qPrintable(english));
        if (english_tag.isEmpty()) {
            // A part of a line must not open with a bracket, or it would look like a second tag in
            // the middle of the line.
            QVERIFY(!english.isEmpty() && !english.startsWith('['));
        } else {
            QVERIFY2(english.startsWith(english_tag + ' '), qPrintable(english));
        }
        // The same values go into both forms.
        static const QRegularExpression placeholder(QStringLiteral("%\\d"));
        // The placeholders of both forms are gathered as lists, not sets, so a value used twice in
        // one language and once in the other is a difference.
        QStringList korean_places;
        QStringList english_places;
        for (const auto& m : placeholder.globalMatch(korean)) {
            korean_places << m.captured();
        }
        for (const auto& m : placeholder.globalMatch(english)) {
            english_places << m.captured();
        }
        // Sorted because the word order may differ. The Korean heartbeat gives %2, %1 and the
        // English one %1, %2; after sorting both are %1, %2.
        std::sort(korean_places.begin(), korean_places.end());
        std::sort(english_places.begin(), english_places.end());
        QCOMPARE(english_places, korean_places);
        // A language other than the two reads English, as the failure messages do.
        QCOMPARE(detail::log_text(key, "fr"), english);
    }

    void values_go_in_once() {
        // A file name that holds placeholders of its own stays as it is.
        QCOMPARE(detail::log_line(LogText::StartInput, "en", QString("/v/100%1 %2.mp4")),
                 QString("[start] Input: /v/100%1 %2.mp4"));
        // Values must go in together. Filling them one after the other would turn "[fatal] %1: %2"
        // into "[fatal] Type%2: %2" and then into "[fatal] Type%1 gone: %1 gone".
        QCOMPARE(detail::log_line(LogText::Fatal, "en", QString("Type%2"), QString("%1 gone")),
                 QString("[fatal] Type%2: %1 gone"));
    }

    // ---- real jobs ---------------------------------------------------------------------------

    void real_jobs_data() {
        QTest::addColumn<bool>("gif");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("tags"); // in English
        QTest::addColumn<QStringList>("lines");
        // What the result keeps of the input's tags, after the settings.
        const QStringList video_tags{"[start]", "[start]",  "[start]", "[start]",  "[settings]",
                                     "[note]",  "[note]",   "[note]",  "[encode]", "[ffmpeg]",
                                     "[meta]",  "[ffmpeg]", "[done]"};
        // Two passes: the palette, then the frames mapped onto it.
        const QStringList gif_tags{"[start]",    "[start]",  "[start]",  "[settings]", "[settings]",
                                   "[settings]", "[note]",   "[encode]", "[ffmpeg]",   "[meta]",
                                   "[ffmpeg]",   "[encode]", "[ffmpeg]", "[ffmpeg]",   "[done]"};
        // Each text in the last column must equal a whole log entry, not just a part of one. The
        // settings line and the command show the same choices, so CRF 24 and preset medium have to
        // agree between the two.
        QTest::newRow("video, English")
            << false << "en" << video_tags
            << QStringList{"[settings] goal=optimal (fast, smaller) · encoder=cpu_h264 · "
                           "resolution=480 · output=.mkv · libx264 CRF 24, preset medium",
                           "[note] CPU libx264/libx265 in CRF mode (HandBrake's Constant "
                           "Quality). The RF table per resolution is in docs/ENCODING.md.",
                           "[encode] -c:v libx264 -preset medium -crf 24 -profile:v high -level "
                           "4.1 -x264-params sliced_threads=1:threads=0:ref=3",
                           "[meta] Input length (Duration): 2.00s",
                           "[ffmpeg] exited with code 0",
                           "[done] Encoding succeeded"};
        QTest::newRow("video, Korean")
            << false << "ko" << video_tags
            << QStringList{"[설정] 목표=최적(빠르고 작게) · 인코더=cpu_h264 · 해상도=480 · "
                           "출력=.mkv · libx264 CRF 24, preset medium",
                           "[meta] 입력 길이(Duration): 2.00s", "[ffmpeg] 종료 코드: 0",
                           "[완료] 인코딩 성공"};
        // The length is 1.00s, that of the stretch from 0.5 s on, and not the 2.00s of the clip.
        // It is logged for the first pass only, so gif_tags has a single [meta] although ffmpeg
        // starts twice.
        QTest::newRow("gif, English")
            << true << "en" << gif_tags
            << QStringList{"[settings] goal=quality first · width=480px · fps=10 · colors=128",
                           "[settings] start=0.5s",
                           "[settings] length=1.0s",
                           "[meta] Input length (Duration): 1.00s",
                           "[ffmpeg] exited with code 0",
                           "[done] GIF created"};
        QTest::newRow("gif, Korean")
            << true << "ko" << gif_tags
            << QStringList{"[설정] 목표=품질 우선 · 가로=480px · fps=10 · 색=128",
                           "[설정] 시작=0.5s",
                           "[설정] 길이=1.0s",
                           "[meta] 입력 길이(Duration): 1.00s",
                           "[ffmpeg] 종료 코드: 0",
                           "[완료] GIF 생성 성공"};
    }
    void real_jobs() {
        QFETCH(bool, gif);
        QFETCH(QString, lang);
        QFETCH(QStringList, tags);
        QFETCH(QStringList, lines);
        const QString folder = path(QString("recording%1").arg(++runs_));
        const EnvGuard env = use_recording_ffmpeg(folder);
        // These values are repeated in the expected lines of the GIF rows. The width is not set
        // here, so those rows also fix its default at 480.
        GifOptions gif_opts;
        gif_opts.colors = 128;
        gif_opts.fps = 10;
        gif_opts.goal = quarnel::engine::Goal::Quality;
        gif_opts.start_sec = 0.5;
        gif_opts.duration_sec = 1.0;
        EncodeOptions video_opts;
        video_opts.resolution = quarnel::engine::Resolution::P480;
        video_opts.encoder = quarnel::engine::Encoder::CpuH264;
        const QString output =
            path(QString("out%1.%2").arg(runs_).arg(gif ? QString("gif") : QString("mkv")));
        const Recorder rec = gif ? start_gif(clip_, output, gif_opts, lang)
                                 : start_video(clip_, output, video_opts, lang);
        FINISH_JOB(rec);
        QVERIFY2(!rec->message().has_value(), qPrintable(rec->log_text()));

        // Read after the job has ended, when both the script and its copy of the diagnostics are
        // complete.
        const QSet<QString> ffmpeg_lines = lines_of(read_text(folder + "/stderr.txt"));
        QVERIFY(!ffmpeg_lines.isEmpty());
        const QStringList log = rec->log_lines();
        const OwnLines own = own_lines(log, ffmpeg_lines, lang);
        QVERIFY2(own.problems.isEmpty(), qPrintable(own.problems.join('\n')));
        // Compares the full sequence, so a missing, extra or misplaced line of the job fails even
        // when its text is right.
        QCOMPARE(own.tags, lang == "en" ? tags : in_korean(tags));
        for (const QString& line : lines) {
            QVERIFY2(log.contains(line), qPrintable(line + "\nnot in\n" + rec->log_text()));
        }
        const QString input_line =
            lang == "en" ? QString("[start] Input: ") : QString("[시작] 입력: ");
        // The first entry names the input as it was passed in, which also shows that nothing is
        // logged ahead of it.
        QCOMPARE(log.first(), input_line + clip_);
        // Every one of FFmpeg's lines reached the log as it was.
        for (const QString& line : ffmpeg_lines) {
            // The other direction of own_lines: that showed nothing foreign in the log, this shows
            // that nothing FFmpeg wrote is missing from it.
            QVERIFY2(log.contains(line), qPrintable(line));
        }
    }

    void the_length_line_keeps_its_form_in_both_languages() {
        // The interface reads the input's length from this line: "[meta] " first, the number with
        // two decimals and "s" last.
        static const QRegularExpression form(QStringLiteral("^\\[meta\\] .*: 12\\.35s$"));
        for (const char* lang : {"ko", "en"}) {
            // The rounding happens here and not in log_line, which gets finished text: 12.345678
            // with two decimals is "12.35", so the line ends in "12.35s".
            const QString line =
                detail::log_line(LogText::InputLength, lang, QString::number(12.345678, 'f', 2));
            QVERIFY2(form.match(line).hasMatch(), qPrintable(line));
        }
        QCOMPARE(detail::log_line(LogText::InputLength, "en", QString("12.34")),
                 QString("[meta] Input length (Duration): 12.34s"));
    }

    // ---- every other way out -----------------------------------------------------------------

    void ways_out_data() {
        QTest::addColumn<bool>("gif");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("tags"); // in English
        QTest::addColumn<QStringList>("lines");
        const QStringList video_head{"[start]", "[start]", "[start]", "[start]", "[settings]",
                                     "[note]",  "[note]",  "[note]",  "[encode]"};
        // Two settings entries against the three in real_jobs: with default options no start is
        // given, and the length is logged as "to the end".
        const QStringList gif_head{"[start]",    "[start]", "[start]", "[settings]",
                                   "[settings]", "[note]",  "[encode]"};
        // The three [ffmpeg] entries are the start of the process, its exit code and the failure
        // detail. The line "something broke" on its own is FFmpeg's and is not counted.
        const QStringList failed_tail{"[ffmpeg]", "[ffmpeg]", "[ffmpeg]", "[failed]"};
        QTest::newRow("video, ffmpeg fails, English")
            << false << "en"
            << "fails" << video_head + failed_tail
            << QStringList{"[ffmpeg] exited with code 1",
                           "[ffmpeg] exit code: 1 (normalized: 1)\nsomething broke",
                           "[failed] " + GENERIC_EN};
        QTest::newRow("video, ffmpeg fails, Korean")
            << false << "ko"
            << "fails" << video_head + failed_tail
            << QStringList{"[ffmpeg] 종료 코드: 1",
                           "[ffmpeg] exit code: 1 (normalized: 1)\nsomething broke",
                           "[실패] " + GENERIC_KO};
        QTest::newRow("gif, ffmpeg fails, English")
            << true << "en"
            << "fails" << gif_head + failed_tail
            << QStringList{"[settings] length=to the end", "[failed] " + GENERIC_EN};
        QTest::newRow("gif, ffmpeg fails, Korean")
            << true << "ko"
            << "fails" << gif_head + failed_tail
            << QStringList{"[설정] 길이=끝까지", "[실패] " + GENERIC_KO};
        // The check of the input comes before anything else is logged, so the refusal is the only
        // entry and not even a [start] line appears.
        QTest::newRow("video, preflight, English")
            << false << "en"
            << "empty input" << QStringList{"[check failed]"}
            << QStringList{"[check failed] The input file is empty."};
        QTest::newRow("gif, preflight, Korean")
            << true << "ko"
            << "empty input" << QStringList{"[check failed]"}
            << QStringList{"[검증 실패] 입력 파일이 비어 있습니다."};
        // The command is logged before the start is tried, so the head is complete, but neither a
        // process line nor a [failed] line follows. The text of the error is not compared, so the
        // last column is empty.
        QTest::newRow("video, ffmpeg cannot start, English")
            << false << "en"
            << "cannot start" << video_head + QStringList{"[error]"} << QStringList{};
        QTest::newRow("gif, ffmpeg cannot start, Korean")
            << true << "ko"
            << "cannot start" << gif_head + QStringList{"[error]"} << QStringList{};
        // Only the input and output lines come before the lookup fails. A video job ends in
        // [fatal] and a GIF job in [exception], in both languages.
        QTest::newRow("video, no ffmpeg, English")
            << false << "en"
            << "no ffmpeg" << QStringList{"[start]", "[start]", "[fatal]"} << QStringList{};
        QTest::newRow("video, no ffmpeg, Korean")
            << false << "ko"
            << "no ffmpeg" << QStringList{"[start]", "[start]", "[fatal]"} << QStringList{};
        QTest::newRow("gif, no ffmpeg, English")
            << true << "en"
            << "no ffmpeg" << QStringList{"[start]", "[start]", "[exception]"} << QStringList{};
        QTest::newRow("gif, no ffmpeg, Korean")
            << true << "ko"
            << "no ffmpeg" << QStringList{"[start]", "[start]", "[exception]"} << QStringList{};
        // A stopped job logs no exit code and no [failed] line. The heartbeat that triggers the
        // stop is missing from the list because own_lines leaves heartbeats out.
        QTest::newRow("video, stopped while ffmpeg is quiet, English")
            << false << "en"
            << "quiet" << video_head + QStringList{"[ffmpeg]", "[meta]", "[stopped]"}
            << QStringList{"[meta] Input length (Duration): 10.00s",
                           "[stopped] The job was stopped by the user."};
        QTest::newRow("gif, stopped while ffmpeg is quiet, Korean")
            << true << "ko"
            << "quiet" << gif_head + QStringList{"[ffmpeg]", "[meta]", "[stopped]"}
            << QStringList{"[meta] 입력 길이(Duration): 10.00s",
                           "[중지] 사용자가 작업을 중지했습니다."};
    }
    void ways_out() {
        QFETCH(bool, gif);
        QFETCH(QString, lang);
        QFETCH(QString, setup);
        QFETCH(QStringList, tags);
        QFETCH(QStringList, lines);
        const QString folder = path(QString("way%1").arg(++runs_));
        QVERIFY(QDir().mkpath(folder));
        QString input = path("input.mp4"); // the stand-in ffprobe accepts any file
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not really a video");
        file.close();
        const QString diagnostics = setup == "quiet" ? QString("  Duration: 00:00:10.00, start: "
                                                               "0.000000, bitrate: 1 kb/s")
                                                     : QString("something broke");
        // Declared outside the branches so that the guards last until the end of the test; one
        // made inside a branch would be destroyed before the job started.
        std::optional<EnvGuard> ffmpeg;
        std::optional<EnvGuard> search_path;
        LineHook hook;
        if (setup == "fails") {
            ffmpeg.emplace(FFMPEG_OVERRIDE_VAR,
                           fake_tools::fake_ffmpeg(folder, "printf 'x' > \"$out\"\necho '" +
                                                               diagnostics + "' >&2\nexit 1\n")
                               .toUtf8());
        } else if (setup == "quiet") {
            // exec makes sleep take the place of the shell, so stopping the process stops the
            // sleep itself. Without it a child could outlive its shell and keep the diagnostic
            // stream open. The minute only has to be longer than the wait for a heartbeat.
            ffmpeg.emplace(
                FFMPEG_OVERRIDE_VAR,
                fake_tools::fake_ffmpeg(folder, "echo '" + diagnostics + "' >&2\nexec sleep 60\n")
                    .toUtf8());
            // Stops the job from inside its own log output, at a heartbeat, so the stop comes
            // while ffmpeg is known to be running and quiet. The prefix is the same in both
            // languages, so one hook serves both rows.
            hook = [](const QString& line, RecordedJob& job) {
                if (line.startsWith("[heartbeat] ")) {
                    job.job().stop();
                }
            };
        } else if (setup == "empty input") {
            // Replaces the shared input by an empty file, which the job has to refuse before it
            // looks at any program.
            input = path("empty.mp4");
            QVERIFY(media::make_empty_file(input));
        } else if (setup == "cannot start") {
            // The ffprobe beside it answers properly, so the job gets past its check of the input
            // and the failure comes from starting ffmpeg, which lacks the execute permission.
            fake_tools::write_script(folder + "/ffprobe", "echo 0\n");
            QFile not_executable(folder + "/ffmpeg");
            QVERIFY(not_executable.open(QIODevice::WriteOnly));
            not_executable.write("#!/bin/sh\nexit 0\n");
            not_executable.close();
            ffmpeg.emplace(FFMPEG_OVERRIDE_VAR, not_executable.fileName().toUtf8());
        } else if (setup == "no ffmpeg") {
            // Nothing is written into the folder in this branch, so a PATH that holds only this
            // folder offers no program.
            ffmpeg.emplace(FFMPEG_OVERRIDE_VAR, QByteArray());
            search_path.emplace("PATH", folder.toUtf8());
        }
        const QString output = folder + (gif ? "/out.gif" : "/out.mp4");
        const Recorder rec = gif ? start_gif(input, output, GifOptions(), lang, hook)
                                 : start_video(input, output, EncodeOptions(), lang, hook);
        FINISH_JOB(rec);
        // The diagnostic line is passed for each setup. Where ffmpeg does not run it simply
        // matches nothing, and any other untagged line is still a problem.
        const OwnLines own = own_lines(rec->log_lines(), {diagnostics}, lang);
        QVERIFY2(own.problems.isEmpty(), qPrintable(own.problems.join('\n')));
        QCOMPARE(own.tags, lang == "en" ? tags : in_korean(tags));
        for (const QString& line : lines) {
            QVERIFY2(rec->log_lines().contains(line),
                     qPrintable(line + "\nnot in\n" + rec->log_text()));
        }
        // Heartbeats are not among the compared tags, so their text is checked here. value(0)
        // gives an empty string when there was none, which fails the comparison instead of reading
        // past the end. The expected 0:10 comes from the 00:00:10.00 in the diagnostics.
        if (setup == "quiet") {
            // Nothing encoded yet of the ten seconds ffmpeg announced, in the job's language;
            // no process id or file flag for the user to puzzle over.
            QCOMPARE(rec->lines_starting("[heartbeat] ").value(0),
                     detail::log_line(LogText::Heartbeat, lang, QString("0:00"), QString("0:10")));
        }
    }
};

QTEST_GUILESS_MAIN(TestJobLogLanguage)
#include "test_job_log_language.moc"
