#pragma once

#include "engine/gif/gif_command.h"
#include "engine/gif/gif_plan.h"
#include "engine/jobs/job.h"
#include "engine/jobs/pass.h"
#include "engine/jobs/run.h"

#include <QString>
#include <QStringList>

#include <optional>

// A GIF made of a stretch of a video: the passes of its plan's route (a palette pass and a map
// pass, or one run with a palette per frame), and for a goal with an optimiser its pass over the
// finished GIF; a goal whose palette follows motion first looks at the stretch to choose the
// route.

namespace quarnel::engine {

class GifJob : public Job {
    Q_OBJECT

public:
    GifJob(const JobFiles& files, const GifPlan& plan, const QString& lang,
           QObject* parent = nullptr);
};

namespace detail {

// The opening every GIF job shares: the check, then, inside the guarded block, the start lines,
// the stream it takes and the settings lines with the goal as `goal_label` names it. False when
// the job has ended.
bool open_gif_job(JobRun& run, const JobFiles& files, const GifPlan& plan,
                  const QString& goal_label);

// Where a GIF's two ffmpeg passes move the job's bar: the palette pass from `from` to `middle`,
// the map pass on to `to`.
struct GifPassSpan {
    double from = 0.0;
    double middle = 50.0;
    double to = 100.0;
    bool announce_length = true; // the palette pass announces the length in the log
};

// An ffmpeg pass of a GIF job over `input_path`, its length cut to the plan's stretch.
PassPlan gif_ffmpeg_pass(const QString& input_path, const GifOptions& opts);

// The look at the stretch's first seconds that chooses the route of a goal whose palette follows
// motion (build_gif_motion_args), moving the bar from 0 to `to`, and the route logged with what
// chose it. Nothing when the job has made its completion report.
std::optional<GifRouteChoice> run_gif_motion_pass(JobRun& run, const QString& input_path,
                                                  const GifPlan& plan, double to);

// "[안내] GIF 경로: ..." ("[note] GIF route: ..."): the route and the measures that chose it.
QString gif_route_line(const GifRouteChoice& choice, const QString& lang);
// The "[설정]" ("[settings]") lines of a GIF job in the job's language.
QStringList gif_settings_lines(const GifOptions& opts, const QString& goal_label,
                               const QString& lang);
// The effective duration for a positive input length d: cut to the chosen start and length.
double gif_effective_duration(const GifOptions& opts, double d);

} // namespace detail

} // namespace quarnel::engine
