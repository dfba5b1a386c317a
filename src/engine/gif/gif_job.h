#pragma once

#include "engine/gif/gif_command.h"
#include "engine/jobs/job.h"
#include "engine/jobs/run.h"

#include <QString>
#include <QStringList>

#include <optional>

// A GIF made of a stretch of a video: a palette pass and a map pass, and for a goal with an
// optimiser its pass over the finished GIF.

namespace quarnel::engine {

class GifJob : public Job {
    Q_OBJECT

public:
    GifJob(const JobFiles& files, const GifOptions& opts, const QString& lang,
           QObject* parent = nullptr);
};

namespace detail {

// The opening every GIF job shares: the check, then, inside the guarded block, the start lines
// and the settings lines with the goal as `goal_label` names it. False when the job has ended.
bool open_gif_job(JobRun& run, const JobFiles& files, const GifOptions& opts,
                  const QString& goal_label);

// Where a GIF's two ffmpeg passes move the job's bar: the palette pass from `from` to `middle`,
// the map pass on to `to`.
struct GifPassSpan {
    double from = 0.0;
    double middle = 50.0;
    double to = 100.0;
    bool announce_length = true; // the palette pass announces the length in the log
};

// The palette pass into a temporary PNG, then the frames mapped onto it into output_path. With
// `last`, the map pass reports the job's success. True when the GIF is made and the job goes
// on; false when the job has made its completion report.
bool run_gif_passes(JobRun& run, const QString& input_path, const QString& output_path,
                    const GifOptions& opts, const GifPassSpan& span, bool last);

// The look at the stretch's first seconds that chooses the route of a goal whose palette follows
// motion (build_gif_motion_args), moving the bar from 0 to `to`. Nothing when the job has made
// its completion report.
std::optional<GifPaletteRoute> run_gif_motion_pass(JobRun& run, const QString& input_path,
                                                   const GifOptions& opts, double to);
// The per-frame route's one ffmpeg run over the stretch, from span.from to span.to.
bool run_gif_single_pass(JobRun& run, const QString& input_path, const QString& output_path,
                         const GifOptions& opts, const GifPassSpan& span, bool last);

// The "[설정]" ("[settings]") lines of a GIF job in the job's language.
QStringList gif_settings_lines(const GifOptions& opts, const QString& goal_label,
                               const QString& lang);
// The effective duration for a positive input length d: cut to the chosen start and length.
double gif_effective_duration(const GifOptions& opts, double d);

} // namespace detail

} // namespace quarnel::engine
