/*
 * Applies one set of GIF options to each file of a run: the frame to expect, whether the file must
 * be refused and in which words, and the job that makes the result. The options are fixed at
 * construction and the methods are const, so answers differ only by the file, its facts and the
 * tools on the computer. A reason from refusal() is what refusal_text and blamed_option are then
 * asked about. Checks that need facts are passed over while there are none.
 */
#include "queue/gif_recipe.h"

#include "engine/fit/gif_fit_job.h"
#include "engine/gif/gif_job.h"
#include "engine/jobs/time_left.h"
#include "engine/media/output_naming.h"
#include "engine/tools/tool_location.h"

#include <algorithm>
#include <cmath>

namespace quarnel::queue {

engine::FrameSize GifRecipe::output_frame(const engine::FrameSize& input) const {
    // For a width of 640 and an input 480 wide, never_enlarge or a size limit gives 480. An input
    // width of 0 is unknown and must not be taken as the smaller one.
    int width = engine::gif_output_width(opts_);
    // Fitting under a size never widens the picture; it may yet narrow it when it runs.
    if ((opts_.never_enlarge || opts_.size_limit) && input.width > 0) {
        width = std::min(width, input.width);
    }
    return engine::scaled_to_width(input, width);
}

std::optional<Refusal> GifRecipe::refusal(const std::optional<engine::MediaFacts>& facts) const {
    // First because it needs no facts: it can refuse the options before any file is probed.
    if (engine::plan_gif(opts_).needs_optimiser() && !engine::gifsicle_exe(os_)) {
        return Refusal::NoOptimiser;
    }
    if (facts && engine::gif_start_past_end(opts_, facts->seconds)) {
        return Refusal::StartPastEnd;
    }
    // Comes after the test against the clip's length, so a start past the end gets that plainer
    // reason.
    if (facts && engine::gif_start_after_last_frame(opts_, *facts)) {
        return Refusal::StartAfterLastFrame;
    }
    return std::nullopt;
}

QString GifRecipe::refusal_text(Refusal refusal, const FileRow& row,
                                const config::I18n& texts) const {
    // Facts of a row without an answer are only defaults and must not be quoted as the file's own.
    const std::optional<engine::MediaFacts> facts =
        row.answered ? std::optional(row.facts) : std::nullopt;
    switch (refusal) {
    case Refusal::NoOptimiser:
        return texts.gifsicle_note(os_);
    case Refusal::StartPastEnd: {
        // The cast drops the fraction, so 12.9 seconds is told as 12; an unknown length is told as
        // 0.
        const auto seconds = static_cast<qint64>(facts && facts->seconds ? *facts->seconds : 0.0);
        return texts.text(QStringLiteral("start_past_end"),
                          {{QStringLiteral("length"), engine::clock_text(seconds)}});
    }
    case Refusal::StartAfterLastFrame: {
        const std::optional<double> last =
            facts ? engine::gif_last_frame_start(*facts) : std::nullopt;
        // Rounded down, so that the start the message names still has its frame.
        const double hundredths = std::floor(last.value_or(0.0) * 100.0) / 100.0;
        // A last frame at 9.967 s is told as 9.96. Rounding to the nearest would say 9.97, a start
        // already past that frame.
        return texts.text(QStringLiteral("start_after_last_frame"),
                          {{QStringLiteral("last"), QString::number(hundredths, 'f', 2)}});
    }
    case Refusal::SamePath:
    case Refusal::Unreadable:
    case Refusal::DolbyVisionOnly:
        break;
    }
    return Recipe::refusal_text(refusal, row, texts);
}

// The name of the option to change, or null when the reason is not tied to one here; callers must
// test for null.
const char* GifRecipe::blamed_option(Refusal refusal) const {
    switch (refusal) {
    case Refusal::StartPastEnd:
    case Refusal::StartAfterLastFrame:
        return "start_sec";
    case Refusal::NoOptimiser:
        return "gif_goal";
    case Refusal::SamePath:
    case Refusal::Unreadable:
    case Refusal::DolbyVisionOnly:
        break;
    }
    return nullptr;
}

std::optional<HdrResult> GifRecipe::hdr_result(const engine::MediaFacts& facts) const {
    // A GIF has no colour tags: HDR is always tone-mapped.
    if (facts.colour().hdr()) {
        return HdrResult::ToSdr;
    }
    return std::nullopt;
}

std::unique_ptr<engine::Job> GifRecipe::make_job(const engine::JobFiles& files,
                                                 const QString& lang) const {
    // Planned again with the file's own probe, where refusal() planned from the options alone.
    const engine::GifPlan plan = engine::plan_gif(opts_, files.probed);
    if (opts_.size_limit) {
        return std::make_unique<engine::GifFitJob>(files, plan, lang);
    }
    return std::make_unique<engine::GifJob>(files, plan, lang);
}

// Built from the width asked for, which may differ from the result's: a small input or a fit can
// make the picture narrower.
QString GifRecipe::output_beside(const QString& input) const {
    return engine::gif_output_path_for(input, opts_.goal, opts_.width, opts_.size_limit);
}

std::optional<engine::SizeEstimate>
GifRecipe::estimate(const QString& input, const std::optional<engine::MediaFacts>& facts,
                    const engine::StopToken& stop, const engine::EarlyEstimate& /*early*/) const {
    // A GIF's estimate tells its answer alone, of the plan the job would make.
    return engine::estimate_size(input, opts_, facts, stop);
}

} // namespace quarnel::queue
