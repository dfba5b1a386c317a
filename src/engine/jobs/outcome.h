#pragma once

#include "engine/media/frame_size.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

namespace quarnel::engine {

// How a job ended. Every job reports exactly one of these.
struct JobOutcome {
    enum class Kind { Succeeded, Failed, Stopped };

    Kind kind = Kind::Succeeded;
    QString message; // the short user-facing message when Failed; empty otherwise
    // What the job chose on its own that the user should know of (a smaller picture, quieter
    // sound), in the job's language; shown with the result.
    QStringList notes;
    // The size limit the result was fitted under, in bytes; 0 when there was none.
    qint64 size_limit = 0;
    // The result's picture, when the job chose its size itself (a fit); otherwise the options
    // tell it.
    std::optional<FrameSize> frame;

    static JobOutcome succeeded();
    static JobOutcome failed(const QString& message);
    static JobOutcome stopped();

    bool ok() const;          // Succeeded
    bool was_stopped() const; // Stopped
};

} // namespace quarnel::engine

Q_DECLARE_METATYPE(quarnel::engine::JobOutcome)
