#pragma once

#include "queue/recipe.h"

#include "common/os.h"
#include "engine/options/gif_options.h"

// A GIF of a stretch of each video, at the goal's settings or fitted under a size.

namespace quarnel::queue {

class GifRecipe : public Recipe {
public:
    explicit GifRecipe(const engine::GifOptions& opts, Os os = current_os())
        : opts_(opts), os_(os) {}

    const engine::GifOptions& options() const { return opts_; }

    engine::FrameSize output_frame(const engine::FrameSize& input) const override;
    std::optional<HdrResult> hdr_result(const engine::MediaFacts& facts) const override;
    std::optional<qint64> size_limit() const override { return opts_.size_limit; }
    // A goal whose optimiser this computer lacks; a start at or past the end of the clip, or
    // after its last frame.
    std::optional<Refusal> refusal(const std::optional<engine::MediaFacts>& facts) const override;
    QString refusal_text(Refusal refusal, const FileRow& row,
                         const config::I18n& texts) const override;
    const char* blamed_option(Refusal refusal) const override;
    std::unique_ptr<engine::Job> make_job(const engine::JobFiles& files,
                                          const QString& lang) const override;
    std::optional<engine::SizeEstimate> estimate(const QString& input,
                                                 const std::optional<engine::MediaFacts>& facts,
                                                 const engine::StopToken& stop,
                                                 const engine::EarlyEstimate& early) const override;

protected:
    QString output_beside(const QString& input) const override;

private:
    engine::GifOptions opts_;
    Os os_;
};

} // namespace quarnel::queue
