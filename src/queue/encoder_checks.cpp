#include "queue/encoder_checks.h"

#include "queue/media_probe.h"

namespace quarnel::queue {

EncoderChecks::EncoderChecks(QObject* parent)
    : QObject(parent), inbox_(std::make_shared<OwnerInbox<EncoderChecks>>(this)) {}

EncoderChecks::~EncoderChecks() {
    inbox_->close();
    for (const engine::StopToken& token : std::as_const(running_)) {
        token.request_stop();
    }
}

void EncoderChecks::start(const QStringList& encoder_ids) {
    for (const QString& id : encoder_ids) {
        if (!engine::is_hardware_encoder(id) || running_.contains(id) || results_.contains(id)) {
            continue;
        }
        const std::shared_ptr<OwnerInbox<EncoderChecks>> inbox = inbox_;
        running_.insert(id, start_probe_thread([inbox, id](const engine::StopToken& stop) {
                            const engine::EncoderCheck check = engine::check_encoder(id, stop);
                            if (!stop.stop_requested()) {
                                inbox->deliver(
                                    [check](EncoderChecks* owner) { owner->take(check); });
                            }
                        }));
    }
}

std::optional<engine::EncoderCheck> EncoderChecks::result(const QString& encoder_id) const {
    if (!engine::is_hardware_encoder(encoder_id)) {
        return engine::EncoderCheck{encoder_id, engine::EncoderVerdict::Works, QString()};
    }
    const auto it = results_.constFind(encoder_id);
    return it == results_.constEnd() ? std::nullopt : std::optional(*it);
}

void EncoderChecks::take(const engine::EncoderCheck& check) {
    if (running_.remove(check.encoder_id) > 0) {
        results_.insert(check.encoder_id, check);
        Q_EMIT checked(check.encoder_id);
    }
}

std::optional<QString> encoder_refusal(const QString& encoder_id, const config::I18n& texts) {
    if (!engine::is_hardware_encoder(encoder_id)) {
        return std::nullopt;
    }
    const engine::EncoderCheck check = engine::check_encoder(encoder_id);
    return check.works() ? std::nullopt : std::optional(encoder_unusable_text(check, texts));
}

QString encoder_unusable_text(const engine::EncoderCheck& check, const config::I18n& texts) {
    return texts.text(
        QStringLiteral("encoder_unusable"),
        {{QStringLiteral("encoder"), check.encoder_id},
         {QStringLiteral("reason"), engine::encoder_check_reason(check, texts.lang())}});
}

} // namespace quarnel::queue
