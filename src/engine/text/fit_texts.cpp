/*
 * Holds the wording of a job that is fitted under a size limit and looks it up by key and
 * language. A caller in another file goes through fit_text or the fit_line template: the key picks
 * a row of the constant table, the language picks its Korean or English side, and fit_line then
 * puts the values in. Some rows are whole lines, others are fragments that become a value of
 * another row, so one log line can take two lookups. Nothing here changes at run time, so calls
 * need no order.
 */
#include "engine/text/fit_texts.h"

namespace quarnel::engine {

namespace {

// Both sides of a row must use the same marker numbers, since one list of values serves both
// languages; a marker may repeat, as %1 does in ResolutionLower. A fragment with a marker is
// filled before it goes into its line: PassRate with "900" gives "encoding at 900 kbps", and Pass
// with "2", "2" and that text gives "[pass 2/2] encoding at 900 kbps". A percent sign with no
// digit after it, as in "90 %", is left alone by QString::arg.
constexpr BilingualText<FitText> FIT_TEXTS[] = {
    {FitText::Plan, u"[맞춤] 제한=%1 \u00b7 영상=%2 kbps \u00b7 소리=%3 kbps \u00b7 해상도=%4",
     u"[fit] limit=%1 \u00b7 video=%2 kbps \u00b7 sound=%3 kbps \u00b7 resolution=%4"},
    {FitText::Pass, u"[pass %1/%2] %3", u"[pass %1/%2] %3"},
    {FitText::StepEstimate, u"[예측] %1", u"[estimate] %1"},
    {FitText::StepRetry, u"[한 번 더] %1", u"[one more try] %1"},
    {FitText::PassSample, u"목표 화질로 몇 구간을 인코딩해 크기 예측",
     u"encoding a few samples at the goal's quality to predict the size"},
    {FitText::PassGoal, u"목표 화질로 인코딩", u"encoding at the goal's quality"},
    {FitText::PassStudy, u"비트 배분을 위한 빠른 분석",
     u"a quick study of the picture for the bit budget"},
    {FitText::PassRate, u"%1 kbps로 인코딩", u"encoding at %1 kbps"},
    {FitText::Estimate, u"[맞춤] 목표 화질의 예상 크기 %1 (제한 %2)",
     u"[fit] the goal's quality would come to about %1 (limit %2)"},
    {FitText::GifEstimate, u"[맞춤] 가로 %3px \u00b7 %4 fps \u00b7 %5색이면 약 %1 (제한 %2)",
     u"[fit] at %3 px \u00b7 %4 fps \u00b7 %5 colours: about %1 (limit %2)"},
    {FitText::Measured, u"[맞춤] 결과 %1 (제한 %2)", u"[fit] result %1 (limit %2)"},
    {FitText::OnePassFallback,
     u"[맞춤] 두 번째 패스가 첫 패스의 분석 결과와 맞지 않아, 지금부터는 최대 비트레이트를 정해 "
     u"한 번에 인코딩합니다",
     u"[fit] the second pass did not match the first pass's statistics, so from here on each "
     u"encode runs once at a capped bitrate"},
    {FitText::PassGifSamples, u"구간의 몇 부분을 여러 설정의 GIF로 만들어 크기 예측",
     u"making GIFs of a few samples of the stretch to predict the size"},
    {FitText::PassGifWhole, u"GIF 만들기", u"making the GIF"},
    {FitText::GifFuller,
     u"[맞춤] 제한의 90%도 채우지 못해 가로 %1px로 한 번 더 만듭니다. 제한을 넘으면 앞의 GIF를 "
     u"씁니다",
     u"[fit] under 90 % of the limit: made once more at %1 px wide; should that be over the "
     u"limit, the GIF before it is kept"},
    {FitText::GifKeptThinner, u"[맞춤] 더 넓은 GIF가 제한을 넘어 앞의 GIF를 씁니다",
     u"[fit] the wider GIF is over the limit: the one before it is kept"},
    {FitText::FitsAsIs, u"목표 화질 그대로 %1 안에 들어가, 더 줄이지 않았습니다.",
     u"The goal's quality already fits under %1; nothing was squeezed."},
    {FitText::UnderInput, u"원본(%1)이 이미 제한보다 작아, 결과가 원본보다 커지지 않게 맞췄습니다.",
     u"The clip (%1) is already under the limit, so the result is kept no larger than the clip."},
    {FitText::OverInput, u"원본(%1)보다 작게 만들 수 없어, %2 안에 든 가장 작은 결과를 남겼습니다.",
     u"The clip (%1) could not be made any smaller; the smallest result within %2 was kept."},
    {FitText::ResolutionLower,
     u"해상도를 %1에서 %2(으)로 낮췄습니다. %3에는 %1에 필요한 만큼의 비트가 들어가지 않습니다.",
     u"The resolution went down from %1 to %2: %3 holds too few bits for %1 to look acceptable."},
    {FitText::AudioLower, u"영상에 용량을 남기려고 소리를 %1 kbps에서 %2 kbps로 낮췄습니다.",
     u"The sound went down from %1 kbps to %2 kbps to leave room for the picture."},
    {FitText::GifSettings, u"제한에 맞춘 설정: 가로 %1px \u00b7 %2 fps \u00b7 %3색",
     u"Settings that fit: width %1 px \u00b7 %2 fps \u00b7 %3 colours"},
    // A resolution named in the notes; any other resolution is named by its number.
    {FitText::OriginalSize, u"원본 크기", u"the original size"},
    {FitText::Impossible,
     u"이 클립은 %1 안에 담을 수 없습니다.\n"
     u"이 클립에 쓸 수 있는 가장 작은 제한은 약 %2입니다. 더 큰 제한을 고르거나 클립을 잘라 "
     u"주세요.",
     u"This clip cannot fit under %1.\n"
     u"The smallest limit that could work for it is about %2. Choose a larger limit or cut the "
     u"clip."},
    {FitText::Missed,
     u"여러 번 시도했지만 %1 안에 맞추지 못했습니다(가장 작게 %2).\n"
     u"더 큰 제한이나 더 작은 해상도로 다시 시도해 주세요.",
     u"The result did not fit under %1 after several tries (the smallest was %2).\nTry a larger "
     u"limit or a smaller resolution."},
    {FitText::LengthUnknown,
     u"클립의 길이를 알 수 없어 %1에 맞출 수 없습니다.\n"
     u"다른 목표를 골라 주세요.",
     u"The clip's length cannot be read, so it cannot be fitted under %1.\n"
     u"Choose another goal."},
};

} // namespace

namespace detail {

// The rows sit in an unnamed namespace, so code in other files reaches them through this function.
BilingualTable<FitText> fit_text_table() {
    // The array has static storage, so the rows outlive the call.
    return FIT_TEXTS;
}

} // namespace detail

// Returns the raw text with its markers still in it; fit_line is what fills them.
QString fit_text(FitText text, const QString& lang) {
    // A key without a row gives an empty string, not an error.
    return detail::fit_text_table().text(text, lang).value_or(QString());
}

} // namespace quarnel::engine
