/*
 * Holds the command-line program's wording in Korean and English and hands it out as one table.
 * I18n searches this table after the window's, picks the column for its language and fills the
 * placeholders: I18n::text puts in strings such as {option} or {path}, and I18n::t puts in whole
 * numbers such as {done} or {count}. The code that prints a text knows only its key, so wording
 * can change here alone, while a changed key or placeholder name also needs a change where it is
 * used.
 */
#include "config/catalogue_rows.h"

// The texts of quarnel-cli: its help, its usage errors and its summary. Placeholders are
// filled by I18n::text; {choices} is always a list of the names the option accepts.

namespace quarnel::config::detail {

namespace {

// A key is searched from the top and the first match wins, so a second row with the same key would
// never be shown. Both texts of a row need the same placeholder names, though their order may
// differ: a name the caller gives no value for is printed with its braces. Neighbouring literals
// are joined without a space, so a piece that ends between words carries the space itself. Korean
// particles after a placeholder are written in both forms, as in 은(는), because the right one
// depends on the value. Option and encoder names written out in a text, such as cpu_h265, do not
// follow a renaming elsewhere.
constexpr TextRow CLI_TEXTS[] = {
    // Help.
    {u"cli_about", u"FFmpeg으로 비디오 파일을 작게 만들고 동영상을 GIF로 바꿉니다.",
     u"Makes video files smaller and turns videos into animated GIFs, with FFmpeg."},
    {u"cli_commands", u"명령:", u"Commands:"},
    {u"cli_cmd_video", u"비디오 파일을 작게 만듭니다", u"make video files smaller"},
    {u"cli_cmd_gif", u"동영상을 GIF로 바꿉니다", u"turn videos into animated GIFs"},
    {u"cli_commands_more", u"명령별 옵션: quarnel-cli <명령> --help",
     u"Each command's options: quarnel-cli <command> --help"},
    {u"cli_usage_program", u"사용법: quarnel-cli [<옵션>] <명령>",
     u"Usage: quarnel-cli [options] <command>"},
    {u"cli_usage_command", u"사용법: quarnel-cli {command} [<옵션>] <파일>...",
     u"Usage: quarnel-cli {command} [options] FILE..."},
    {u"cli_help_options", u"옵션:", u"Options:"},
    {u"cli_help_arguments", u"인자:", u"Arguments:"},
    {u"cli_files_placeholder", u"<파일>...", u"FILE..."},
    {u"cli_opt_help", u"이 도움말을 보여 줍니다", u"Show this help"},
    {u"cli_opt_version", u"버전을 보여 줍니다", u"Show the version"},
    // The placeholders of the options' values that are words.
    {u"cli_value_size", u"크기", u"size"},
    {u"cli_value_goal", u"목표", u"goal"},
    {u"cli_value_encoder", u"인코더", u"encoder"},
    {u"cli_value_format", u"포맷", u"format"},
    {u"cli_value_folder", u"폴더", u"folder"},
    {u"cli_value_file", u"파일", u"file"},
    {u"cli_value_time", u"시간", u"time"},
    {u"cli_value_colors", u"색 수", u"colors"},
    {u"cli_about_video",
     u"각 파일을 차례로 작게 만듭니다. 결과는 각 파일 옆(또는 --output-dir 폴더)에 새 이름으로 "
     u"저장되며, 이미 있는 파일은 덮어쓰지 않습니다.",
     u"Makes each FILE smaller, one after the other. Each result is saved beside its file (or in "
     u"the --output-dir folder) under a new name; an existing file is never overwritten."},
    {u"cli_about_gif",
     u"각 파일을 차례로 GIF로 바꿉니다. 결과는 각 파일 옆(또는 --output-dir 폴더)에 새 이름으로 "
     u"저장되며, 이미 있는 파일은 덮어쓰지 않습니다.",
     u"Turns each FILE into an animated GIF, one after the other. Each result is saved beside its "
     u"file (or in the --output-dir folder) under a new name; an existing file is never "
     u"overwritten."},
    {u"cli_arg_files", u"변환할 비디오 파일", u"Video files to convert"},
    {u"cli_opt_resolution", u"화면 크기: {choices} (기본: {default})",
     u"Picture size: {choices} (default: {default})"},
    {u"cli_opt_goal", u"변환 목표: {choices} (기본: {default})",
     u"Target: {choices} (default: {default})"},
    {u"cli_opt_encoder", u"비디오 인코더: {choices} (기본: {default})",
     u"Video encoder: {choices} (default: {default})"},
    {u"cli_opt_format", u"출력 포맷: {choices}. same은 원본과 같은 포맷입니다 (기본: {default})",
     u"Output format: {choices}; same keeps the input's (default: {default})"},
    {u"cli_opt_audio", u"AAC 오디오 비트레이트(kbps): {choices} (기본: {default})",
     u"AAC audio bitrate in kbps: {choices} (default: {default})"},
    {u"cli_opt_width", u"GIF 가로 크기(px): {choices} (기본: {default})",
     u"GIF width in pixels: {choices} (default: {default})"},
    {u"cli_opt_fps", u"초당 프레임 수, {min}부터 {max}까지 (기본: {default})",
     u"Frames per second, {min} to {max} (default: {default})"},
    {u"cli_opt_colors", u"색 수: {choices} (기본: {default})",
     u"Colors: {choices} (default: {default})"},
    {u"cli_opt_gif_goal",
     u"변환 목표: {choices}. smallest에는 gifsicle이 필요합니다 (기본: {default})",
     u"Target: {choices}; smallest needs gifsicle (default: {default})"},
    {u"cli_opt_start", u"GIF의 시작: 초, 분:초 또는 시:분:초, 예: {examples} (기본: 처음부터)",
     u"Where the GIF starts: seconds, m:ss or h:mm:ss, e.g. {examples} (default: the beginning)"},
    {u"cli_opt_length", u"GIF의 길이, 시작과 같은 형식 (기본: 끝까지)",
     u"How long the GIF runs, in the same forms as the start (default: to the end)"},
    {u"cli_opt_output_dir", u"결과를 각 파일 옆 대신 이 폴더에 저장합니다",
     u"Save the results in this folder instead of beside each file"},
    {u"cli_opt_lang",
     u"메시지와 로그의 언어: {choices} (기본: 터미널의 로캘, 없으면 창에서 고른 언어, 지금은 "
     u"{default})",
     u"Language of messages and log lines: {choices} (default: the terminal's locale, else the "
     u"window's language; now {default})"},
    {u"cli_opt_json", u"표준 출력에 한 줄에 JSON 객체 하나씩 씁니다 (프로그램용)",
     u"Print one JSON object per line on standard output, for programs"},
    {u"cli_opt_log", u"FFmpeg의 로그와 작업 로그를 이 파일 끝에 덧붙입니다",
     u"Append FFmpeg's log and the job's own log lines to this file"},
    {u"cli_opt_estimate",
     u"변환하지 않고 결과의 예상 크기만 알려 줍니다 (짧은 구간 몇 개를 인코딩해 추정, 파일은 "
     u"만들지 않음)",
     u"Tell the size each result would come to, without converting (a few short stretches are "
     u"encoded to judge it; no file is written)"},
    {u"cli_opt_verbose", u"FFmpeg의 로그와 작업 로그를 표준 오류에 씁니다",
     u"Print FFmpeg's log and the job's own log lines on standard error"},
    {u"cli_opt_notify",
     u"변환이 끝나면 데스크톱 알림으로 결과를 알려 줍니다 (데스크톱 세션에서 실행할 때)",
     u"Show a desktop notification summing up the run when it ends (when run in a desktop "
     u"session)"},
    // Usage errors.
    {u"cli_no_command", u"명령을 적어 주세요: {commands} (quarnel-cli --help 참고).",
     u"Name a command: {commands} (see quarnel-cli --help)."},
    {u"cli_unknown_command",
     u"'{command}'은(는) 명령이 아닙니다. {commands} 중 하나를 적어 주세요 (quarnel-cli --help "
     u"참고).",
     u"'{command}' is not a command. Use {commands} (see quarnel-cli --help)."},
    {u"cli_no_files", u"변환할 파일을 하나 이상 적어 주세요 (quarnel-cli {command} --help 참고).",
     u"Name at least one file to convert (see quarnel-cli {command} --help)."},
    {u"cli_see_help", u"quarnel-cli {command} --help를 참고하세요.",
     u"See quarnel-cli {command} --help."},
    {u"cli_unknown_option", u"'{option}'은(는) 없는 옵션입니다.", u"Unknown option '{option}'."},
    {u"cli_missing_value", u"'{option}' 뒤에 값이 없습니다 (quarnel-cli --help 참고).",
     u"'{option}' needs a value after it (see quarnel-cli --help)."},
    {u"cli_short_option",
     u"'{argument}'은(는) 옵션이 아닙니다. 짧은 옵션은 -h와 -v뿐입니다. 이름이 '-'로 시작하는 "
     u"파일은 '--' 뒤에 적어 주세요: quarnel-cli {command} -- {argument}",
     u"'{argument}' is not an option: the only short options are -h and -v. Put a file whose "
     u"name starts with '-' after '--': quarnel-cli {command} -- {argument}"},
    {u"cli_known_options", u"{command}의 옵션: {options}", u"{command} takes: {options}"},
    {u"cli_opt_fit",
     u"결과가 이 크기를 넘지 않게 맞춥니다: 10MB, 800KB, 2.5GB처럼 10진 단위로, 단위 없는 숫자는 "
     u"MB (목표를 fit으로 정합니다)",
     u"Fit the result under this size: 10MB, 800KB, 2.5GB, in decimal units; a bare number is MB "
     u"(sets the goal to fit)"},
    {u"cli_opt_enlarge",
     u"원본보다 작은 영상도 고른 해상도·가로 크기로 키웁니다 (기본: 원본보다 크게 만들지 않음)",
     u"Let a picture smaller than the chosen resolution or width grow to it (default: never "
     u"enlarge)"},
    {u"cli_opt_keep_hdr",
     u"HDR 영상(HLG\u00b7HDR10)을 HDR 그대로 둡니다: H.265 Main10, 원본의 색\u00b7밝기 정보 유지. "
     u"인코더 cpu_h265에서만 씁니다 (기본: 어디서나 제대로 보이게 SDR로 톤 매핑)",
     u"Keep an HDR clip (HLG, HDR10) as HDR: H.265 Main10 with the source's colour tags and light "
     u"levels. Only with the cpu_h265 encoder (default: tone-mapped to SDR, which shows right "
     u"everywhere)"},
    {u"cli_keep_hdr_needs_h265",
     u"{option}은(는) H.265 (CPU) 인코더에서만 쓸 수 있습니다. --encoder cpu_h265를 함께 적어 "
     u"주세요.",
     u"{option} works only with the H.265 (CPU) encoder. Add --encoder cpu_h265."},
    {u"cli_keep_hdr_needs_container",
     u"{option}은(는) MP4\u00b7MOV\u00b7MKV 결과에서만 쓸 수 있습니다. 다른 --format을 골라 "
     u"주세요.",
     u"{option} works only for an MP4, MOV or MKV result. Choose another --format."},
    {u"cli_opt_keep_location",
     u"촬영 위치(GPS)도 결과에 남깁니다 (기본: 위치는 지우고 촬영 시각\u00b7제목\u00b7카메라 "
     u"정보는 "
     u"유지)",
     u"Keep where the clip was filmed (GPS) in the result (default: the location is removed; the "
     u"creation time, title and camera tags are kept)"},
    {u"cli_bad_size",
     u"{option}: '{value}'은(는) 크기가 아닙니다. 10MB, 800KB, 2.5GB처럼 적어 주세요 (단위 없는 "
     u"숫자는 MB, 100KB 이상).",
     u"{option}: '{value}' is not a size. Write it like 10MB, 800KB or 2.5GB (a bare number is "
     u"MB; at least 100KB)."},
    {u"cli_bad_choice",
     u"{option}: '{value}'은(는) 쓸 수 없습니다. 다음 중 하나를 적어 주세요: {choices}",
     u"{option}: '{value}' is not accepted. Use one of: {choices}"},
    {u"cli_bad_whole_number",
     u"{option}: '{value}'은(는) 쓸 수 없습니다. {min}부터 {max}까지의 정수를 적어 주세요.",
     u"{option}: '{value}' is not accepted. Use a whole number from {min} to {max}."},
    {u"cli_bad_time",
     u"{option}: '{value}'은(는) 시간이 아닙니다. 초, 분:초 또는 시:분:초로 적어 주세요 (예: "
     u"{examples}).",
     u"{option}: '{value}' is not a time. Write seconds, m:ss or h:mm:ss (for example "
     u"{examples})."},
    {u"cli_not_a_folder", u"--output-dir: '{path}'은(는) 폴더가 아닙니다.",
     u"--output-dir: '{path}' is not a folder."},
    {u"cli_log_unwritable", u"--log: '{path}'에 쓸 수 없습니다 ({error}).",
     u"--log: '{path}' cannot be written ({error})."},
    // The run and its summary.
    {u"cli_log_run", u"[실행] {time} \u00B7 quarnel-cli {command}",
     u"[run] {time} \u00B7 quarnel-cli {command}"},
    {u"cli_log_file", u"[파일 {number}/{total}] {path}", u"[file {number}/{total}] {path}"},
    {u"cli_estimate_smaller", u"{name} \u2192 \u2248 {size} \u00B7 {change}",
     u"{name} \u2192 \u2248 {size} \u00B7 {change}"},
    {u"cli_estimate_larger", u"{name} \u2192 \u2248 {size} \u00B7 원본보다 큼 ({change})",
     u"{name} \u2192 \u2248 {size} \u00B7 larger than the original ({change})"},
    {u"cli_result_larger",
     u"경고: {name}이(가) 원본보다 큽니다: {change}. 두 파일 모두 남겨 두었습니다.",
     u"warning: {name} is larger than its input: {change}. Both files are kept."},
    {u"cli_estimate_bound", u"{name} \u2192 {size} 이하 (크기 제한)",
     u"{name} \u2192 at most {size} (the size limit)"},
    {u"cli_estimate_failed", u"{name} \u2192 크기를 추정하지 못했습니다: {message}",
     u"{name} \u2192 no estimate: {message}"},
    {u"cli_estimate_unknown", u"FFmpeg가 이 파일의 표본을 인코딩하지 못했습니다",
     u"FFmpeg could not encode samples of this file"},
    {u"cli_stopping", u"중지하는 중\u2026", u"Stopping\u2026"},
    {u"cli_not_started", u"시작 안 함", u"Not started"},
    {u"cli_total", u"완료 {done}개, 실패 {failed}개", u"{done} done, {failed} failed"},
    {u"cli_total_stopped", u"중지 {count}개", u"{count} stopped"},
    {u"cli_total_not_started", u"시작 안 함 {count}개", u"{count} not started"},
};

} // namespace

// The array turns into a TextTable through the constructor that takes an array and its length, so
// added rows are counted without a number to keep in step. The table is only a view, cheap to
// return by value. It stays valid for the whole run because CLI_TEXTS has static storage; a view
// of a local array would dangle as soon as this function returned.
TextTable cli_texts() {
    return CLI_TEXTS;
}

} // namespace quarnel::config::detail
