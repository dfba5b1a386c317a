#include "cli/runner.h"

#include "cli/log_file.h"
#include "cli/program.h"
#include "cli/reporter.h"
#include "engine/gif/gif_job.h"
#include "engine/jobs/thread.h"
#include "engine/media/path_utils.h"
#include "engine/text/log_text.h"
#include "engine/tools/tool_location.h"
#include "engine/video/video_job.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quarnel::cli {

namespace {

// A job reports its end before its thread has removed its temporary files; the run waits for
// that. Stopped jobs end within moments; this only bounds the wait.
constexpr int THREAD_WAIT_MS = 5000;
constexpr int THREAD_POLL_MS = 10;

} // namespace

Runner::Runner(const Plan& plan, const config::I18n& i18n, Reporter& reporter, LogFile& log,
               std::function<bool()> interrupt_pending, QObject* parent)
    : QObject(parent), plan_(plan), i18n_(i18n), reporter_(reporter), log_(log),
      interrupt_pending_(std::move(interrupt_pending)) {
    for (const QString& input : plan.files) {
        FileResult file;
        file.input = input;
        files_.append(file);
    }
}

Runner::~Runner() {
    job_.stop();
    probe_stop_.request_stop();
    if (probe_thread_ != nullptr) {
        probe_thread_->wait();
        delete probe_thread_;
    }
}

void Runner::start() {
    next_file();
}

void Runner::interrupt() {
    // Once every file has ended, there is nothing left to stop.
    if (interrupted_ || current_ >= files_.size()) {
        return;
    }
    interrupted_ = true;
    reporter_.stopping();
    job_.stop();
    probe_stop_.request_stop();
}

int Runner::exit_code() const {
    if (interrupted_) {
        return EXIT_INTERRUPTED;
    }
    const bool any_failed = std::any_of(files_.begin(), files_.end(), [](const FileResult& file) {
        return file.state == FileResult::State::Failed;
    });
    return any_failed ? EXIT_SOME_FAILED : EXIT_ALL_DONE;
}

void Runner::next_file() {
    if (interrupt_pending_ && interrupt_pending_()) {
        interrupt();
    }
    ++current_;
    if (interrupted_ || current_ >= files_.size()) {
        finish_when_threads_end();
        return;
    }
    FileResult& file = current();
    file.output = planned_output(plan_, file.input);
    const QFileInfo input(file.input);
    file.input_bytes = input.isFile() ? input.size() : 0;
    reporter_.file_started(static_cast<int>(current_ + 1), static_cast<int>(files_.size()), file);
    const QString header =
        i18n_.text(u"cli_log_file"_s, {{u"number"_s, QString::number(current_ + 1)},
                                       {u"total"_s, QString::number(files_.size())},
                                       {u"path"_s, file.input}});
    take_log(header);

    if (const std::optional<QString> why = refusal()) {
        refuse(*why);
    } else if (plan_.command == Command::Gif && engine::gif_has_start(plan_.gif)) {
        probe_current();
    } else {
        start_job();
    }
}

std::optional<QString> Runner::refusal() const {
    const FileResult& file = files_[current_];
    if (engine::real_path(file.output) == engine::real_path(file.input)) {
        return i18n_.t(u"same_path"_s);
    }
    const bool needs_optimiser =
        plan_.command == Command::Gif &&
        !engine::detail::gif_goal_settings(plan_.gif.goal_id).optimiser_options.isEmpty();
    if (needs_optimiser && !engine::gifsicle_exe()) {
        return i18n_.gifsicle_note();
    }
    return std::nullopt;
}

void Runner::refuse(const QString& message) {
    // In the log as the job's own check would have put it.
    take_log(engine::detail::log_line(engine::detail::LogText::CheckFailed, plan_.lang, message));
    end_file(FileResult::State::Failed, message);
}

// A start past the end of the clip is refused before anything runs, as the GIF page refuses
// it; that takes the clip's length, which ffprobe tells on a thread of its own so that an
// interrupt is seen at once.
void Runner::probe_current() {
    const engine::StopToken stop;
    probe_stop_ = stop;
    const QString input = current().input;
    probe_thread_ = QThread::create([this, input, stop] {
        const engine::MediaFacts facts = engine::probe_media(input, stop);
        QMetaObject::invokeMethod(
            this, [this, facts] { take_probe(facts); }, Qt::QueuedConnection);
    });
    probe_thread_->start();
}

void Runner::take_probe(const engine::MediaFacts& facts) {
    probe_thread_->wait();
    delete probe_thread_;
    probe_thread_ = nullptr;
    if (interrupted_) {
        end_file(FileResult::State::Stopped);
    } else if (engine::gif_start_past_end(plan_.gif, facts.seconds)) {
        const auto length = static_cast<qint64>(*facts.seconds);
        refuse(i18n_.text(u"start_past_end"_s, {{u"length"_s, engine::clock_text(length)}}));
    } else {
        start_job();
    }
}

void Runner::start_job() {
    time_left_.reset();
    clock_.start();
    // The job calls back on its own thread; everything it says is taken on this one, in order.
    auto on_progress = [this](double percent) {
        QMetaObject::invokeMethod(
            this, [this, percent] { take_progress(percent); }, Qt::QueuedConnection);
    };
    auto on_log = [this](const QString& line) {
        QMetaObject::invokeMethod(
            this, [this, line] { take_log(line); }, Qt::QueuedConnection);
    };
    auto on_done = [this](const engine::JobOutcome& outcome) {
        QMetaObject::invokeMethod(
            this, [this, outcome] { take_outcome(outcome); }, Qt::QueuedConnection);
    };
    const FileResult& file = current();
    job_ = plan_.command == Command::Video
               ? engine::run_ffmpeg_encode(file.input, file.output, plan_.video, on_progress,
                                           on_done, on_log, plan_.lang)
               : engine::run_gif_encode(file.input, file.output, plan_.gif, on_progress, on_done,
                                        on_log, plan_.lang);
}

void Runner::take_progress(double percent) {
    time_left_.add(clock_.elapsed(), percent);
    reporter_.progress(current(), percent, time_left_.seconds_left(clock_.elapsed()));
}

void Runner::take_log(const QString& line) {
    // Only a length above zero makes the job's percentages real.
    if (engine::announced_length(line) > 0.0) {
        time_left_.set_length_known();
    }
    log_.append(line);
    if (plan_.verbose) {
        reporter_.log_line(line);
    }
}

void Runner::take_outcome(const engine::JobOutcome& outcome) {
    job_ = engine::JobHandle();
    if (interrupt_pending_ && interrupt_pending_()) {
        interrupt();
    }
    if (outcome.ok()) {
        current().size_limit = outcome.size_limit;
        current().notes = outcome.notes;
        end_file(FileResult::State::Done);
    } else if (outcome.was_stopped() || interrupted_) {
        // Ctrl-C on a terminal reaches ffmpeg too, which may end before the stop does, and its
        // end may be reported before the interrupt is handled: that failure is the interrupt's
        // doing.
        end_file(FileResult::State::Stopped);
    } else {
        end_file(FileResult::State::Failed, outcome.message);
    }
}

void Runner::end_file(FileResult::State state, const QString& message) {
    FileResult& file = current();
    file.state = state;
    file.message = message;
    if (state == FileResult::State::Done) {
        file.output_bytes = QFileInfo(file.output).size();
    }
    reporter_.file_ended(static_cast<int>(current_ + 1), static_cast<int>(files_.size()), file);
    // From the event loop, so that an interrupt that has come meanwhile is seen first.
    QMetaObject::invokeMethod(this, &Runner::next_file, Qt::QueuedConnection);
}

void Runner::finish_when_threads_end() {
    const QDeadlineTimer deadline(THREAD_WAIT_MS);
    auto* poll = new QTimer(this);
    poll->setInterval(THREAD_POLL_MS);
    connect(poll, &QTimer::timeout, this, [this, poll, deadline] {
        if (engine::running_job_count() > 0 && !deadline.hasExpired()) {
            return;
        }
        poll->deleteLater();
        reporter_.run_ended(files_);
        Q_EMIT finished();
    });
    poll->start();
}

} // namespace quarnel::cli
