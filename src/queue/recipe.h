#pragma once

#include "queue/file_row.h"

#include "engine/estimate/size_estimate.h"
#include "engine/jobs/job.h"
#include "engine/media/frame_size.h"
#include "engine/tools/input_checks.h"

#include <QString>

#include <memory>
#include <optional>

// What a run does to each of its files: one kind of work with its options, read once and fixed
// for the whole run. The recipe names each result, says what the options refuse, and makes the
// job of the kind the options call for (a goal that fits under a size makes the job that fits).

namespace quarnel::queue {

class Recipe {
public:
    virtual ~Recipe() = default;

    // The result's path for an input, before it is moved past names taken: the name the options
    // give, beside the input or in the output folder when one is set.
    QString output_path_for(const QString& input) const;
    // The size of the result's picture for an input picture of that size.
    virtual engine::FrameSize output_frame(const engine::FrameSize& input) const = 0;
    // Whether a file's probed facts must be known before its job may start.
    virtual bool needs_facts() const { return false; }
    // Why the options cannot be used on this file; `facts` is what its probe found, when it has
    // answered. Nothing when they can.
    virtual std::optional<Refusal> refusal(const std::optional<engine::MediaFacts>& facts) const;
    // The job that makes one file; not started.
    virtual std::unique_ptr<engine::Job> make_job(const engine::JobFiles& files,
                                                  const QString& lang) const = 0;
    // The size the job would make of the input, worked out from samples; blocks until then.
    // `facts`: the clip's, when a probe has found them. Nothing when the file cannot be
    // estimated or the stop was requested. `early` hears a first figure on the way, when the
    // kind of work tells one.
    virtual std::optional<engine::SizeEstimate>
    estimate(const QString& input, const std::optional<engine::ClipFacts>& facts,
             const engine::StopToken& stop, const engine::EarlyEstimate& early) const = 0;

    // Where the results go instead of beside each input.
    std::optional<QString> output_folder;

protected:
    // The result's path beside the input.
    virtual QString output_beside(const QString& input) const = 0;
};

} // namespace quarnel::queue
