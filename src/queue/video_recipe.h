/*
 * Binds one set of encode options to the queue's Recipe interface. No method changes the options
 * after construction, so frame, job, file name and estimate are all worked out from the same
 * settings.
 */
#pragma once

#include "queue/recipe.h"

#include "engine/options/video_options.h"

// A video made smaller, at the goal's quality or fitted under a size.

namespace quarnel::queue {

class VideoRecipe : public Recipe {
public:
    explicit VideoRecipe(const engine::EncodeOptions& opts) : opts_(opts) {}

    // Refers to the recipe's own member, so the reference must not outlive the recipe.
    const engine::EncodeOptions& options() const { return opts_; }

    engine::FrameSize output_frame(const engine::FrameSize& input) const override;
    // Nothing when the plan leaves the range as tagged.
    std::optional<HdrResult> hdr_result(const engine::MediaFacts& facts) const override;
    std::optional<qint64> size_limit() const override { return opts_.size_limit; }
    // A hardware encoder whose check fails here.
    std::optional<QString> run_refusal(const config::I18n& texts) const override;
    std::unique_ptr<engine::Job> make_job(const engine::JobFiles& files,
                                          const QString& lang) const override;
    std::optional<engine::SizeEstimate> estimate(const QString& input,
                                                 const std::optional<engine::MediaFacts>& facts,
                                                 const engine::StopToken& stop,
                                                 const engine::EarlyEstimate& early) const override;

protected:
    QString output_beside(const QString& input) const override;

private:
    // A copy, so the recipe does not depend on how long the caller's options live.
    engine::EncodeOptions opts_;
};

} // namespace quarnel::queue
