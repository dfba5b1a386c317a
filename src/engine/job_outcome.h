#pragma once

#include <QString>

#include <functional>

namespace quarnel::engine {

// How a job ended. Every job reports exactly one of these through its on_done callback.
struct JobOutcome {
    enum class Kind { Succeeded, Failed, Stopped };

    Kind kind = Kind::Succeeded;
    QString message; // the short user-facing message when Failed; empty otherwise

    static JobOutcome succeeded();
    static JobOutcome failed(const QString& message);
    static JobOutcome stopped();

    bool ok() const;          // Succeeded
    bool was_stopped() const; // Stopped
};

// Called exactly once per job, from the job's thread.
using DoneCallback = std::function<void(const JobOutcome&)>;

} // namespace quarnel::engine
