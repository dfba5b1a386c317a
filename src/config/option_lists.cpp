/*
 * Holds the fixed choice lists as constant tables, one row per choice with the identifier, the
 * Korean label and the English label, and hands them out together through one function. Row order
 * carries meaning: it is the order in which choices are offered, and the first row is what the
 * general lookups fall back to when an identifier or label is unknown. Labels can be reworded
 * freely, but a changed identifier no longer matches values compared elsewhere.
 */
#include "config/catalogue_rows.h"

// The lists of choices that the interface and the command line offer. An identifier is what
// the settings store and the engine read; a label is what a combo box shows.

namespace quarnel::config::detail {

namespace {

constexpr TextRow RESOLUTIONS[] = {
    {u"480", u"480p (854\u00D7480)", u"480p (854\u00D7480)"},
    {u"720", u"720p (1280\u00D7720)", u"720p (1280\u00D7720)"},
    {u"1080", u"1080p (1920\u00D71080)", u"1080p (1920\u00D71080)"},
    {u"original", u"원본 해상도 (재인코딩만)", u"Original (re-encode only)"},
};

// The identifiers overlap with GIF_GOALS but the labels differ, so a label must be looked up in
// the list it came from: "Fit under a size" gives "fit" there, but matches no row here and gives
// "optimal".
constexpr TextRow GOALS[] = {
    {u"optimal", u"최적 \u2014 빠르게 + 용량 줄이기 (권장)",
     u"Optimal \u2014 fast + smaller size (recommended)"},
    {u"quality", u"품질 우선 \u2014 느려도 선명하게", u"Quality \u2014 slower, sharper"},
    {u"fit", u"용량 제한에 맞추기 \u2014 보내기용", u"Fit under a size \u2014 for sending"},
};

// The recommended 128 is not the first row. I18n::int_from_audio_label therefore has its own
// fallback of 128, while the general lookup would give 160 for an unknown label.
constexpr IntRow AUDIO[] = {
    {160, u"160 kbps", u"160 kbps"},
    {128, u"128 kbps (권장)", u"128 kbps (recommended)"},
    {96, u"96 kbps", u"96 kbps"},
    {64, u"64 kbps (음성 위주)", u"64 kbps (voice)"},
};

// These identifiers are texts with a leading "w", not numbers: "w480", unlike the plain "480" of
// RESOLUTIONS.
constexpr TextRow GIF_WIDTHS[] = {
    {u"w480", u"480 px (권장)", u"480 px (recommended)"},
    {u"w720", u"720 px", u"720 px"},
    {u"w1080", u"1080 px", u"1080 px"},
};

// The identifier is the number of colors itself; an unknown one falls back to the 128 row.
constexpr IntRow GIF_COLORS[] = {
    {128, u"128색 (작은 용량)", u"128 colors (smaller)"},
    {256, u"256색 (선명)", u"256 colors (sharp)"},
};

// Only this list has "smallest", the goal that needs gifsicle.
constexpr TextRow GIF_GOALS[] = {
    {u"optimal", u"최적 \u2014 빠르고 용량 작게", u"Optimal \u2014 fast, smaller"},
    {u"quality", u"품질 \u2014 느려도 깔끔하게", u"Quality \u2014 slower, cleaner"},
    {u"smallest", u"가장 작게 \u2014 공유용", u"Smallest \u2014 for sharing"},
    {u"fit", u"용량 제한에 맞추기", u"Fit under a size"},
};

// Identifiers must stay within SUPPORTED_APPEARANCE, because set_appearance stores "system" for
// anything else. "system" comes first, so the lookup fallback agrees with DEFAULT_APPEARANCE.
constexpr TextRow APPEARANCE_MODES[] = {
    {u"system", u"자동", u"Auto"},
    {u"light", u"라이트", u"Light"},
    {u"dark", u"다크", u"Dark"},
};

// "same" names no container of its own but keeps that of the input; being first, it is also the
// fallback for an unknown identifier.
constexpr TextRow OUTPUT_FORMATS[] = {
    {u"same", u"원본과 동일 (권장)", u"Same as input (recommended)"},
    {u"mp4", u"MP4 (.mp4)", u"MP4 (.mp4)"},
    {u"mov", u"MOV (.mov)", u"MOV (.mov)"},
    {u"mkv", u"MKV (.mkv)", u"MKV (.mkv)"},
    {u"m4v", u"M4V (.m4v)", u"M4V (.m4v)"},
    {u"avi", u"AVI (.avi)", u"AVI (.avi)"},
};

// macOS puts H.265 on the processor first; its label differs from the other systems'.
constexpr TextRow ENCODERS_MACOS[] = {
    {u"cpu_h265", u"H.265 (CPU) \u2014 용량\u00B7화질 균형 (권장)",
     u"H.265 (CPU) \u2014 balanced size & quality (recommended)"},
    {u"cpu_h264", u"H.264 (CPU) \u2014 호환성 최고", u"H.264 (CPU) \u2014 best compatibility"},
    {u"vtb_h264", u"H.264 \u2014 Apple VideoToolbox (빠름, CPU보다 용량 큼)",
     u"H.264 \u2014 Apple VideoToolbox (fast, larger than CPU)"},
    {u"vtb_hevc", u"H.265 \u2014 Apple VideoToolbox (빠름, CPU보다 용량 큼)",
     u"H.265 \u2014 Apple VideoToolbox (fast, larger than CPU H.265)"},
};

// Windows offers NVENC; other systems get only the first two (processor) entries.
constexpr TextRow ENCODERS_WINDOWS[] = {
    {u"cpu_h264", u"H.264 (CPU) \u2014 호환성 최고", u"H.264 (CPU) \u2014 best compatibility"},
    {u"cpu_h265", u"H.265 (CPU) \u2014 용량 가장 작게 (느릴 수 있음)",
     u"H.265 (CPU) \u2014 smallest size (may be slow)"},
    {u"nvenc_h264", u"H.264 \u2014 NVIDIA NVENC (빠름)", u"H.264 \u2014 NVIDIA NVENC (fast)"},
    {u"nvenc_hevc", u"H.265 \u2014 NVIDIA NVENC (빠름, 용량은 CPU H.265보다 덜 작을 수 있음)",
     u"H.265 \u2014 NVIDIA NVENC (fast)"},
};

// Both label columns are equal on purpose: each language is named in itself, so a reader can find
// their own whatever the current language. The identifiers must match SUPPORTED_LANGS, since
// I18n::change_language ignores other codes.
constexpr TextRow LANG_LABELS[] = {
    {u"ko", u"한국어", u"한국어"},
    {u"en", u"English", u"English"},
};

} // namespace

// Gives every caller the same constant object, so nothing is built per call and the reference
// stays valid for the whole run.
const OptionLists& option_lists() {
    // Static because a reference to it is returned. Designated initializers must follow the order
    // in which OptionLists declares its members, so a new list goes at the matching place here.
    static constexpr OptionLists lists{
        .resolutions = RESOLUTIONS,
        .goals = GOALS,
        .audio = AUDIO,
        .gif_widths = GIF_WIDTHS,
        .gif_colors = GIF_COLORS,
        .gif_goals = GIF_GOALS,
        .appearance_modes = APPEARANCE_MODES,
        .output_formats = OUTPUT_FORMATS,
        .encoders_macos = ENCODERS_MACOS,
        .encoders_windows = ENCODERS_WINDOWS,
        .lang_labels = LANG_LABELS,
    };
    return lists;
}

} // namespace quarnel::config::detail
