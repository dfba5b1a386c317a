/*
 * Holds the failure messages shown to the user, each in Korean and English under a key from
 * message_keys, and looks them up by key and language. A lookup goes through t, which asks the
 * table for the key and falls back to the general conversion failure when nothing is found, so a
 * caller gets a readable sentence even for a key without a row. Some failures have two rows, one
 * with advice for a GIF (a shorter stretch, a smaller width) and one for a video (a lower
 * resolution, another encoder); the caller picks between them by the key it passes.
 */
#include "engine/text/failure_texts.h"

namespace quarnel::engine {

namespace {

// The engine's own table, apart from the interface's catalogue, which the engine may not use. A
// constant array, whole before any code runs, so that other files' globals may use it.
constexpr BilingualText<QLatin1StringView> FAILURE_TEXTS[] = {
    {message_keys::INVALID_DATA,
     u"지원하지 않는 비디오 형식이거나 파일이 손상되었습니다.\n"
     u"다른 MP4\u00b7MOV 파일을 선택해 주세요.",
     u"This video format is not supported or the file may be damaged.\n"
     u"Please choose another MP4 or MOV file."},
    {message_keys::NO_VIDEO, u"비디오 스트림을 찾을 수 없습니다. 다른 파일을 선택해 주세요.",
     u"No video stream was found. Please choose another file."},
    {message_keys::FILE_MISSING, u"입력 파일을 찾을 수 없습니다.",
     u"The input file could not be found."},
    {message_keys::INPUT_IS_FOLDER,
     u"입력이 비디오 파일이 아니라 폴더입니다. 비디오 파일을 선택해 주세요.",
     u"The input is a folder, not a video file. Please choose a video file."},
    {message_keys::FILE_EMPTY, u"입력 파일이 비어 있습니다.", u"The input file is empty."},
    {message_keys::UNREADABLE,
     u"이 파일을 읽을 수 없습니다. 다른 비디오 파일을 선택해 주세요.\n"
     u"(일부 코덱\u00b7컨테이너는 지원되지 않을 수 있습니다.)",
     u"This file could not be read. Please choose another video file.\n"
     u"(Some codecs or containers are not supported.)"},
    {message_keys::HW_NVENC,
     u"GPU(NVENC) 인코딩에 실패했습니다.\n"
     u"인코더를 H.264 (CPU) 또는 H.265 (CPU)로 바꾼 뒤 다시 시도해 주세요.",
     u"GPU (NVENC) encoding failed.\n"
     u"Switch the encoder to H.264 (CPU) or H.265 (CPU) and try again."},
    {message_keys::HW_VTB,
     u"VideoToolbox 인코딩에 실패했습니다.\n"
     u"H.264 (CPU) 또는 H.265 (CPU)로 다시 시도해 주세요.",
     u"VideoToolbox encoding failed.\n"
     u"Try again with H.264 (CPU) or H.265 (CPU)."},
    {message_keys::GENERIC, u"변환에 실패했습니다. 다른 파일이나 설정으로 다시 시도해 주세요.",
     u"Conversion failed. Please try another file or settings."},
    {message_keys::DISK_FULL,
     u"디스크 공간이 부족해 출력 파일을 저장할 수 없습니다.\n"
     u"공간을 확보한 뒤 다시 시도해 주세요.",
     u"There is not enough disk space for the output file.\n"
     u"Free up some space and try again."},
    {message_keys::OUTPUT_UNWRITABLE,
     u"출력 폴더에 파일을 만들 수 없습니다.\n"
     u"폴더의 쓰기 권한을 확인하거나, 비디오를 쓰기 가능한 폴더로 옮겨 주세요.",
     u"The output folder cannot be written to.\n"
     u"Check the folder's permissions, or move the video to a folder you can write to."},
    {message_keys::FFMPEG_MISSING,
     u"FFmpeg를 찾을 수 없거나 실행할 수 없습니다.\n"
     u"FFmpeg를 설치하거나(예: \"sudo apt install ffmpeg\" 또는 ffmpeg.org) QUARNEL_FFMPEG 환경 "
     u"변수에 ffmpeg 실행 파일의 경로를 지정해 주세요.",
     u"FFmpeg could not be found or started.\n"
     u"Install it (e.g. \"sudo apt install ffmpeg\", or from ffmpeg.org) or set the QUARNEL_FFMPEG "
     u"variable to the path of the ffmpeg program."},
    {message_keys::KILLED_BY_SYSTEM,
     u"시스템이 FFmpeg를 강제로 멈췄습니다(대개 메모리가 부족할 때입니다).\n"
     u"더 짧은 구간이나 더 작은 가로 크기로 다시 시도해 주세요.",
     u"The system stopped FFmpeg, usually because memory ran out.\n"
     u"Try again with a shorter stretch or a smaller width."},
    {message_keys::KILLED_BY_SYSTEM_VIDEO,
     u"시스템이 FFmpeg를 강제로 멈췄습니다(대개 메모리가 부족할 때입니다).\n"
     u"더 낮은 해상도나 다른 인코더로 다시 시도해 주세요.",
     u"The system stopped FFmpeg, usually because memory ran out.\n"
     u"Try again with a lower resolution or another encoder."},
    {message_keys::EMPTY_OUTPUT,
     u"고른 구간에 화면이 하나도 없어 GIF를 만들지 못했습니다.\n"
     u"시작을 더 앞으로 옮겨 다시 시도해 주세요.",
     u"The chosen stretch held no picture, so no GIF was made.\n"
     u"Choose an earlier start and try again."},
    {message_keys::EMPTY_OUTPUT_VIDEO,
     u"클립에 인코딩할 화면이 없어 영상을 만들지 못했습니다.\n"
     u"파일이 제대로 재생되는지 확인하거나 다른 파일을 골라 주세요.",
     u"The clip held no picture to encode, so no video was made.\n"
     u"Check that the file plays, or choose another one."},
    {message_keys::GIFSICLE_MISSING,
     u"'가장 작게'에는 gifsicle 프로그램이 필요합니다.\n"
     u"설치해 주세요(예: \"sudo apt install gifsicle\", macOS는 \"brew install gifsicle\"). 또는 "
     u"QUARNEL_GIFSICLE 환경 변수에 그 경로를 지정해 주세요.",
     u"'Smallest' needs the gifsicle program.\n"
     u"Install it (e.g. \"sudo apt install gifsicle\", or \"brew install gifsicle\" on macOS) or "
     u"set the QUARNEL_GIFSICLE variable to its path."},
    {message_keys::GIFSICLE_UNSUPPORTED,
     u"'가장 작게'에는 gifsicle 1.92 이상이 필요한데, 찾은 gifsicle은 더 오래되었거나 버전을 "
     u"알려 주지 않습니다.\n새 버전을 설치하거나 QUARNEL_GIFSICLE 환경 변수에 그 경로를 지정해 "
     u"주세요.",
     u"'Smallest' needs gifsicle 1.92 or newer; the gifsicle found is older or does not tell its "
     u"version.\nInstall a newer one or set the QUARNEL_GIFSICLE variable to its path."},
    {message_keys::DOLBY_VISION_ONLY,
     u"이 돌비 비전 영상에는 다른 플레이어가 보여 줄 수 있는 기본 화면이 없어 변환할 수 "
     u"없습니다.\n촬영한 휴대폰이나 편집 앱에서 HDR10, HLG 또는 SDR로 내보낸 뒤 다시 시도해 "
     u"주세요.",
     u"This Dolby Vision video has no standard picture that other players can show, so it cannot "
     u"be converted.\nExport it as HDR10, HLG or SDR from the phone or editing app, then try "
     u"again."},
    {message_keys::PROBE_TIMED_OUT,
     u"파일을 읽는 데 너무 오래 걸렸습니다. 컴퓨터가 바쁠 수 있습니다.\n잠시 후 다시 시도해 "
     u"주세요.",
     u"The file took too long to read; the computer may be busy.\nPlease try again in a "
     u"moment."},
};

} // namespace

namespace detail {

// The array converts to the table type on return. It has static storage, so the result stays
// usable after the call even if it only refers to the rows. Both t and code outside this unit can
// reach the rows through here, while the array itself stays private to the unit.
BilingualTable<QLatin1StringView> failure_text_table() {
    return FAILURE_TEXTS;
}

// An unknown key is not reported to the caller: it reads the same as a general failure. A key
// missing its row therefore shows up only as a vaguer message, which makes it worth adding the row
// together with the key. The language is handed on as given, and the table decides which of the
// two texts it selects.
QString t(const QString& key, const QString& lang) {
    const BilingualTable<QLatin1StringView> table = failure_text_table();
    if (std::optional<QString> text = table.text(key, lang)) {
        return *text;
    }
    // The result is dereferenced without a test, so the GENERIC row has to stay in FAILURE_TEXTS:
    // an empty optional here would be undefined behaviour.
    return *table.text(message_keys::GENERIC, lang);
}

} // namespace detail

} // namespace quarnel::engine
