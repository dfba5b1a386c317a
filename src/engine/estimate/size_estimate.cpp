/*
 * Answers how large a conversion's result would be, by one of two routes. With a size limit set,
 * the figure comes from the limit and the input file's size, and neither the clip's length nor a
 * sample is needed. Without one, a plausible length is required and the work passes to the
 * sampling estimators. The overloads that take options first settle the facts and build a plan,
 * then join the same two answer functions as those given a plan; each entry point runs its work
 * inside the shared timing wrapper.
 */
#include "engine/estimate/size_estimate.h"

#include "engine/estimate/estimate_runs.h"
#include "engine/tools/input_checks.h"

#include <QFileInfo>

#include <algorithm>

namespace quarnel::engine {

namespace {

// The input's size, when it is a file with something in it.
std::optional<qint64> input_bytes(const QString& input) {
    const QFileInfo info(input);
    if (!info.isFile() || info.size() <= 0) {
        return std::nullopt;
    }
    return info.size();
}

// Presence is tested before the value is read, so facts without a length count as unknown.
bool length_known(const MediaFacts& facts) {
    return facts.seconds && plausible_duration(*facts.seconds);
}

// The facts given, or those a probe finds now.
MediaFacts facts_or_probe(const QString& input, const std::optional<MediaFacts>& facts,
                          const StopToken& stop) {
    return facts ? *facts : probe_media(input, stop);
}

std::optional<SizeEstimate> video_answer(const QString& input, const VideoPlan& plan,
                                         const MediaFacts& facts, const StopToken& stop,
                                         const EarlyEstimate& tell_early) {
    if (const std::optional<qint64> limit = plan.options.size_limit) {
        // The fit keeps the result under the limit, and never above the clip's own size.
        const std::optional<qint64> bytes = input_bytes(input);
        // A limit of 10,000,000 bytes on a 4,000,000-byte clip gives 4,000,000; on a
        // 25,000,000-byte clip it gives the limit.
        return bytes ? std::optional(SizeEstimate{std::min(*limit, *bytes), true, {}})
                     : std::nullopt;
    }
    // Checked after any probe, so a stop requested while probing ends here before samples are
    // coded.
    if (!length_known(facts) || stop.stop_requested()) {
        return std::nullopt;
    }
    return detail::estimate_video(input, plan, facts, stop, tell_early);
}

std::optional<SizeEstimate> gif_answer(const QString& input, const GifPlan& plan,
                                       const MediaFacts& facts, const StopToken& stop) {
    if (const std::optional<qint64> limit = plan.options.size_limit) {
        // Unlike a video, a GIF may outgrow its source, so the input's size only decides whether
        // there is an answer: a limit of 8,000,000 stands even for a 3,000,000-byte clip.
        return input_bytes(input) ? std::optional(SizeEstimate{*limit, true, {}}) : std::nullopt;
    }
    if (!length_known(facts) || stop.stop_requested()) {
        return std::nullopt;
    }
    return detail::estimate_gif(input, plan, facts, stop);
}

} // namespace

std::optional<SizeEstimate> estimate_plan(const QString& input, const VideoPlan& plan,
                                          const MediaFacts& facts, const StopToken& stop,
                                          const EarlyEstimate& early) {
    return detail::timed(stop, early, [&](const EarlyEstimate& tell_early) {
        return video_answer(input, plan, facts, stop, tell_early);
    });
}

std::optional<SizeEstimate> estimate_plan(const QString& input, const GifPlan& plan,
                                          const MediaFacts& facts, const StopToken& stop) {
    return detail::timed(
        stop, {}, [&](const EarlyEstimate&) { return gif_answer(input, plan, facts, stop); });
}

std::optional<SizeEstimate> estimate_size(const QString& input, const EncodeOptions& opts,
                                          const std::optional<MediaFacts>& facts,
                                          const StopToken& stop, const EarlyEstimate& early) {
    return detail::timed(stop, early, [&](const EarlyEstimate& tell_early) {
        // The limit route reads no facts, so the probe is skipped and empty facts will do when
        // none were given.
        const MediaFacts known =
            opts.size_limit ? facts.value_or(MediaFacts{}) : facts_or_probe(input, facts, stop);
        return video_answer(input, plan_video(opts, known), known, stop, tell_early);
    });
}

std::optional<SizeEstimate> estimate_size(const QString& input, const GifOptions& opts,
                                          const std::optional<MediaFacts>& facts,
                                          const StopToken& stop) {
    return detail::timed(stop, {}, [&](const EarlyEstimate&) {
        const MediaFacts known =
            opts.size_limit ? facts.value_or(MediaFacts{}) : facts_or_probe(input, facts, stop);
        return gif_answer(input, plan_gif(opts, known), known, stop);
    });
}

} // namespace quarnel::engine
