#pragma once

#include "config/i18n.h"
#include "engine/options/gif_options.h"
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

private:
    engine::GifOptions options_;
    // The size entered for a fit, kept while another goal is chosen.
    qint64 fit_limit_ = engine::GIF_FIT_DEFAULT_BYTES;
};

} // namespace quarnel::ui
