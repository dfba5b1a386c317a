#pragma once

#include "config/i18n.h"
#include "engine/gif/gif_command.h"
#include "ui/flow/export_page.h"

// The GIF page: pick a video, choose width, frame rate, colours and goal, optionally a start
// second and a length, see the output path, export, and follow the job.

namespace quarnel::ui {

class GifTab : public ExportPage {
    Q_OBJECT

public:
    GifTab(QWidget* parent, config::I18n& i18n, Dialogs& dialogs);

protected:
    QString output_path_for(const QString& input) const override;
    engine::FrameSize output_frame_for(const engine::FrameSize& input) const override;
    // A start at or past the end of the clip would make a GIF of nothing.
    std::optional<QString> refusal_for(const engine::MediaFacts& facts) override;
    // A stretch longer than a minute is asked about first.
    bool confirm_start(const std::optional<engine::MediaFacts>& facts) override;
    engine::JobHandle start_job(const JobOrder& order) override;

private:
    engine::GifOptions options_;
};

} // namespace quarnel::ui
