#pragma once

#include "engine/jobs/callbacks.h"
#include "engine/jobs/outcome.h"
#include "engine/tools/input_checks.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The one road from worker threads to a page. A job's callbacks and a file's probe post letters
// from their threads; the page's pump takes them all at once on the UI thread. Each letter names
// the errand it belongs to (the number the page gave the job or the probe when it sent it off),
// and the page reads only the letters of its current errands: a result for an earlier choice, or
// a line from a job that has already ended, is dropped. Senders hold the mailbox by shared
// ownership, so one that outlives its page posts into a box that no one reads.

namespace quarnel::ui {

struct Letter {
    enum class Kind { Progress, Done, Log, Probe };
    quint64 errand = 0;
    Kind kind = Kind::Log;
    double percent = 0.0;       // Progress
    engine::JobOutcome outcome; // Done
    QString text;               // Log
    engine::MediaFacts facts;   // Probe
};

class Mailbox {
public:
    // Any thread.
    void post(Letter letter);
    // Every letter posted so far, in the order posted; never waits for more. UI thread.
    QList<Letter> take_all();

private:
    QMutex mutex_;
    QList<Letter> letters_;
};

// What one pump run brings for the page's current job: its latest percentage, its end (the last
// one wins) and every log text in order.
struct JobNews {
    std::optional<double> progress;
    std::optional<engine::JobOutcome> done;
    QStringList logs;
};

struct Mail {
    JobNews job;
    // What the page's current probe found, once it has answered.
    std::optional<engine::MediaFacts> probe;
};

// Sorts the letters of one pump run; letters of any other errand are dropped.
Mail sort_mail(const QList<Letter>& letters, quint64 job_errand, quint64 probe_errand);

// A job's three callbacks, each of which only posts a letter of the errand.
struct JobSenders {
    engine::ProgressCallback on_progress;
    engine::DoneCallback on_done;
    engine::LogCallback on_log;
};
JobSenders job_senders(const std::shared_ptr<Mailbox>& mailbox, quint64 errand);

// A probe's callback, which only posts a letter of the errand.
std::function<void(const engine::MediaFacts&)> probe_sender(const std::shared_ptr<Mailbox>& mailbox,
                                                            quint64 errand);

} // namespace quarnel::ui
