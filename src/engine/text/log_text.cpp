/*
 * Supplies the lines a job writes to its own log, as a constant table of Korean and English texts
 * with one lookup over it. Callers normally enter through the log_line template, which gets the
 * raw text from log_text and replaces the markers with its values; log_text in turn asks the table
 * for the row and the language. Rows at the end of the table, and the two RangePeak rows, carry no
 * tag because they are values for other rows, so a full line may be built from the inside out.
 * There is no changing state, so any line can be asked for at any time.
 */
#include "engine/text/log_text.h"

namespace quarnel::engine::detail {

namespace {

// Both languages of every line side by side. The separators " · " are a space, U+00B7 MIDDLE
// DOT and a space; the dashes in the VideoToolbox note are U+2013 EN DASH, the one in the
// ffprobe line U+2014 EM DASH.
constexpr BilingualText<LogText> LOG_TEXTS[] = {
    {LogText::CheckFailed, u"[검증 실패] %1", u"[check failed] %1"},
    {LogText::StartInput, u"[시작] 입력: %1", u"[start] Input: %1"},
    {LogText::StartOutput, u"[시작] 출력: %1", u"[start] Output: %1"},
    {LogText::StartFfmpeg, u"[시작] FFmpeg: %1", u"[start] FFmpeg: %1"},
    {LogText::StartFfprobe, u"[시작] FFprobe(동봉, 선택): %1", u"[start] FFprobe (optional): %1"},
    {LogText::StartNoFfprobe, u"[시작] 동봉 ffprobe 없음 \u2014 길이는 ffmpeg Duration으로 추정.",
     u"[start] No ffprobe beside ffmpeg \u2014 the length comes from ffmpeg's Duration line."},
    {LogText::VideoSettings,
     u"[설정] 목표=%1 \u00b7 인코더=%2 \u00b7 해상도=%3 \u00b7 출력=%4 \u00b7 %5",
     u"[settings] goal=%1 \u00b7 encoder=%2 \u00b7 resolution=%3 \u00b7 output=%4 \u00b7 %5"},
    {LogText::GifSettings, u"[설정] 목표=%1 \u00b7 가로=%2px \u00b7 fps=%3 \u00b7 색=%4",
     u"[settings] goal=%1 \u00b7 width=%2px \u00b7 fps=%3 \u00b7 colors=%4"},
    {LogText::GifStart, u"[설정] 시작=%1s", u"[settings] start=%1s"},
    {LogText::GifLength, u"[설정] 길이=%1s", u"[settings] length=%1s"},
    {LogText::GifLengthToTheEnd, u"[설정] 길이=끝까지", u"[settings] length=to the end"},
    {LogText::StreamVideo, u"[설정] 영상 트랙 #%1 (%2, %3, %4프레임)",
     u"[settings] video stream #%1 (%2, %3, %4 frames)"},
    {LogText::StreamSound, u"[설정] 소리 트랙 #%1 (%2)", u"[settings] sound stream #%1 (%2)"},
    {LogText::StreamNoSound, u"[설정] 소리 트랙 없음", u"[settings] no sound stream"},
    {LogText::StreamsLeft, u"[안내] 다른 영상 트랙은 변환하지 않습니다: #%1",
     u"[note] the other video streams are not converted: #%1"},
    {LogText::RangeToneMapped,
     u"[설정] HDR(%1) → SDR: 공유하기 좋게 BT.709로 톤 매핑 (최고 밝기 %2)",
     u"[settings] HDR (%1) → SDR: tone-mapped to BT.709 for sharing (peak %2)"},
    {LogText::RangeKept, u"[설정] HDR(%1) 유지: H.265 Main10, 원본의 색 정보\u00b7밝기 정보 그대로",
     u"[settings] HDR (%1) kept: H.265 Main10 with the source's colour tags and light levels"},
    {LogText::RangePeakFromFrames, u"영상 자체의 정보", u"from the frames"},
    {LogText::RangePeakNits, u"%1 nit", u"%1 nits"},
    {LogText::GifRoute, u"[안내] GIF 경로: %1 — 화면의 %2 %가 바뀜, 피부색 %3 %",
     u"[note] GIF route: %1 — %2 % of the pixels change, skin tones %3 %"},
    {LogText::NoteVtbEngine,
     u"[안내] VideoToolbox는 Apple 미디어 엔진(VTEncoderXPCService)을 사용합니다. 활성 상태 "
     u"모니터의 'GPU' 열이 0%여도 정상일 수 있습니다.",
     u"[note] VideoToolbox uses Apple's media engine (VTEncoderXPCService). Activity Monitor's "
     u"'GPU' column may show 0% all the same."},
    {LogText::NoteVtbScale,
     u"[안내] HandBrake/Orvell 기준 VT -q:v 45\u201350=균형, 55\u201365=고품질. 재인코딩에는 CPU "
     u"H.265(권장)가 더 작고 선명할 수 있습니다.",
     u"[note] On the HandBrake/Orvell scale, VT -q:v 45\u201350 = balanced, 55\u201365 = high "
     u"quality. For re-encoding, CPU H.265 (recommended) can be smaller and sharper."},
    {LogText::NoteVtbResize,
     u"[안내] `-vf scale` 리사이즈는 CPU, 인코드만 VideoToolbox 하드웨어를 사용합니다.",
     u"[note] The `-vf scale` resize runs on the CPU; only the encoding uses the VideoToolbox "
     u"hardware."},
    {LogText::NoteNvenc,
     u"[안내] NVENC는 `-rc vbr -cq` 상수 품질(HandBrake NVENC 프리셋과 동일 계열)입니다. 품질 "
     u"모드에서 spatial/temporal AQ를 켭니다.",
     u"[note] NVENC runs at constant quality with `-rc vbr -cq` (the same family as HandBrake's "
     u"NVENC presets). The quality goal turns on spatial/temporal AQ."},
    {LogText::NoteCpu,
     u"[안내] CPU libx264/libx265 CRF 모드(HandBrake Constant Quality). 해상도별 RF 표는 "
     u"docs/ENCODING.md 참고.",
     u"[note] CPU libx264/libx265 in CRF mode (HandBrake's Constant Quality). The RF table per "
     u"resolution is in docs/ENCODING.md."},
    {LogText::NoteConstantQuality,
     u"[안내] 상수 품질(CRF/CQ/-q:v)만 사용합니다. 고정 비트레이트는 쓰지 않습니다. 용량\u00b7화질 "
     u"균형: '최적' + H.265(CPU/%1).",
     u"[note] Only constant quality (CRF/CQ/-q:v) is used, never a fixed bitrate. For a balance of "
     u"size and quality: 'Optimal' + H.265 (CPU/%1)."},
    {LogText::NoteFitTwoPass,
     u"[안내] 용량 제한에 맞추기: 목표 화질(CRF)로 제한 안에 들어가면 그대로 두고, 넘으면 2패스 "
     u"비트레이트로 제한에 맞춰 인코딩합니다.",
     u"[note] Fitting under a size: a result at the goal's quality (CRF) that fits is kept as it "
     u"is; otherwise two-pass bitrate encoding aims at the limit."},
    {LogText::NoteFitCapped,
     u"[안내] 용량 제한에 맞추기: 목표 화질로 제한 안에 들어가면 그대로 두고, 넘으면 최고치를 "
     u"제한한 평균 비트레이트로 인코딩합니다(하드웨어 인코더는 2패스를 하지 않습니다).",
     u"[note] Fitting under a size: a result at the goal's quality that fits is kept as it is; "
     u"otherwise an average bitrate with a capped peak aims at the limit (hardware encoders do no "
     u"two-pass encoding)."},
    {LogText::MetadataKept,
     u"[안내] 촬영 시각, 제목\u00b7설명, 카메라 정보(제조사\u00b7모델\u00b7소프트웨어)를 그대로 "
     u"옮기고, 세로 영상은 바로 선 화면으로 저장하며, 파일의 수정 시각을 원본과 같게 맞춥니다. %1",
     u"[note] The creation time, title, comment and camera tags (make, model, software) are "
     u"kept, a turned clip is saved upright, and the file gets the original's modified time. %1"},
    {LogText::MetadataKeptAvi,
     u"[안내] AVI에는 촬영 시각, 카메라 정보, 위치를 담을 수 없어 제목\u00b7설명만 옮깁니다. "
     u"세로 영상은 바로 선 화면으로 저장하고, 파일의 수정 시각을 원본과 같게 맞춥니다.",
     u"[note] AVI cannot hold the creation time, camera tags or location: only the title and "
     u"comment are kept. A turned clip is saved upright, and the file gets the original's "
     u"modified time."},
    {LogText::MetadataKeptGif,
     u"[안내] GIF에는 촬영 시각, 제목, 카메라 정보를 담을 수 없어 파일의 수정 시각만 원본과 같게 "
     u"맞춥니다.",
     u"[note] A GIF cannot hold the creation time, title or camera tags: only the file's modified "
     u"time follows the original's."},
    {LogText::FileTimeNotKept, u"[안내] 결과 파일의 수정 시각을 원본과 같게 맞추지 못했습니다: %1",
     u"[note] The result's modified time could not be set to the original's: %1"},
    {LogText::Encode, u"[인코딩] %1", u"[encode] %1"},
    {LogText::FfmpegStarted, u"[ffmpeg] 프로세스 시작 pid=%1", u"[ffmpeg] process started pid=%1"},
    {LogText::InputLength, u"[meta] 입력 길이(Duration): %1s",
     u"[meta] Input length (Duration): %1s"},
    {LogText::Heartbeat, u"[heartbeat] 작업 중 \u00b7 전체 %2 중 %1 인코딩됨",
     u"[heartbeat] still running \u00b7 %1 of %2 encoded"},
    {LogText::HeartbeatNoLength, u"[heartbeat] 작업 중 \u00b7 %1 인코딩됨 (전체 길이 알 수 없음)",
     u"[heartbeat] still running \u00b7 %1 encoded, length unknown"},
    {LogText::HeartbeatElapsed, u"[heartbeat] 작업 중 \u00b7 시작한 지 %1 지남",
     u"[heartbeat] still running \u00b7 %1 since it started"},
    {LogText::FfmpegExitCode, u"[ffmpeg] 종료 코드: %1", u"[ffmpeg] exited with code %1"},
    {LogText::GifsicleStarted, u"[gifsicle] 프로세스 시작 pid=%1",
     u"[gifsicle] process started pid=%1"},
    {LogText::GifsicleExitCode, u"[gifsicle] 종료 코드: %1", u"[gifsicle] exited with code %1"},
    {LogText::GifsicleVersion, u"[gifsicle] 버전 %1", u"[gifsicle] version %1"},
    {LogText::GifsicleStartFailed, u"[오류] gifsicle 실행 실패: %1",
     u"[error] gifsicle could not be started: %1"},
    {LogText::StartFailed, u"[오류] FFmpeg 실행 실패: %1",
     u"[error] FFmpeg could not be started: %1"},
    {LogText::Failed, u"[실패] %1", u"[failed] %1"},
    {LogText::VideoDone, u"[완료] 인코딩 성공", u"[done] Encoding succeeded"},
    {LogText::GifDone, u"[완료] GIF 생성 성공", u"[done] GIF created"},
    {LogText::Exception, u"[예외] %1", u"[exception] %1"},
    {LogText::Fatal, u"[치명적] %1: %2", u"[fatal] %1: %2"},
    {LogText::Stopped, u"[중지] 사용자가 작업을 중지했습니다.",
     u"[stopped] The job was stopped by the user."},
    {LogText::GoalOptimal, u"최적(빠르고 작게)", u"optimal (fast, smaller)"},
    {LogText::GoalQuality, u"품질 우선", u"quality first"},
    {LogText::GoalSmallest, u"가장 작게(공유용)", u"smallest (for sharing)"},
    {LogText::GoalFit, u"제한에 맞추기", u"fit under a size"},
    {LogText::RouteShared, u"정지 화면 — 팔레트 하나", u"still — one palette"},
    {LogText::RouteSharedSkinTones, u"피부색 정지 화면 — 팔레트 하나, 손실 압축 없이",
     u"still skin tones — one palette, no lossy packing"},
    {LogText::RoutePerFrame, u"움직임 — 프레임마다 팔레트", u"motion — a palette per frame"},
    {LogText::MetadataLocationDropped, u"위치 정보는 지웁니다.", u"The location is removed."},
    {LogText::MetadataLocationKept, u"위치 정보도 유지합니다.", u"The location is kept too."},
};

} // namespace

// Gives other files access to the rows, which are private to this one. Each row carries its own
// key, and that key, not the position, says which line it is: GifsicleVersion stands before
// GifsicleStartFailed here but after it in the enum. Code that walks the table must therefore not
// use the enum's number as an index. A new LogText value needs a row added by hand, because the
// array takes its length from the rows it has and compiles just as well with one fewer.
BilingualTable<LogText> log_text_table() {
    // The conversion from the array makes the table, and the return type names no row count, so
    // adding a line to the log leaves this function as it is. The array is a constant with static
    // storage and its texts are UTF-16 literals, so both exist for the whole run of the program,
    // and a table obtained early remains usable after this call has returned.
    return LOG_TEXTS;
}

// The result may still hold markers, and their numbers, not their places, tie them to the values.
// Heartbeat shows why: with "0:42" and "2:10" the English reads "0:42 of 2:10", while the Korean
// names %2 first and puts 2:10 ahead of 0:42. A part is looked up in the same language and filled
// first: RangePeakNits with "1000" gives "1000 nits", which then becomes %2 of RangeToneMapped and
// reads "(peak 1000 nits)". Passed on unfilled, its own %1 would stay in the log, since log_line
// replaces markers in one pass.
QString log_text(LogText text, const QString& lang) {
    // The language goes to the table unchecked, so the choice between the two sides is made there
    // and not here. When the table has no text for the key, value_or turns that into an empty
    // QString, so a caller gets a blank line and the job goes on. The same holds for a part:
    // without its row, the line around it is still written, with a gap where the part belongs.
    // log_line with values would then call arg on an empty string, which stays empty and makes Qt
    // print a warning about the missing marker.
    return log_text_table().text(text, lang).value_or(QString());
}

} // namespace quarnel::engine::detail
