#pragma once

#include "engine/jobs/run.h"
#include "engine/media/tone_map.h"
#include "engine/options/goal.h"

#include <QString>

#include <exception>
#include <optional>

// The steps that every job shares around its child programs: the check before anything else,
// the first log lines, and the failure messages.

namespace quarnel::engine {

struct MediaFacts;

namespace detail {

// The message for a failure without an exit code or diagnostics.
QString unexpected_failure_message(const QString& lang, const FailureWords& words);
// The message for a failure raised inside a job: a missing ffmpeg has its own, and never the
// hardware encoder's advice.
QString failure_outcome_message(const std::exception& e, const QString& lang,
                                const FailureWords& words);
// "Type('message')", as the exception line shows a failure.
QString describe_failure(const std::exception& e);

// The check before anything else happens; on refusal logs "[검증 실패] {M}" ("[check failed]"
// in English), reports M and returns false. A stop requested meanwhile kills the probe and ends
// the job with a stop. `probed` is what a probe found of the input before the job, if one did.
bool passes_preflight(JobRun& run, const QString& input_path,
                      const std::optional<MediaFacts>& probed);
// "[시작]" ("[start]") lines for the input, the output and the located ffmpeg (which may throw).
void log_start_lines(JobRun& run, const QString& input_path, const QString& output_path);
// The streams the job converts, as the probe found them: the video's number, codec, picture and
// frames, the sound's, and the other video streams it leaves out; nothing without a probe.
// `with_sound`: the kind of work keeps the sound.
void log_streams(JobRun& run, const std::optional<MediaFacts>& facts, bool with_sound);
// What becomes of a clip's high dynamic range: tone-mapped to BT.709 (`tone_map`) or kept;
// nothing for a clip of standard range.
void log_range(JobRun& run, const std::optional<MediaFacts>& facts,
               const std::optional<ToneMap>& tone_map);
// A goal of the quality tables as the settings line shows it.
QString goal_log_label(Goal goal, const QString& lang);

} // namespace detail

} // namespace quarnel::engine
