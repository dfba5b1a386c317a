#include "cli/plan.h"

#include "engine/media/output_naming.h"

#include <QDir>
#include <QFileInfo>

namespace quarnel::cli {

engine::EncodeOptions video_defaults() {
    engine::EncodeOptions options;
    options.encoder_id = engine::default_encoder_id();
    return options;
}

QString planned_output(const Plan& plan, const QString& input) {
    QString beside =
        plan.command == Command::Video
            ? engine::output_path_for(input, plan.video.output_format_id, plan.video.resolution_id,
                                      plan.video.goal_id, plan.video.fit_limit_bytes)
            : engine::gif_output_path_for(input, plan.gif.goal_id, plan.gif.width_id,
                                          plan.gif.fit_limit_bytes);
    if (plan.output_dir) {
        beside = QDir(*plan.output_dir).filePath(QFileInfo(beside).fileName());
    }
    return engine::unique_output_path(beside);
}

} // namespace quarnel::cli
