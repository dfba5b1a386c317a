/*
 * Supplies the wording of the window in Korean and English: page labels, status lines, dialogs,
 * tips, the file list, drag-and-drop messages and desktop notifications. One constant table pairs
 * each text key with its two wordings, and one function hands that table to the rest of the
 * catalogue. Code that shows a text asks I18n for the key, which picks the wording for the current
 * language and fills the placeholders. An unknown key comes back as itself, so a key renamed here
 * but not at its callers appears raw on the screen instead of raising an error.
 */
#include "config/catalogue_rows.h"

// The texts of the window and its pages. Placeholders are filled by I18n::t ("{name}" with a
// number) or I18n::text ("{name}" with a text).

namespace quarnel::config::detail {

namespace {

constexpr TextRow WINDOW_TEXTS[] = {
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
    {u"result_kept", u"결과 파일은 지우지 않았으니 어느 쪽을 쓸지 직접 정하세요.",
     u"The result was kept, so you can decide which file to use."},
    {u"larger_tip_enlarged",
     u"그림이 원본보다 커졌습니다. '원본 해상도 (재인코딩만)'을 고르거나 '원본보다 크게 만들지 "
     u"않기'를 켜 보세요.",
     u"The picture was enlarged: choose 'Original (re-encode only)' or turn on 'Never enlarge'."},
    {u"larger_tip_h265", u"H.265 인코더를 골라 보세요. 같은 화질에서 더 작습니다.",
     u"Try the H.265 encoder: it is smaller at the same quality."},
    {u"larger_tip_video", u"해상도를 낮추거나 '용량 제한에 맞추기'를 골라 보세요.",
     u"Try a lower resolution, or 'Fit under a size'."},
    {u"larger_tip_gif",
     u"구간을 짧게 하거나 프레임 속도\u00B7가로 크기\u00B7색 수를 줄이거나 '가장 작게' 목표를 "
     u"써 보세요.",
     u"Try a shorter stretch, a lower frame rate, a narrower width, fewer colors or the "
     u"'Smallest' goal."},
    {u"larger_tip_gif_smallest",
     u"구간을 짧게 하거나 프레임 속도\u00B7가로 크기\u00B7색 수를 줄여 보세요.",
     u"Try a shorter stretch, a lower frame rate, a narrower width or fewer colors."},
    {u"larger_tip_gif_enlarged",
     u"GIF가 원본보다 넓어졌습니다. '원본보다 크게 만들지 않기'를 켜거나 더 좁은 가로 크기를 "
     u"골라 보세요.",
     u"The GIF was made wider than the clip: turn on 'Never enlarge' or choose a narrower width."},
    {u"queue_sum_grew", u"원본보다 커진 파일:", u"Files that grew:"},
    {u"row_waiting_enlarged", u"대기 \u00B7 원본보다 커짐", u"Waiting \u00B7 will be enlarged"},
    {u"row_unreadable", u"읽을 수 없는 파일", u"Cannot be read"},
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
    {u"start_after_last_frame",
     u"시작이 영상의 마지막 프레임이 시작되는 {last}초보다 뒤라서 GIF에 담을 화면이 없습니다.",
     u"The start is later than the clip's last frame, which begins at {last} s, so the GIF would "
     u"hold no picture."},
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
    {u"queue_stopped",
     u"중지됨 \u00B7 Export를 누르면 남은 {n}개를 중지된 파일부터 이어서 변환합니다.",
     u"Stopped \u00B7 Export goes on with the {n} left, the stopped file first."},
    {u"queue_nothing", u"변환할 파일이 없습니다. 파일을 추가하세요.",
     u"No file is left to convert. Add files to the list."},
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
    {u"never_enlarge", u"원본보다 크게 만들지 않기", u"Never enlarge"},
    {u"never_enlarge_tip",
     u"켜 두면 해상도는 가장 큰 크기입니다. 더 작은 영상은 제 크기를 유지하고, 세로 영상은 긴 "
     u"변이 해상도의 가로 크기를 넘지 않습니다.",
     u"On, the resolution is the largest size: a smaller clip keeps its own size, and a portrait "
     u"clip's longer side stays within the resolution's width."},
    {u"keep_location", u"위치 정보 유지", u"Keep location"},
    {u"keep_location_tip",
     u"켜면 촬영 위치(GPS)도 결과에 남깁니다. 끄면(기본) 공유한 영상이 찍은 곳을 알리지 않도록 "
     u"위치만 지우고, 촬영 시각\u00B7제목\u00B7카메라 정보는 그대로 둡니다.",
     u"On, the result keeps where the clip was filmed (GPS). Off (the default), only the location "
     u"is removed, so that a shared clip does not tell the place; the creation time, title and "
     u"camera tags stay."},
    {u"kept_tip_video",
     u"촬영 시각, 제목\u00B7설명, 카메라 정보(제조사\u00B7모델\u00B7소프트웨어)와 화면 방향을 "
     u"유지하고, 파일 날짜도 원본과 같게 맞춥니다. 위치 정보는 '위치 정보 유지'를 켰을 때만 "
     u"남깁니다. AVI에는 제목\u00B7설명만 담깁니다.",
     u"Keeps the creation time, title, comment, camera tags (make, model, software) and the "
     u"picture's orientation, and gives the file the original's date. The location stays only "
     u"with 'Keep location'. AVI holds only the title and comment."},
    {u"kept_tip_gif",
     u"GIF에는 촬영 시각이나 카메라 정보를 담을 수 없어, 파일 날짜만 원본과 같게 맞춥니다. 위치 "
     u"정보는 남지 않습니다.",
     u"A GIF cannot hold the creation time or camera tags: the file gets the original's date. No "
     u"location is kept."},
    {u"gif_never_enlarge_tip", u"켜 두면 더 좁은 영상은 제 가로 크기를 유지합니다.",
     u"On, a narrower clip keeps its own width."},
    {u"fit_resolution_note",
     u"용량 제한에 맞추기는 이 해상도를 넘지 않는 선에서 그림 크기를 직접 고르며, 원본보다 크게 "
     u"만들지 않습니다.",
     u"Fitting under a size picks the picture size itself, never above this resolution and never "
     u"larger than the clip."},
    {u"fit_width_note",
     u"용량 제한에 맞추기는 이 가로 크기를 넘지 않는 선에서 가로 크기를 직접 고르며, 원본보다 넓게 "
     u"만들지 않습니다.",
     u"Fitting under a size picks the width itself, never above this one and never wider than "
     u"the clip."},
    {u"hw_try_processor",
     u"프로세서(CPU) 인코더로 다시 변환할까요? 더 느리지만 어느 컴퓨터에서나 작동합니다.",
     u"Convert it again with the processor's (CPU) encoder? It is slower, but works on any "
     u"computer."},
    {u"hw_try_processor_yes", u"CPU로 다시 변환", u"Convert on the CPU"},
    {u"hw_try_processor_no", u"닫기", u"Close"},
    {u"encoder_unusable_here", u"이 컴퓨터에서는 쓸 수 없습니다: {reason}",
     u"Not usable on this computer: {reason}"},
    {u"encoder_unusable", u"'{encoder}' 인코더는 이 컴퓨터에서 쓸 수 없습니다: {reason}.",
     u"The encoder '{encoder}' cannot be used on this computer: {reason}."},
    {u"preview_needs_limit", u"올바른 용량 제한을 적으면 결과 이름이 나타납니다.",
     u"Enter a size limit that reads right to see the result's name."},
    {u"reveal_failed_file",
     u"폴더를 열 수 없었습니다. 파일의 경로를 클립보드에 복사했습니다:\n{path}",
     u"The folder could not be opened. The file's path has been copied to the clipboard:\n{path}"},
    {u"pass_status", u"패스 {n}/{m}", u"pass {n} of {m}"},
    {u"step_estimate", u"크기 예측", u"estimating the size"},
    {u"step_retry", u"한 번 더 시도", u"one more try"},
    {u"within_limit", u"{size} (제한 {limit})", u"{size} (limit {limit})"},
    // A desktop notification when a job or a list ends while the window is out of sight.
    {u"notice_done", u"완료 \u00B7 {name}", u"Done \u00B7 {name}"},
    {u"notice_failed", u"실패 \u00B7 {name}", u"Failed \u00B7 {name}"},
    {u"notice_show_window", u"창 보기", u"Show window"},
};

} // namespace

// The one way to reach the table from other source files, since WINDOW_TEXTS sits in an unnamed
// namespace. It returns the raw rows with both languages and unfilled placeholders; choosing a
// language and putting values in is left to I18n. The row order is kept, and detail::text_keys
// lists keys in table order, so moving a row moves its key there too.
TextTable window_texts() {
    // The array converts to a TextTable here, with its length deduced from the rows, so adding a
    // text needs no count to be updated. WINDOW_TEXTS has static storage and is constant: its rows
    // exist for the whole run and cannot change, whichever language is switched to.
    return WINDOW_TEXTS;
}

} // namespace quarnel::config::detail
