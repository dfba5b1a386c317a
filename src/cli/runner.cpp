#include "cli/runner.h"

#include "cli/exit_codes.h"
#include "cli/log_file.h"
#include "cli/reporter.h"
#include "engine/jobs/thread.h"
#include "queue/media_probe.h"

#include <QDeadlineTimer>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quarnel::cli {

namespace {

// A job reports its end before its thread has removed its temporary files, and an abandoned
// probe ends its ffprobe a moment later; the run waits for both. Stopped jobs and probes end
// within moments; this only bounds the wait.
constexpr int THREAD_WAIT_MS = 5000;
constexpr int THREAD_POLL_MS = 10;

// The tag of the job's heartbeat lines, the same in both languages.
constexpr QLatin1StringView HEARTBEAT_TAG("[heartbeat]");

} // namespace

Runner::Runner(const Plan& plan, const config::I18n& i18n, Reporter& reporter, LogFile& log,
               std::function<bool()> interrupt_pending, QObject* parent)
    : QObject(parent), plan_(plan), i18n_(i18n), reporter_(reporter), log_(log),
      interrupt_pending_(std::move(interrupt_pending)) {
    // Every file given runs, even one given twice.
    queue_.add(plan.files, false);
    // Ctrl-C reaches ffmpeg too, which may end before the interrupt is delivered here: the
    // queue asks at every file's end, so that such a failure counts as the interrupt's.
    queue_.set_stop_check([this] {
        if (interrupt_pending_ && interrupt_pending_()) {
            interrupt();
        }
        return interrupted_;
    });
    const int total = queue_.files().size();
    connect(&queue_, &queue::JobQueue::file_began, this, [this, total](quint64 id) {
        reporter_.file_started(number_of(id), total, row(id));
        take_log(i18n_.text(u"cli_log_file"_s, {{u"number"_s, QString::number(number_of(id))},
                                                {u"total"_s, QString::number(total)},
                                                {u"path"_s, row(id).input}}));
    });
    connect(&queue_, &queue::JobQueue::file_progressed, this, [this](quint64 id) {
        reporter_.progress(row(id), queue_.seconds_left_of_file(), queue_.seconds_running());
    });
    connect(&queue_, &queue::JobQueue::file_logged, this,
            [this](quint64, const QStringList& texts) {
                for (const QString& text : texts) {
                    take_log(text);
                }
            });
    connect(&queue_, &queue::JobQueue::file_ended, this,
            [this, total](quint64 id) { reporter_.file_ended(number_of(id), total, row(id)); });
    connect(&queue_, &queue::JobQueue::run_ended, this, &Runner::finish_when_threads_end);
}

void Runner::start() {
    if (!queue_.start(plan_.recipe, plan_.lang)) {
        finish_when_threads_end();
    }
}

void Runner::interrupt() {
    // Once every file has ended, there is nothing left to stop.
    if (interrupted_ || !queue_.running()) {
        return;
    }
    interrupted_ = true;
    reporter_.stopping();
    queue_.stop();
}

int Runner::exit_code() const {
    if (interrupted_) {
        return EXIT_INTERRUPTED;
    }
    const QList<queue::FileRow>& rows = results();
    const bool any_failed = std::any_of(rows.begin(), rows.end(), [](const queue::FileRow& file) {
        return file.state == queue::RowState::Failed;
    });
    return any_failed ? EXIT_SOME_FAILED : EXIT_ALL_DONE;
}

int Runner::number_of(quint64 id) const {
    const QList<queue::FileRow>& rows = results();
    const auto it = std::find_if(rows.begin(), rows.end(),
                                 [id](const queue::FileRow& file) { return file.id == id; });
    return static_cast<int>(it - rows.begin()) + 1;
}

void Runner::take_log(const QString& line) {
    // "Still running" is for someone watching the job; a file read afterwards has the job's end.
    if (!line.startsWith(HEARTBEAT_TAG)) {
        log_.append(line);
    }
    if (plan_.verbose) {
        reporter_.log_line(line);
    }
}

void Runner::finish_when_threads_end() {
    const QDeadlineTimer deadline(THREAD_WAIT_MS);
    auto* poll = new QTimer(this);
    poll->setInterval(THREAD_POLL_MS);
    connect(poll, &QTimer::timeout, this, [this, poll, deadline] {
        const bool threads_left =
            engine::running_job_count() > 0 || queue::running_probe_count() > 0;
        if (threads_left && !deadline.hasExpired()) {
            return;
        }
        poll->deleteLater();
        reporter_.run_ended(results());
        Q_EMIT finished();
    });
    poll->start();
}

} // namespace quarnel::cli
