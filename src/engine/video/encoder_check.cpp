/*
 * Tries an encoder by letting ffmpeg code a moment of generated grey video, then turns the outcome
 * into a verdict and a sentence for the user. check_encoder finds the program, runs it with the
 * tokens a real job would use, and reads its error text only when the run ended by itself with a
 * non-zero exit code. That text goes two ways: verdict_from looks for a known cause, telling_line
 * picks the line worth keeping. encoder_check_reason later words the result in the user's
 * language.
 */
#include "engine/video/encoder_check.h"

#include "common/bilingual.h"
#include "engine/options/video_options.h"
#include "engine/tools/child_process.h"
#include "engine/tools/engine_error.h"
#include "engine/tools/tool_location.h"
#include "engine/video/encoder_command.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <iterator>

namespace quarnel::engine {

namespace {

// FFmpeg's words for each cause, lower case, as its encoders and their libraries write them.
struct VerdictMarkers {
    EncoderVerdict verdict;
    // Rows with fewer than five markers are padded with empty views. verdict_from has to skip
    // those, because every string contains the empty one.
    std::array<QLatin1StringView, 5> markers;
};

// Order matters: the first row with a match wins. Text holding both "minimum required nvidia
// driver" and "openencodesessionex failed" gives OldDriver, not NoSession. A marker with a capital
// letter would never match, as the text is lowered first.
const VerdictMarkers VERDICT_MARKERS[] = {
    {EncoderVerdict::NotBuiltIn,
     {QLatin1StringView("unknown encoder"),
      QLatin1StringView("encoder not found"),
      QLatin1StringView("unrecognized option"),
      {},
      {}}},
    {EncoderVerdict::OldDriver,
     {QLatin1StringView("minimum required nvidia driver"),
      QLatin1StringView("driver does not support the required nvenc api"),
      QLatin1StringView("nvenc api version"),
      {},
      {}}},
    {EncoderVerdict::NoDevice,
     {QLatin1StringView("cannot load libcuda"), QLatin1StringView("cannot load nvcuda"),
      QLatin1StringView("no nvenc capable devices found"),
      QLatin1StringView("no capable devices found"), QLatin1StringView("cuda_error_no_device")}},
    {EncoderVerdict::NoSession,
     {QLatin1StringView("cannot create compression session"),
      QLatin1StringView("openencodesessionex failed"),
      QLatin1StringView("out of memory"),
      {},
      {}}},
};

// Each verdict needs a row here; one without a row would give the user an empty reason.
constexpr BilingualText<EncoderVerdict> REASONS[] = {
    {EncoderVerdict::Works, u"이 컴퓨터에서 작동합니다", u"it works on this computer"},
    {EncoderVerdict::NotBuiltIn, u"설치된 FFmpeg에 이 인코더가 없습니다",
     u"the installed FFmpeg was built without this encoder"},
    {EncoderVerdict::NoDevice, u"NVIDIA GPU나 드라이버를 찾지 못했습니다",
     u"no NVIDIA GPU or driver found"},
    {EncoderVerdict::OldDriver, u"GPU 드라이버가 이 FFmpeg에 비해 오래되었습니다",
     u"the GPU driver is older than this FFmpeg needs"},
    {EncoderVerdict::NoSession, u"시스템이 인코딩 세션을 열어 주지 않았습니다",
     u"the system would not open an encoding session"},
    {EncoderVerdict::NoAnswer, u"시험 인코딩이 제한 시간 안에 끝나지 않았습니다",
     u"a test encode did not finish in time"},
    {EncoderVerdict::NoFfmpeg, u"FFmpeg를 실행할 수 없습니다", u"FFmpeg could not be run"},
    {EncoderVerdict::Failed, u"시험 인코딩이 실패했습니다", u"a test encode failed"},
};

} // namespace

// At 30 frames a second, 0.34 s is about ten frames. The log level "error" keeps stderr down to
// the lines that verdict_from and telling_line search, and -nostdin stops ffmpeg from reading the
// caller's input.
QStringList encoder_check_args(Encoder encoder) {
    // Small, but above the smallest frame every hardware encoder takes.
    return QStringList{QStringLiteral("-hide_banner"),
                       QStringLiteral("-nostdin"),
                       QStringLiteral("-nostats"),
                       QStringLiteral("-loglevel"),
                       QStringLiteral("error"),
                       QStringLiteral("-f"),
                       QStringLiteral("lavfi"),
                       QStringLiteral("-i"),
                       QStringLiteral("color=c=gray:size=320x240:rate=30:duration=0.34"),
                       QStringLiteral("-vf"),
                       QStringLiteral("format=yuv420p")} +
           encoder_tokens(encoder, EncodeOptions().resolution, EncodeOptions().goal) +
           QStringList{QStringLiteral("-an"), QStringLiteral("-f"), QStringLiteral("null"),
                       QStringLiteral("-")};
}

EncoderCheck check_encoder(Encoder encoder, const StopToken& stop,
                           std::chrono::milliseconds timeout) {
    // Works is the starting value and stays only if no branch below replaces it, that is, after a
    // run that ended in time with exit code 0.
    EncoderCheck check{encoder, EncoderVerdict::Works, QString()};
    QString ffmpeg;
    try {
        ffmpeg = ffmpeg_exe();
    } catch (const FfmpegNotFoundError&) {
        check.verdict = EncoderVerdict::NoFfmpeg;
        return check;
    }
    const detail::CapturedRun run =
        detail::run_captured(QStringList{ffmpeg} + encoder_check_args(encoder), timeout, stop);
    // A timeout or a stop is tested before the exit code, so that a run cut short is not judged by
    // whatever it had printed until then.
    if (!run.started) {
        check.verdict = EncoderVerdict::NoFfmpeg;
    } else if (run.timed_out || run.stopped) {
        check.verdict = EncoderVerdict::NoAnswer;
    } else if (run.exit_code != 0) {
        check.verdict = detail::verdict_from(run.standard_error);
        check.ffmpeg_line = detail::telling_line(run.standard_error);
    }
    return check;
}

namespace detail {

EncoderVerdict verdict_from(const QString& stderr_text) {
    const QString lower = stderr_text.toLower();
    for (const VerdictMarkers& row : VERDICT_MARKERS) {
        for (const QLatin1StringView marker : row.markers) {
            if (!marker.isEmpty() && lower.contains(marker)) {
                return row.verdict;
            }
        }
    }
    // Text without a known marker, empty text included, ends here.
    return EncoderVerdict::Failed;
}

// Drops the generic lines first, then searches the rest. Given "Cannot load libcuda.so.1" followed
// by "Error while opening encoder", the second line is dropped although it contains "error", and
// the first is returned for its "cannot".
QString telling_line(const QString& stderr_text) {
    // FFmpeg's own closing words follow every encoder failure and say nothing of its cause.
    static const QLatin1StringView GENERIC[] = {
        QLatin1StringView("conversion failed"),
        QLatin1StringView("error initializing output stream"),
        QLatin1StringView("error while opening encoder"),
    };
    static const QLatin1StringView TELLING[] = {
        QLatin1StringView("error"), QLatin1StringView("fail"), QLatin1StringView("cannot")};
    QStringList lines;
    for (const QString& line :
         stderr_text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        const QString lower = line.toLower();
        if (std::none_of(std::begin(GENERIC), std::end(GENERIC),
                         [&](QLatin1StringView generic) { return lower.contains(generic); })) {
            // The cut to 200 characters comes before the search below, so a telling word further
            // along a line does not count.
            lines << line.trimmed().left(200);
        }
    }
    // The first line that names a failure; else the last, where FFmpeg ends.
    for (const QString& line : lines) {
        const QString lower = line.toLower();
        if (std::any_of(std::begin(TELLING), std::end(TELLING),
                        [&](QLatin1StringView word) { return lower.contains(word); })) {
            return line;
        }
    }
    // Empty when ffmpeg printed nothing or only generic lines; encoder_check_reason then leaves
    // out the colon too.
    return lines.isEmpty() ? QString() : lines.last();
}

} // namespace detail

QString encoder_check_reason(const EncoderCheck& check, const QString& lang) {
    QString reason =
        BilingualTable<EncoderVerdict>(REASONS).text(check.verdict, lang).value_or(QString());
    // Only Failed has a sentence that names no cause, so only there is ffmpeg's line added. For
    // the other verdicts found in the error text the line stays in the check but is not shown.
    if (check.verdict == EncoderVerdict::Failed && !check.ffmpeg_line.isEmpty()) {
        reason += QStringLiteral(": ") + check.ffmpeg_line;
    }
    return reason;
}

} // namespace quarnel::engine
