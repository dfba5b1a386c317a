#pragma once

#include "queue/encoder_checks.h"

#include <QPointer>

#include "common/os.h"
#include "config/i18n.h"
#include "engine/options/video_options.h"
#include "ui/flow/export_page.h"

// The video page: pick a video, choose resolution, goal, encoder, container and audio
// bitrate, see the output path, export, and follow the job on the bar, the status line and
// the log.

namespace quarnel::ui {

class Mp4Tab : public ExportPage {
    Q_OBJECT

public:
    Mp4Tab(QWidget* parent, config::I18n& i18n, Dialogs& dialogs, Os os = current_os());

    // The session's checks of the encoders: one that does not work here is greyed in the list,
    // with the reason as its tooltip, as soon as its check has answered.
    void use_encoder_checks(queue::EncoderChecks* checks);

protected:
    std::shared_ptr<queue::Recipe> recipe() const override;
    // A fit is sized by its limit, and by the goal's own quality within it.
    Sizing sizing() const override;
    const char* larger_tip_key(const queue::FileRow& row) const override;
    // A hardware encoder that failed is offered the processor's in its place.
    bool offer_another_way(const queue::FileRow& row) override;

private:
    // Why the encoder cannot be used here, or nothing while it can (or has not been checked).
    QString encoder_problem(const QVariant& encoder_id, const config::I18n& tr) const;
    // Why HDR cannot be kept with the encoder and container chosen, or nothing.
    QString keep_hdr_problem(const config::I18n& tr) const;

    engine::EncodeOptions options_;
    // The size entered for a fit, kept while another goal is chosen.
    qint64 fit_limit_ = engine::VIDEO_FIT_DEFAULT_BYTES;
    QPointer<queue::EncoderChecks> checks_;
};

} // namespace quarnel::ui
