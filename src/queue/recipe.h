#pragma once

#include "queue/file_row.h"

#include "config/i18n.h"
#include "engine/estimate/size_estimate.h"
#include "engine/jobs/job.h"
#include "engine/media/frame_size.h"
#include "engine/tools/media_facts.h"

#include <QString>

#include <memory>
#include <optional>

// What a run does to each of its files: one kind of work with its options, read once and fixed
// for the whole run. A kind describes itself here: the result's name, the plan it makes of each
// file (in the job and in the estimate alike, from the same options and the same probe), what
// its options refuse and why, in the words and with the option the user reads.

namespace quarnel::queue {

// What becomes of a high-dynamic-range clip's picture: turned into standard colour that looks
// right everywhere, or kept as HDR.
enum class HdrResult { ToSdr, StaysHdr };

class Recipe {
public:
    virtual ~Recipe() = default;

    // The result's path for an input, before it is moved past names taken: the name the options
    // give, beside the input or in the output folder when one is set.
    QString output_path_for(const QString& input) const;
    // The size of the result's picture for an input picture of that size.
    virtual engine::FrameSize output_frame(const engine::FrameSize& input) const = 0;
    // What the result makes of the clip's HDR; nothing for a standard-range clip.
    virtual std::optional<HdrResult> hdr_result(const engine::MediaFacts& facts) const = 0;
    // The size limit the result is fitted under, when the options set one.
    virtual std::optional<qint64> size_limit() const = 0;

    // Why the options cannot be used on this file; `facts` is what its probe found, when it has
    // answered. Nothing when they can.
    virtual std::optional<Refusal> refusal(const std::optional<engine::MediaFacts>& facts) const;
    // What the user reads for a refusal of this kind's own (the queue words the others).
    virtual QString refusal_text(Refusal refusal, const FileRow& row,
                                 const config::I18n& texts) const;
    // The key of the option a refusal blames (the page marks it), or nullptr.
    virtual const char* blamed_option(Refusal refusal) const;
    // What refuses the whole run before any file starts: options this computer cannot carry out
    // at all (a hardware encoder that does not work here). May run a check now, and block.
    virtual std::optional<QString> run_refusal(const config::I18n& texts) const;

    // The job that makes one file, of the plan the options and the file's probed facts make;
    // not started.
    virtual std::unique_ptr<engine::Job> make_job(const engine::JobFiles& files,
                                                  const QString& lang) const = 0;
    // The size the job would make of the input, worked out from samples of the same plan;
    // blocks until then. `facts`: the clip's, when a probe has found them (else the estimate
    // probes). Nothing when the file cannot be estimated or the stop was requested. `early`
    // hears a first figure on the way, when the kind of work tells one.
    virtual std::optional<engine::SizeEstimate>
    estimate(const QString& input, const std::optional<engine::MediaFacts>& facts,
             const engine::StopToken& stop, const engine::EarlyEstimate& early) const = 0;

    // Where the results go instead of beside each input.
    std::optional<QString> output_folder;

protected:
    // The result's path beside the input.
    virtual QString output_beside(const QString& input) const = 0;
};

} // namespace quarnel::queue
