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
    std::shared_ptr<queue::Recipe> recipe() const override;
    // A fit is sized by its limit, and by the goal's own quality within it.
    Sizing sizing() const override;
    const char* larger_tip_key(const queue::FileRow& row) const override;
    // A stretch longer than a minute is asked about first.
    bool confirm_start(const std::optional<engine::MediaFacts>& facts) override;
    // A start at or past the end of the clip is the start's fault; a goal without its
    // optimiser, the goal's.
    const char* option_refused_by(queue::Refusal refusal) const override;

private:
    engine::GifOptions options_;
};

} // namespace quarnel::ui
