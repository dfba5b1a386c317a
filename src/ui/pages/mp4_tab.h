#pragma once

#include "common/os.h"
#include "config/i18n.h"
#include "engine/video/encode_profiles.h"
#include "ui/flow/export_page.h"

// The video page: pick a video, choose resolution, goal, encoder, container and audio
// bitrate, see the output path, export, and follow the job on the bar, the status line and
// the log.

namespace quarnel::ui {

class Mp4Tab : public ExportPage {
    Q_OBJECT

public:
    Mp4Tab(QWidget* parent, config::I18n& i18n, Dialogs& dialogs, Os os = current_os());

protected:
    std::shared_ptr<queue::Recipe> recipe() const override;
    const char* larger_tip_key(const queue::FileRow& row) const override;

private:
    engine::EncodeOptions options_;
};

} // namespace quarnel::ui
