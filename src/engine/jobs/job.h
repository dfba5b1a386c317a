#pragma once

#include "engine/jobs/news.h"
#include "engine/jobs/outcome.h"
#include "engine/tools/ffmpeg_errors.h"
#include "engine/tools/input_checks.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// One conversion in the background, as the object its caller holds. Each kind of work (a
// video, a GIF, either fitted under a size) is a subclass that only says what its thread does;
// what every job shares lives here: its own thread (and the child programs it waits for), the
// stop, and the news, as signals.
//
// The signals are emitted on the job's thread, in order: connected the usual way, they reach a
// receiver of another thread queued, in that order; a direct connection hears them on the
// job's thread itself, at the moment they happen. None follows ended(), which comes exactly
// once per started job. The Job object may go while its thread runs: it stops the job first,
// and the thread then ends on its own, unheard.

namespace quarnel::engine {

namespace detail {
class JobLink;
class JobRun;
} // namespace detail

// The files of one job.
struct JobFiles {
    QString input;
    QString output; // chosen so that nothing exists there yet; the job writes it
    // What a probe of the input found before the job, when one did: a video stream seen there
    // spares the job's own check the question.
    std::optional<MediaFacts> probed;
};

class Job : public QObject {
    Q_OBJECT

public:
    ~Job() override;
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // Starts the job's thread and returns at once; later calls do nothing. A job whose thread
    // cannot even start reports its failure from the event loop.
    void start();
    // Asks the job to stop: it ends its child, removes what it created and reports a stop.
    // Idempotent, any thread; no effect once the outcome is reported.
    void stop();
    bool stop_requested() const;
    // The completion report has been made (ended() has been emitted or is on its way).
    bool finished() const;

    const JobFiles& files() const { return files_; }
    // "ko" or "en": the language of the job's log lines and messages.
    const QString& lang() const { return lang_; }

Q_SIGNALS:
    // How far the whole job has come: its percentage, from 0 to 100, which never falls, while
    // it knows the length it measures against; otherwise only the seconds it has done.
    void progressed(const quarnel::engine::JobProgress& progress);
    // Log texts in order: the job's own lines and FFmpeg's diagnostics (a failure detail may
    // span several lines in one text).
    void logged(const QStringList& texts);
    // The job has begun a step (a pass of its plan, an estimate, one more try).
    void step_began(const quarnel::engine::JobStep& step);
    // The length in seconds its percentages are measured against, once known and above zero:
    // from then on they measure real progress.
    void length_known(double seconds);
    // How the job ended, exactly once.
    void ended(const quarnel::engine::JobOutcome& outcome);

protected:
    // What the job's thread does; it must keep copies of what it needs, as the Job object may
    // be gone before it runs.
    using Body = std::function<void(detail::JobRun&)>;

    // `words`: what the failure messages say of this kind of work.
    Job(JobFiles files, QString lang, FailureWords words, Body body, QObject* parent);

private:
    JobFiles files_;
    QString lang_;
    FailureWords words_;
    Body body_;
    std::shared_ptr<detail::JobLink> link_;
    bool started_ = false;
};

} // namespace quarnel::engine
