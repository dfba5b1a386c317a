#pragma once

#include "config/i18n.h"
#include "engine/tools/stop_token.h"
#include "engine/video/encoder_check.h"
#include "queue/owner_inbox.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Which of the offered encoders work on this computer, checked once in the background and kept
// for the session. The processor's encoders always work and are never run; each hardware
// encoder is tried on a thread of its own, all at once, so the slowest alone sets the time.

namespace quarnel::queue {

class EncoderChecks : public QObject {
    Q_OBJECT

public:
    explicit EncoderChecks(QObject* parent = nullptr);
    ~EncoderChecks() override;

    // Checks the hardware encoders among the ids that have no answer or check yet.
    void start(const QList<engine::Encoder>& encoders);
    // What the check found; nothing while it runs or when it never ran. A processor encoder
    // works without a check.
    std::optional<engine::EncoderCheck> result(engine::Encoder encoder) const;
    // Checks still running.
    int pending() const { return static_cast<int>(running_.size()); }

Q_SIGNALS:
    // On this object's thread, once per encoder checked.
    void checked(quarnel::engine::Encoder encoder);

private:
    void take(const engine::EncoderCheck& check);

    std::shared_ptr<OwnerInbox<EncoderChecks>> inbox_;
    QMap<engine::Encoder, engine::StopToken> running_;
    QMap<engine::Encoder, engine::EncoderCheck> results_;
};

// The message that refuses an encoder before any file starts: its check, run now, found that it
// does not work here. Nothing for one that works, and for the processor's, which are not run.
std::optional<QString> encoder_refusal(engine::Encoder encoder, const config::I18n& texts);

// The message for an encoder whose check failed.
QString encoder_unusable_text(const engine::EncoderCheck& check, const config::I18n& texts);

} // namespace quarnel::queue
