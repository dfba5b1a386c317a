#include "config/i18n.h"

#include "config/catalogue_rows.h"
#include "config/settings.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringView>

#include <span>

using namespace Qt::StringLiterals;

namespace quarnel::config {

namespace {

// One catalogue row: a key or identifier with its Korean and English text.
using Row = detail::TextRow;

struct IntRow {
    int id;
    QStringView ko;
    QStringView en;
};

constexpr Row TEXT[] = {
    {u"app_subtitle", u"아래 탭에서 비디오 리사이즈 또는 GIF 만들기를 선택하세요.",
     u"Use tabs below for 'Resize Video' or 'Make GIF'."},
    {u"tab_mp4", u"비디오 리사이즈", u"Resize Video"},
    {u"tab_gif", u"GIF 만들기", u"Make GIF"},
    {u"language", u"언어", u"Language"},
    {u"appearance", u"테마", u"Theme"},
    {u"input_file", u"입력 파일", u"Input file"},
    {u"input_hint", u"MP4, MOV, MKV, AVI 등 비디오 파일을 선택하세요.",
     u"Select MP4, MOV, MKV, AVI, or other video files."},
    {u"browse", u"파일 선택\u2026", u"Choose file\u2026"},
    {u"resolution", u"해상도", u"Resolution"},
    {u"goal", u"변환 목표", u"Target"},
    {u"encoder", u"비디오 인코딩", u"Video encoding"},
    {u"output_format", u"출력 포맷", u"Output format"},
    {u"audio", u"오디오 AAC", u"Audio AAC"},
    {u"output", u"출력", u"Output"},
    {u"output_mp4_hint",
     u"같은 폴더에 name_QNo / name_QNq720p 형식으로 저장됩니다. 기본은 원본과 동일 포맷입니다.",
     u"Saved as name_QNo / name_QNq720p in the same folder. Default keeps the input format."},
    {u"output_gif_hint", u"같은 폴더에 name_QNo480.gif / name_QNq720.gif 형식으로 저장됩니다.",
     u"Saved as name_QNo480.gif / name_QNq720.gif in the same folder."},
    {u"export", u"Export (변환)", u"Export"},
    {u"ready", u"준비됨", u"Ready"},
    {u"analyzing", u"길이 분석 중\u2026", u"Analyzing duration\u2026"},
    {u"encoding", u"인코딩 중\u2026", u"Encoding\u2026"},
    {u"done", u"완료", u"Done"},
    {u"failed", u"실패", u"Failed"},
    {u"file_selected", u"파일 선택됨", u"File selected"},
    {u"file_duration", u"파일 선택됨 \u00B7 길이 약 {h}:{m:02d}:{s:02d}",
     u"File selected \u00B7 approx. {h}:{m:02d}:{s:02d}"},
    {u"gif_width", u"가로 크기", u"Width"},
    {u"gif_fps", u"프레임 속도", u"Frame rate"},
    {u"gif_fps_note", u"프레임 속도: {fps} fps", u"Frame rate: {fps} fps"},
    {u"gif_colors", u"색 수", u"Colors"},
    {u"gif_goal", u"목표", u"Target"},
    {u"start_sec", u"시작(초)", u"Start (sec)"},
    {u"duration_sec", u"길이(초)", u"Length (sec)"},
    {u"duration_ph", u"비우면 끝까지", u"Empty = until end"},
    {u"gif_tip", u"GIF는 MP4보다 훨씬 큽니다. 짧은 구간\u00B7낮은 fps\u00B7좁은 가로를 권장합니다.",
     u"GIFs are much larger than MP4. Use a short clip, lower fps, and narrow width."},
    {u"dlg_info", u"알림", u"Notice"},
    {u"dlg_error", u"오류", u"Error"},
    {u"dlg_ok", u"완료", u"Done"},
    {u"dlg_fail", u"실패", u"Failed"},
    {u"pick_file", u"먼저 변환할 파일을 선택해 주세요.", u"Please choose a file to convert first."},
    {u"same_path", u"입\u00B7출력 경로가 같을 수 없습니다.",
     u"Input and output paths cannot be the same."},
    {u"success", u"변환이 완료되었습니다.", u"Conversion completed."},
    {u"browse_video", u"비디오 선택", u"Choose video"},
    {u"browse_title_gif", u"동영상 선택", u"Choose video"},
    {u"filetype_video", u"비디오", u"Video"},
    {u"filetype_all", u"모든 파일", u"All files"},
    {u"copyright", u"\u00A9 2026 Quarnel. 모든 권리 보유.",
     u"\u00A9 2026 Quarnel. All rights reserved."},
    {u"support_link", u"지원 및 문의", u"Support & feedback"},
    // Texts of the window beyond the base catalogue.
    {u"settings_not_saved",
     u"선택한 설정은 지금 적용되었지만 저장하지 못했습니다. 다음에 실행할 때는 이전 설정으로 "
     u"시작합니다.",
     u"Your choice applies now, but it could not be saved. Quarnel will start with the previous "
     u"setting next time."},
    {u"about_title", u"Quarnel 정보", u"About Quarnel"},
    {u"about_version", u"버전 {version}", u"Version {version}"},
    {u"about_ffmpeg", u"FFmpeg: {path}", u"FFmpeg: {path}"},
    {u"about_ffmpeg_missing",
     u"FFmpeg를 찾을 수 없습니다. 패키지 관리자로 설치하거나(예: sudo apt install ffmpeg) "
     u"QUARNEL_FFMPEG 환경 변수에 ffmpeg 실행 파일의 경로를 지정해 주세요.",
     u"FFmpeg was not found. Install it with your package manager (for example sudo apt install "
     u"ffmpeg) or set the QUARNEL_FFMPEG environment variable to the ffmpeg executable."},
    {u"about_licenses",
     u"Quarnel은 Qt {qt}(GNU LGPL v3)로 만들었습니다. 변환은 별도 프로그램인 FFmpeg가 "
     u"수행하며, FFmpeg는 자체 라이선스(빌드에 따라 GNU LGPL v2.1 이상 또는 GNU GPL)를 "
     u"따릅니다. '가장 작게' GIF는 별도 프로그램인 gifsicle(GNU GPL v2)이 한 번 더 줄입니다.",
     u"Quarnel is built with Qt {qt} (GNU LGPL v3). Conversions are done by FFmpeg, a separate "
     u"program under its own licence (GNU LGPL v2.1 or later, or GNU GPL, depending on the "
     u"build). 'Smallest' GIFs are shrunk further by gifsicle, a separate program under the GNU "
     u"GPL v2."},
    {u"close_title", u"변환 중", u"Conversion running"},
    {u"close_busy",
     u"변환이 아직 진행 중입니다. 중지하고 닫을까요?\n작성 중이던 파일은 삭제됩니다.",
     u"A conversion is still running. Stop it and close?\nThe unfinished file will be deleted."},
    {u"close_stop", u"중지하고 닫기", u"Stop and close"},
    {u"close_keep", u"계속 변환", u"Keep converting"},
    {u"stopped", u"중지됨", u"Stopped"},
    {u"stop", u"중지", u"Stop"},
    {u"encoding_pct", u"인코딩 중\u2026 {pct}%", u"Encoding\u2026 {pct}%"},
    {u"time_left", u"약 {time} 남음", u"about {time} left"},
    {u"done_sizes", u"완료 \u00B7 {sizes}", u"Done \u00B7 {sizes}"},
    {u"log_sizes", u"[크기] {sizes}", u"[size] {sizes}"},
    {u"result_larger", u"결과 파일이 원본보다 큽니다: {sizes}",
     u"The result is larger than the input: {sizes}"},
    {u"larger_tip_video",
     u"해상도를 낮추거나 H.265 인코더로 다시 해 보세요. 결과 파일은 지우지 않았으니 어느 쪽을 "
     u"쓸지 직접 정하세요.",
     u"Try a lower resolution or the H.265 encoder. The result was kept, so you can decide "
     u"which file to use."},
    {u"larger_tip_gif",
     u"구간을 짧게 하거나 프레임 속도\u00B7가로 크기\u00B7색 수를 줄이거나 '가장 작게' 목표를 "
     u"써 보세요. 결과 파일은 지우지 않았습니다.",
     u"Try a shorter stretch, a lower frame rate, a narrower width, fewer colors or the "
     u"'Smallest' goal. The result was kept."},
    {u"show_in_folder", u"폴더에서 보기", u"Show in folder"},
    {u"output_written", u"저장된 파일", u"Saved file"},
    {u"saved_as", u"저장된 파일: {name}", u"Saved as {name}"},
    {u"output_frame", u"결과 화면 크기: {size}", u"Result frame: {size}"},
    {u"output_frame_enlarged", u"결과 화면 크기: {size} \u00B7 원본({input})보다 크게 확대됩니다",
     u"Result frame: {size} \u00B7 the video will be enlarged from {input}"},
    {u"time_unreadable", u"시작과 길이는 초, 분:초, 시:분:초로 적어 주세요 (예: {examples}).",
     u"Enter start and length as seconds, m:ss or h:mm:ss (for example {examples})."},
    {u"gifsicle_note", u"'가장 작게'에는 gifsicle 프로그램이 필요합니다. {how}",
     u"'Smallest' needs the gifsicle program. {how}"},
    {u"gifsicle_how_linux", u"터미널에서 \"sudo apt install gifsicle\"로 설치해 주세요.",
     u"Install it with \"sudo apt install gifsicle\" in a terminal."},
    {u"gifsicle_how_macos", u"터미널에서 \"brew install gifsicle\"로 설치해 주세요.",
     u"Install it with \"brew install gifsicle\" in a terminal."},
    {u"gifsicle_how_windows", u"gifsicle.exe를 Quarnel 프로그램과 같은 폴더에 넣어 주세요.",
     u"Put gifsicle.exe in the same folder as Quarnel."},
    {u"long_gif_title", u"긴 GIF", u"A long GIF"},
    {u"long_gif_question",
     u"만들 GIF의 길이는 {length}입니다. GIF는 보통 몇 초 길이이며, 길면 파일이 아주 커지고 "
     u"만드는 데 오래 걸립니다.\n그래도 만들까요?",
     u"The GIF would be {length} long. GIFs are usually a few seconds; a long one makes a very "
     u"large file and takes a long time.\nMake it anyway?"},
    {u"long_gif_yes", u"그래도 만들기", u"Make it anyway"},
    {u"long_gif_no", u"돌아가기", u"Go back"},
    {u"start_past_end", u"시작이 영상 길이({length})와 같거나 그보다 뒤입니다.",
     u"The start is at or past the end of the clip ({length})."},
    {u"copy_path", u"경로 복사", u"Copy path"},
    {u"reveal_failed", u"폴더를 열 수 없었습니다. 경로를 클립보드에 복사했습니다:\n{path}",
     u"The folder could not be opened. Its path has been copied to the clipboard:\n{path}"},
    {u"drop_busy", u"변환 중에는 파일을 바꿀 수 없습니다. 끝난 뒤에 놓아 주세요.",
     u"A conversion is running. Drop the file again when it has finished."},
    {u"drop_not_file", u"이 컴퓨터에 있는 파일이 아닙니다.",
     u"That is not a file on this computer."},
    {u"drop_no_videos", u"이 폴더에는 비디오 파일이 없습니다.",
     u"There are no video files in this folder."},
    {u"drop_skipped", u"비디오 파일이 아닌 항목 {n}개는 건너뛰었습니다.",
     u"Skipped, not video files: {n}"},
    {u"queue_added", u"목록에 파일 {n}개를 추가했습니다.", u"Added to the list: {n}"},
    {u"queue_already", u"이미 목록에서 기다리는 파일입니다.",
     u"Those files are already waiting in the list."},
    {u"input_files", u"입력 파일 ({n}개)", u"Input files ({n})"},
    {u"add_files", u"파일 추가\u2026", u"Add files\u2026"},
    {u"queue_clear", u"목록 비우기", u"Clear list"},
    {u"queue_remove", u"목록에서 빼기", u"Remove from the list"},
    {u"queue_note", u"변환 중에는 설정이 잠깁니다. 도중에 추가한 파일도 같은 설정으로 변환됩니다.",
     u"Settings are locked while the list runs; files added meanwhile use the same settings."},
    {u"queue_output_hint",
     u"각 결과는 원본과 같은 폴더에 새 이름으로 저장됩니다. 기존 파일은 덮어쓰지 않습니다.",
     u"Each result is saved beside its input under a new name; no file is overwritten."},
    {u"row_waiting", u"대기", u"Waiting"},
    {u"row_running", u"변환 중 {pct}%", u"Converting {pct}%"},
    {u"row_done", u"완료 \u00B7 {sizes}", u"Done \u00B7 {sizes}"},
    {u"row_failed", u"실패 \u00B7 {message}", u"Failed \u00B7 {message}"},
    {u"row_stopped", u"중지됨", u"Stopped"},
    {u"queue_ready", u"파일 {n}개 \u00B7 대기 {waiting}개", u"{n} files \u00B7 {waiting} waiting"},
    {u"queue_status", u"파일 {total}개 중 {pos}번째 \u00B7 {pct}%",
     u"File {pos} of {total} \u00B7 {pct}%"},
    {u"queue_time_left", u"전체 약 {time} 남음", u"about {time} left in all"},
    {u"queue_stopped", u"중지됨 \u00B7 대기 {n}개는 Export로 이어서 변환합니다.",
     u"Stopped \u00B7 Export continues with the {n} waiting."},
    {u"queue_nothing", u"대기 중인 파일이 없습니다. 파일을 추가하세요.",
     u"No file is waiting. Add files to the list."},
    {u"queue_missing", u"파일을 찾을 수 없습니다.", u"The file is no longer there."},
    {u"dlg_queue", u"목록 변환 완료", u"List finished"},
    {u"queue_sum_counts", u"완료 {done}개 \u00B7 실패 {failed}개 \u00B7 중지 {stopped}개",
     u"{done} done \u00B7 {failed} failed \u00B7 {stopped} stopped"},
    {u"queue_sum_sizes", u"합계: {sizes}", u"In total: {sizes}"},
    {u"queue_sum_failures", u"실패한 파일:", u"Failed files:"},
    {u"queue_sum_folder", u"결과 폴더: {path}", u"Results in: {path}"},
    {u"dlg_from_page", u"{page} \u00B7 {title}", u"{page} \u00B7 {title}"},
    {u"size_limit", u"용량 제한", u"Size limit"},
    {u"size_limit_unreadable",
     u"용량 제한은 10 MB, 2.5 GB처럼 숫자와 KB\u00B7MB\u00B7GB로 적어 주세요 (100 KB 이상).",
     u"Enter the size limit as a number with KB, MB or GB, such as 10 MB or 2.5 GB (at least "
     u"100 KB)."},
    {u"pass_status", u"패스 {n}/{m}", u"pass {n} of {m}"},
    {u"within_limit", u"{size} (제한 {limit})", u"{size} (limit {limit})"},
};

constexpr Row RESOLUTIONS[] = {
    {u"480", u"480p (854\u00D7480)", u"480p (854\u00D7480)"},
    {u"720", u"720p (1280\u00D7720)", u"720p (1280\u00D7720)"},
    {u"1080", u"1080p (1920\u00D71080)", u"1080p (1920\u00D71080)"},
    {u"original", u"원본 해상도 (재인코딩만)", u"Original (re-encode only)"},
};

constexpr Row GOALS[] = {
    {u"optimal", u"최적 \u2014 빠르게 + 용량 줄이기 (권장)",
     u"Optimal \u2014 fast + smaller size (recommended)"},
    {u"quality", u"품질 우선 \u2014 느려도 선명하게", u"Quality \u2014 slower, sharper"},
    {u"fit", u"용량 제한에 맞추기 \u2014 보내기용", u"Fit under a size \u2014 for sending"},
};

constexpr IntRow AUDIO[] = {
    {160, u"160 kbps", u"160 kbps"},
    {128, u"128 kbps (권장)", u"128 kbps (recommended)"},
    {96, u"96 kbps", u"96 kbps"},
    {64, u"64 kbps (음성 위주)", u"64 kbps (voice)"},
};

// The audio lookup falls back to the recommended bitrate rather than the first entry.
constexpr int AUDIO_FALLBACK_KBPS = 128;

constexpr Row GIF_WIDTHS[] = {
    {u"w480", u"480 px (권장)", u"480 px (recommended)"},
    {u"w720", u"720 px", u"720 px"},
    {u"w1080", u"1080 px", u"1080 px"},
};

constexpr IntRow GIF_COLORS[] = {
    {128, u"128색 (작은 용량)", u"128 colors (smaller)"},
    {256, u"256색 (선명)", u"256 colors (sharp)"},
};

constexpr Row GIF_GOALS[] = {
    {u"optimal", u"최적 \u2014 빠르고 용량 작게", u"Optimal \u2014 fast, smaller"},
    {u"quality", u"품질 \u2014 느려도 깔끔하게", u"Quality \u2014 slower, cleaner"},
    {u"smallest", u"가장 작게 \u2014 공유용", u"Smallest \u2014 for sharing"},
    {u"fit", u"용량 제한에 맞추기", u"Fit under a size"},
};

constexpr Row APPEARANCE_MODES[] = {
    {u"system", u"자동", u"Auto"},
    {u"light", u"라이트", u"Light"},
    {u"dark", u"다크", u"Dark"},
};

constexpr Row OUTPUT_FORMATS[] = {
    {u"same", u"원본과 동일 (권장)", u"Same as input (recommended)"},
    {u"mp4", u"MP4 (.mp4)", u"MP4 (.mp4)"},
    {u"mov", u"MOV (.mov)", u"MOV (.mov)"},
    {u"mkv", u"MKV (.mkv)", u"MKV (.mkv)"},
    {u"m4v", u"M4V (.m4v)", u"M4V (.m4v)"},
    {u"avi", u"AVI (.avi)", u"AVI (.avi)"},
};

// macOS puts H.265 on the processor first; its label differs from the other systems'.
constexpr Row ENCODERS_MACOS[] = {
    {u"cpu_h265", u"H.265 (CPU) \u2014 용량\u00B7화질 균형 (권장)",
     u"H.265 (CPU) \u2014 balanced size & quality (recommended)"},
    {u"cpu_h264", u"H.264 (CPU) \u2014 호환성 최고", u"H.264 (CPU) \u2014 best compatibility"},
    {u"vtb_h264", u"H.264 \u2014 Apple VideoToolbox (빠름, CPU보다 용량 큼)",
     u"H.264 \u2014 Apple VideoToolbox (fast, larger than CPU)"},
    {u"vtb_hevc", u"H.265 \u2014 Apple VideoToolbox (빠름, CPU보다 용량 큼)",
     u"H.265 \u2014 Apple VideoToolbox (fast, larger than CPU H.265)"},
};

// Windows offers NVENC; other systems get only the first two (processor) entries.
constexpr Row ENCODERS_WINDOWS[] = {
    {u"cpu_h264", u"H.264 (CPU) \u2014 호환성 최고", u"H.264 (CPU) \u2014 best compatibility"},
    {u"cpu_h265", u"H.265 (CPU) \u2014 용량 가장 작게 (느릴 수 있음)",
     u"H.265 (CPU) \u2014 smallest size (may be slow)"},
    {u"nvenc_h264", u"H.264 \u2014 NVIDIA NVENC (빠름)", u"H.264 \u2014 NVIDIA NVENC (fast)"},
    {u"nvenc_hevc", u"H.265 \u2014 NVIDIA NVENC (빠름, 용량은 CPU H.265보다 덜 작을 수 있음)",
     u"H.265 \u2014 NVIDIA NVENC (fast)"},
};
constexpr std::size_t CPU_ENCODER_COUNT = 2;

constexpr Row LANG_LABELS[] = {
    {u"ko", u"한국어", u"한국어"},
    {u"en", u"English", u"English"},
};

bool is_english(const QString& lang) {
    return lang == "en"_L1;
}

TextOptions text_options(std::span<const Row> rows, const QString& lang) {
    const bool english = is_english(lang);
    TextOptions options;
    options.reserve(static_cast<qsizetype>(rows.size()));
    for (const Row& row : rows) {
        options.append({row.id.toString(), (english ? row.en : row.ko).toString()});
    }
    return options;
}

IntOptions int_options(std::span<const IntRow> rows, const QString& lang) {
    const bool english = is_english(lang);
    IntOptions options;
    options.reserve(static_cast<qsizetype>(rows.size()));
    for (const IntRow& row : rows) {
        options.append({row.id, (english ? row.en : row.ko).toString()});
    }
    return options;
}

// The texts of every table: the window's, then the command line's.
QList<std::span<const Row>> text_tables() {
    return {std::span<const Row>(TEXT), detail::cli_text_rows()};
}

// Key -> row of a text table, built once.
const QHash<QStringView, const Row*>& text_index() {
    static const QHash<QStringView, const Row*> index = [] {
        QHash<QStringView, const Row*> built;
        for (const std::span<const Row> table : text_tables()) {
            for (const Row& row : table) {
                built.insert(row.id, &row);
            }
        }
        return built;
    }();
    return index;
}

// What to do to get gifsicle, on each system.
QString gifsicle_how_key(Os os) {
    switch (os) {
    case Os::MacOS:
        return u"gifsicle_how_macos"_s;
    case Os::Windows:
        return u"gifsicle_how_windows"_s;
    case Os::Linux:
        break;
    }
    return u"gifsicle_how_linux"_s;
}

// Replaces "{name}" and "{name:0Nd}" for the names that have a value; everything else in the
// text, including placeholders without a value, is kept as written.
QString fill_placeholders(const QString& text, const TextValues& values) {
    static const QRegularExpression placeholder(
        u"\\{([A-Za-z_][A-Za-z0-9_]*)(?::0([1-9][0-9]?)d)?\\}"_s);
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    auto matches = placeholder.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const auto value = values.constFind(match.captured(1));
        if (value == values.constEnd()) {
            continue;
        }
        out += QStringView(text).sliced(copied, match.capturedStart() - copied);
        const qint64 number = value.value();
        QString digits = QString::number(number < 0 ? -static_cast<quint64>(number)
                                                    : static_cast<quint64>(number));
        const qsizetype width = match.hasCaptured(2) ? match.captured(2).toInt() : 0;
        const qsizetype sign = number < 0 ? 1 : 0;
        if (digits.size() + sign < width) {
            digits.prepend(QString(width - sign - digits.size(), u'0'));
        }
        if (number < 0) {
            digits.prepend(u'-');
        }
        out += digits;
        copied = match.capturedEnd();
    }
    out += QStringView(text).sliced(copied);
    return out;
}

} // namespace

namespace detail {

TextOptions encoders_for_platform(const QString& lang, Os os) {
    switch (os) {
    case Os::MacOS:
        return text_options(ENCODERS_MACOS, lang);
    case Os::Windows:
        return text_options(ENCODERS_WINDOWS, lang);
    case Os::Linux:
        break;
    }
    return text_options(std::span<const Row>(ENCODERS_WINDOWS).first(CPU_ENCODER_COUNT), lang);
}

QStringList text_keys() {
    QStringList keys;
    for (const std::span<const Row> table : text_tables()) {
        for (const Row& row : table) {
            keys.append(row.id.toString());
        }
    }
    return keys;
}

} // namespace detail

I18n::I18n(const QString& lang) {
    const QString code = lang.isEmpty() ? get_language() : lang;
    lang_ = is_supported_language(code) ? code : QString(DEFAULT_LANG);
}

QString I18n::t(const QString& key, const TextValues& values) const {
    const auto found = text_index().constFind(QStringView(key));
    if (found == text_index().constEnd()) {
        return key;
    }
    const QString text = (is_english(lang_) ? found.value()->en : found.value()->ko).toString();
    if (values.isEmpty()) {
        return text;
    }
    return fill_placeholders(text, values);
}

QString I18n::text(const QString& key, const TextArgs& args) const {
    QString result = t(key);
    for (auto it = args.constBegin(); it != args.constEnd(); ++it) {
        result.replace(u'{' + it.key() + u'}', it.value());
    }
    return result;
}

QString I18n::gifsicle_note(Os os) const {
    return text(u"gifsicle_note"_s, {{u"how"_s, t(gifsicle_how_key(os))}});
}

TextOptions I18n::resolutions() const {
    return text_options(RESOLUTIONS, lang_);
}

TextOptions I18n::goals() const {
    return text_options(GOALS, lang_);
}

IntOptions I18n::audio() const {
    return int_options(AUDIO, lang_);
}

TextOptions I18n::gif_widths() const {
    return text_options(GIF_WIDTHS, lang_);
}

IntOptions I18n::gif_colors() const {
    return int_options(GIF_COLORS, lang_);
}

TextOptions I18n::gif_goals() const {
    return text_options(GIF_GOALS, lang_);
}

TextOptions I18n::appearance_modes() const {
    return text_options(APPEARANCE_MODES, lang_);
}

TextOptions I18n::output_formats() const {
    return text_options(OUTPUT_FORMATS, lang_);
}

TextOptions I18n::encoders(Os os) const {
    return detail::encoders_for_platform(lang_, os);
}

TextOptions I18n::lang_labels() {
    return text_options(LANG_LABELS, QString(DEFAULT_LANG));
}

int I18n::int_from_audio_label(const QString& label, const IntOptions& audio_options) {
    for (const auto& [kbps, text] : audio_options) {
        if (text == label) {
            return kbps;
        }
    }
    return AUDIO_FALLBACK_KBPS;
}

void I18n::change_language(const QString& code) {
    if (!is_supported_language(code)) {
        return;
    }
    lang_ = code;
    set_language(code);
}

} // namespace quarnel::config
