/*
 * Checks in the background which encoders work here and keeps the verdicts. An encoder moves from
 * running_ to results_: start launches a probe, the probe delivers its verdict through the inbox,
 * and take stores it and emits checked. The free functions at the end serve callers that want a
 * direct answer or the message for the user.
 */
#include "queue/encoder_checks.h"

#include "queue/media_probe.h"

namespace quarnel::queue {

EncoderChecks::EncoderChecks(QObject* parent)
    : QObject(parent), inbox_(std::make_shared<OwnerInbox<EncoderChecks>>(this)) {}

EncoderChecks::~EncoderChecks() {
    // The inbox closes first, so a probe that finishes during destruction finds no owner to call;
    // the stop requests then tell the rest to give up.
    inbox_->close();
    for (const engine::StopToken& token : std::as_const(running_)) {
        token.request_stop();
    }
}

void EncoderChecks::start(const QList<engine::Encoder>& encoders) {
    for (const engine::Encoder id : encoders) {
        // Calling start again is harmless: an encoder that is being checked or already has a
        // verdict is skipped.
        if (!engine::needs_check(id) || running_.contains(id) || results_.contains(id)) {
            continue;
        }
        // The probe holds the inbox, not this object, because it may still be running after the
        // object is gone.
        const std::shared_ptr<OwnerInbox<EncoderChecks>> inbox = inbox_;
        running_.insert(id, start_probe_thread([inbox, id](const engine::StopToken& stop) {
                            const engine::EncoderCheck check = engine::check_encoder(id, stop);
                            // A stopped check may have been cut short, so its verdict is dropped.
                            if (!stop.stop_requested()) {
                                inbox->deliver(
                                    [check](EncoderChecks* owner) { owner->take(check); });
                            }
                        }));
    }
}

// No value means that no verdict has arrived yet, whether or not a check was started.
std::optional<engine::EncoderCheck> EncoderChecks::result(engine::Encoder encoder) const {
    if (!engine::needs_check(encoder)) {
        return engine::EncoderCheck{encoder, engine::EncoderVerdict::Works, QString()};
    }
    const auto it = results_.constFind(encoder);
    return it == results_.constEnd() ? std::nullopt : std::optional(*it);
}

void EncoderChecks::take(const engine::EncoderCheck& check) {
    // Only a check still listed as running counts. The verdict is stored before the signal, so a
    // slot that calls result finds it.
    if (running_.remove(check.encoder) > 0) {
        results_.insert(check.encoder, check);
        Q_EMIT checked(check.encoder);
    }
}

// Runs the check in the calling thread and waits for it, without using stored verdicts; no value
// means the encoder can be used.
std::optional<QString> encoder_refusal(engine::Encoder encoder, const config::I18n& texts) {
    if (!engine::needs_check(encoder)) {
        return std::nullopt;
    }
    const engine::EncoderCheck check = engine::check_encoder(encoder);
    return check.works() ? std::nullopt : std::optional(encoder_unusable_text(check, texts));
}

QString encoder_unusable_text(const engine::EncoderCheck& check, const config::I18n& texts) {
    return texts.text(
        QStringLiteral("encoder_unusable"),
        {{QStringLiteral("encoder"), engine::id_of(check.encoder)},
         {QStringLiteral("reason"), engine::encoder_check_reason(check, texts.lang())}});
}

} // namespace quarnel::queue
