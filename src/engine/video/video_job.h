#pragma once

#include "common/os.h"
#include "engine/jobs/job.h"
#include "engine/jobs/run.h"
#include "engine/video/video_plan.h"

#include <QString>
#include <QStringList>

// A video conversion at the goal's constant quality, in one ffmpeg pass.

namespace quarnel::engine {

class VideoJob : public Job {
    Q_OBJECT

public:
    VideoJob(const JobFiles& files, const VideoPlan& plan, const QString& lang,
             QObject* parent = nullptr);
};

namespace detail {

// The opening every video job shares: the check, the start lines (ffprobe's among them), the
// streams it takes and the settings line with the goal as `goal_label` names it. False when the
// job has ended.
bool open_video_job(JobRun& run, const JobFiles& files, const VideoPlan& plan,
                    const QString& goal_label);

// The settings line, notes and other fixed log texts of a video job, in the job's language and
// for the given system.
QString video_settings_line(const QString& output_path, const EncodeOptions& opts,
                            const QString& goal_label, const QString& lang);
QStringList encoder_notes(Encoder encoder, const QString& lang);
QString constant_quality_note(const QString& lang, Os os = current_os());

} // namespace detail

} // namespace quarnel::engine
