#pragma once

#include "common/os.h"
#include "engine/jobs/callbacks.h"
#include "engine/jobs/handle.h"
#include "engine/video/encode_profiles.h"

#include <QString>
#include <QStringList>

#include <functional>

// One video conversion in the background.

namespace quarnel::engine {

namespace detail {

// The settings line, notes and other fixed log texts of a video job, in the job's language and
// for the given system.
QString video_settings_line(const QString& output_path, const EncodeOptions& opts,
                            const QString& lang);
QStringList encoder_notes(const QString& encoder_id, const QString& lang);
QString constant_quality_note(const QString& lang, Os os = current_os());

// As run_ffmpeg_encode, with the size of a finished file taken by `measure`: a job fitted under
// a size judges its results by it.
JobHandle run_measured_encode(const QString& input_path, const QString& output_path,
                              const EncodeOptions& opts, ProgressCallback on_progress,
                              DoneCallback on_done, LogCallback on_log, const QString& lang,
                              std::function<qint64(const QString&)> measure);

} // namespace detail

// Checks the input, logs the settings, runs ffmpeg and reports progress, log lines and exactly
// one completion. Returns at once with the handle through which the job can be stopped; the
// callbacks come from the job's own thread.
JobHandle run_ffmpeg_encode(const QString& input_path, const QString& output_path,
                            const EncodeOptions& opts, ProgressCallback on_progress,
                            DoneCallback on_done, LogCallback on_log,
                            const QString& lang = QStringLiteral("ko"));

} // namespace quarnel::engine
