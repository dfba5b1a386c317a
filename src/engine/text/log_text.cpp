#include "engine/text/log_text.h"

#include <QMap>

namespace quarnel::engine::detail {

namespace {

struct Texts {
    QString ko;
    QString en;
};

// Both languages of every line side by side. The separators " · " are a space, U+00B7 MIDDLE
// DOT and a space; the dashes in the VideoToolbox note are U+2013 EN DASH, the one in the
// ffprobe line U+2014 EM DASH.
const QMap<LogText, Texts>& text_table() {
    static const QMap<LogText, Texts> table = {
        {LogText::CheckFailed,
         {QStringLiteral(u"[검증 실패] %1"), QStringLiteral("[check failed] %1")}},
        {LogText::StartInput,
         {QStringLiteral(u"[시작] 입력: %1"), QStringLiteral("[start] Input: %1")}},
        {LogText::StartOutput,
         {QStringLiteral(u"[시작] 출력: %1"), QStringLiteral("[start] Output: %1")}},
        {LogText::StartFfmpeg,
         {QStringLiteral(u"[시작] FFmpeg: %1"), QStringLiteral("[start] FFmpeg: %1")}},
        {LogText::StartFfprobe,
         {QStringLiteral(u"[시작] FFprobe(동봉, 선택): %1"),
          QStringLiteral("[start] FFprobe (optional): %1")}},
        {LogText::StartNoFfprobe,
         {QStringLiteral(u"[시작] 동봉 ffprobe 없음 \u2014 길이는 ffmpeg Duration으로 추정."),
          QStringLiteral(u"[start] No ffprobe beside ffmpeg \u2014 the length comes from "
                         u"ffmpeg's Duration line.")}},
        {LogText::VideoSettings,
         {QStringLiteral(u"[설정] 목표=%1 \u00b7 인코더=%2 \u00b7 해상도=%3 \u00b7 출력=%4 "
                         u"\u00b7 %5"),
          QStringLiteral(u"[settings] goal=%1 \u00b7 encoder=%2 \u00b7 resolution=%3 \u00b7 "
                         u"output=%4 \u00b7 %5")}},
        {LogText::GifSettings,
         {QStringLiteral(u"[설정] 목표=%1 \u00b7 가로=%2px \u00b7 fps=%3 \u00b7 색=%4"),
          QStringLiteral(u"[settings] goal=%1 \u00b7 width=%2px \u00b7 fps=%3 \u00b7 "
                         u"colors=%4")}},
        {LogText::GifStart,
         {QStringLiteral(u"[설정] 시작=%1s"), QStringLiteral("[settings] start=%1s")}},
        {LogText::GifLength,
         {QStringLiteral(u"[설정] 길이=%1s"), QStringLiteral("[settings] length=%1s")}},
        {LogText::GifLengthToTheEnd,
         {QStringLiteral(u"[설정] 길이=끝까지"), QStringLiteral("[settings] length=to the end")}},
        {LogText::NoteVtbEngine,
         {QStringLiteral(u"[안내] VideoToolbox는 Apple 미디어 엔진(VTEncoderXPCService)을 "
                         u"사용합니다. 활성 상태 모니터의 'GPU' 열이 0%여도 정상일 수 있습니다."),
          QStringLiteral("[note] VideoToolbox uses Apple's media engine (VTEncoderXPCService). "
                         "Activity Monitor's 'GPU' column may show 0% all the same.")}},
        {LogText::NoteVtbScale,
         {QStringLiteral(u"[안내] HandBrake/Orvell 기준 VT -q:v 45\u201350=균형, "
                         u"55\u201365=고품질. 재인코딩에는 CPU H.265(권장)가 더 작고 선명할 수 "
                         u"있습니다."),
          QStringLiteral(u"[note] On the HandBrake/Orvell scale, VT -q:v 45\u201350 = balanced, "
                         u"55\u201365 = high quality. For re-encoding, CPU H.265 (recommended) "
                         u"can be smaller and sharper.")}},
        {LogText::NoteVtbResize,
         {QStringLiteral(u"[안내] `-vf scale` 리사이즈는 CPU, 인코드만 VideoToolbox 하드웨어를 "
                         u"사용합니다."),
          QStringLiteral("[note] The `-vf scale` resize runs on the CPU; only the encoding uses "
                         "the VideoToolbox hardware.")}},
        {LogText::NoteNvenc,
         {QStringLiteral(u"[안내] NVENC는 `-rc vbr -cq` 상수 품질(HandBrake NVENC 프리셋과 동일 "
                         u"계열)입니다. 품질 모드에서 spatial/temporal AQ를 켭니다."),
          QStringLiteral("[note] NVENC runs at constant quality with `-rc vbr -cq` (the same "
                         "family as HandBrake's NVENC presets). The quality goal turns on "
                         "spatial/temporal AQ.")}},
        {LogText::NoteCpu,
         {QStringLiteral(u"[안내] CPU libx264/libx265 CRF 모드(HandBrake Constant Quality). "
                         u"해상도별 RF 표는 docs/ENCODING.md 참고."),
          QStringLiteral("[note] CPU libx264/libx265 in CRF mode (HandBrake's Constant "
                         "Quality). The RF table per resolution is in docs/ENCODING.md.")}},
        {LogText::NoteConstantQuality,
         {QStringLiteral(u"[안내] 상수 품질(CRF/CQ/-q:v)만 사용합니다. 고정 비트레이트는 쓰지 "
                         u"않습니다. 용량\u00b7화질 균형: '최적' + H.265(CPU/%1)."),
          QStringLiteral("[note] Only constant quality (CRF/CQ/-q:v) is used, never a fixed "
                         "bitrate. For a balance of size and quality: 'Optimal' + H.265 "
                         "(CPU/%1).")}},
        {LogText::NoteFitTwoPass,
         {QStringLiteral(u"[안내] 용량 제한에 맞추기: 목표 화질(CRF)로 제한 안에 들어가면 그대로 "
                         u"두고, 넘으면 2패스 비트레이트로 제한에 맞춰 인코딩합니다."),
          QStringLiteral("[note] Fitting under a size: a result at the goal's quality (CRF) that "
                         "fits is kept as it is; otherwise two-pass bitrate encoding aims at the "
                         "limit.")}},
        {LogText::NoteFitCapped,
         {QStringLiteral(u"[안내] 용량 제한에 맞추기: 목표 화질로 제한 안에 들어가면 그대로 두고, "
                         u"넘으면 최고치를 제한한 평균 비트레이트로 인코딩합니다(하드웨어 "
                         u"인코더는 2패스를 하지 않습니다)."),
          QStringLiteral("[note] Fitting under a size: a result at the goal's quality that fits "
                         "is kept as it is; otherwise an average bitrate with a capped peak aims "
                         "at the limit (hardware encoders do no two-pass encoding).")}},
        {LogText::Encode, {QStringLiteral(u"[인코딩] %1"), QStringLiteral("[encode] %1")}},
        {LogText::FfmpegStarted,
         {QStringLiteral(u"[ffmpeg] 프로세스 시작 pid=%1"),
          QStringLiteral("[ffmpeg] process started pid=%1")}},
        {LogText::InputLength,
         {QStringLiteral(u"[meta] 입력 길이(Duration): %1s"),
          QStringLiteral("[meta] Input length (Duration): %1s")}},
        {LogText::Heartbeat,
         {QStringLiteral(u"[heartbeat] pid=%1 duration=%2 out\u2248%3s progress=%4"),
          QStringLiteral(u"[heartbeat] pid=%1 duration=%2 out\u2248%3s progress=%4")}},
        {LogText::FfmpegExitCode,
         {QStringLiteral(u"[ffmpeg] 종료 코드: %1"),
          QStringLiteral("[ffmpeg] exited with code %1")}},
        {LogText::GifsicleStarted,
         {QStringLiteral(u"[gifsicle] 프로세스 시작 pid=%1"),
          QStringLiteral("[gifsicle] process started pid=%1")}},
        {LogText::GifsicleExitCode,
         {QStringLiteral(u"[gifsicle] 종료 코드: %1"),
          QStringLiteral("[gifsicle] exited with code %1")}},
        {LogText::GifsicleStartFailed,
         {QStringLiteral(u"[오류] gifsicle 실행 실패: %1"),
          QStringLiteral("[error] gifsicle could not be started: %1")}},
        {LogText::StartFailed,
         {QStringLiteral(u"[오류] FFmpeg 실행 실패: %1"),
          QStringLiteral("[error] FFmpeg could not be started: %1")}},
        {LogText::Failed, {QStringLiteral(u"[실패] %1"), QStringLiteral("[failed] %1")}},
        {LogText::VideoDone,
         {QStringLiteral(u"[완료] 인코딩 성공"), QStringLiteral("[done] Encoding succeeded")}},
        {LogText::GifDone,
         {QStringLiteral(u"[완료] GIF 생성 성공"), QStringLiteral("[done] GIF created")}},
        {LogText::Exception, {QStringLiteral(u"[예외] %1"), QStringLiteral("[exception] %1")}},
        {LogText::Fatal, {QStringLiteral(u"[치명적] %1: %2"), QStringLiteral("[fatal] %1: %2")}},
        {LogText::Stopped,
         {QStringLiteral(u"[중지] 사용자가 작업을 중지했습니다."),
          QStringLiteral("[stopped] The job was stopped by the user.")}},
        {LogText::GoalOptimal,
         {QStringLiteral(u"최적(빠르고 작게)"), QStringLiteral("optimal (fast, smaller)")}},
        {LogText::GoalQuality, {QStringLiteral(u"품질 우선"), QStringLiteral("quality first")}},
        {LogText::GoalSmallest,
         {QStringLiteral(u"가장 작게(공유용)"), QStringLiteral("smallest (for sharing)")}},
        {LogText::GoalFit, {QStringLiteral(u"제한에 맞추기"), QStringLiteral("fit under a size")}},
        {LogText::DurationUnknown, {QStringLiteral(u"미확인"), QStringLiteral("unknown")}},
    };
    return table;
}

} // namespace

QString log_text(LogText text, const QString& lang) {
    const Texts texts = text_table().value(text);
    return lang == QLatin1String("ko") ? texts.ko : texts.en;
}

} // namespace quarnel::engine::detail
