#pragma once

#include "engine/jobs/job.h"
#include "engine/jobs/run.h"
#include "engine/text/fit_texts.h"
#include "engine/tools/media_facts.h"

#include <QString>
#include <QStringList>

#include <optional>

// What a job fitted under a size does around its encodes, whatever it makes: its own words in
// the log, the steps it announces (the passes of its plan, an estimate before it, one more try
// after it), the notes that go with its result, its measurements against the limit, and its
// one success or failure. Nothing over the limit is ever left as a success.

namespace quarnel::engine::detail {

class FitRun {
protected:
    // Tries after the plan's own last encode, when it lands over the limit or well below.
    static constexpr int MAX_EXTRA_TRIES = 2;

    FitRun(JobRun& run, const JobFiles& files, qint64 limit);
    ~FitRun() = default;
    FitRun(const FitRun&) = delete;
    FitRun& operator=(const FitRun&) = delete;

    template <typename... Values> QString text(FitText key, const Values&... values) const {
        return fit_line(key, run_.lang(), values...);
    }
    void log(const QString& line) { run_.log(line); }
    // Logged, and shown with the result.
    void note(const QString& line);

    // The clip's facts, as the probe before the job found them or as one now finds them, a
    // length past belief left out; nothing when a stop came meanwhile, which is then reported.
    std::optional<MediaFacts> clip_facts();

    // The steps. The plan's passes are numbered once their count is known; an estimate comes
    // before the plan and one more try after it, each a step of its own.
    void plan_passes(int planned) { planned_ = planned; }
    void begin_estimate(const QString& what);
    void begin_pass(const QString& what);
    void begin_retry(const QString& what);
    // Where the bar stands after the plan's own last encode (`first_end`) or after try `extra`
    // of MAX_EXTRA_TRIES, when the last encode began at `from`: the tries share what is left.
    static double try_end(int extra, double from, double first_end);

    // The result's picture, as the job chose it; goes with the outcome.
    void made_frame(const FrameSize& frame) { frame_ = frame; }
    // What the notes call a picture size: "640×360".
    static QString frame_text(const FrameSize& frame);

    // A result's size, logged against the limit.
    qint64 measured(qint64 size);
    // The job ends with the result: a stop requested meanwhile removes it and ends the job
    // stopped instead.
    void succeed(LogText done_line);
    void fail(const QString& message);
    // The encodes came out over the limit every time; `smallest` is the smallest of them.
    void fail_missed(qint64 smallest);

    JobRun& run_;
    const QString input_;
    const QString output_;
    const qint64 limit_;
    const std::optional<MediaFacts> probed_;
    // Where the bar stands after the passes so far.
    double bar_ = 0.0;

private:
    QStringList notes_;
    std::optional<FrameSize> frame_;
    int planned_ = 0;
    int passes_begun_ = 0;
};

} // namespace quarnel::engine::detail
