/*
 * Carries a job's messages from a queue to the page and keeps the page's busy state. begin()
 * resets the display and hands out the callbacks that feed the queue; pump() empties it on the UI
 * thread into log, bar and status line, and on an end message calls end(). A stop is only a
 * request: the page stays busy until the job's own end message has come through.
 */
#include "ui/page_job.h"

#include "ui/job_footer.h"
#include "ui/log_panel.h"
#include "ui/page_parts.h"
#include "ui/slot_guard.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace quarnel::ui {

namespace {

constexpr int PUMP_INTERVAL_MS = 100;
constexpr qint64 NOTICE_MS = 4000;

// The job's line that says the input's length is known, so its percentages are real.
bool announces_length(const QString& log_text) {
    return log_text.startsWith(QLatin1String("[meta] "));
}

} // namespace

PageJob::PageJob(QObject* parent, JobFooter* footer, const config::I18n& i18n, EndHandler on_end)
    : QObject(parent), footer_(footer), i18n_(i18n), on_end_(std::move(on_end)),
      queue_(std::make_shared<JobQueue>()), pump_timer_(new QTimer(this)) {
    clock_.start();
    footer_->stop_button()->hide();
    connect(footer_->stop_button(), &QPushButton::clicked, this,
            [this] { guard_slot("stop", [&] { stop(false); }); });
    // One shot, started again at the end of each run: a result box shown by a run keeps the
    // next run from starting inside it.
    pump_timer_->setSingleShot(true);
    pump_timer_->setInterval(PUMP_INTERVAL_MS);
    connect(pump_timer_, &QTimer::timeout, this, [this] { guard_slot("pump", [&] { pump(); }); });
    pump_timer_->start();
}

PageJob::~PageJob() {
    job_.stop();
}

QueueCallbacks PageJob::begin() {
    busy_ = true;
    quiet_ = false;
    time_left_.reset();
    notice_until_ms_ = 0;
    footer_->set_progress(0.0);
    footer_->log()->clear_log();
    footer_->status_label()->setText(i18n_.t(QStringLiteral("encoding")));
    show_running(true);
    return queue_callbacks(queue_);
}

void PageJob::start_failed(const engine::JobOutcome& outcome) {
    end(outcome);
}

void PageJob::stop(bool quiet) {
    if (!busy_) {
        return;
    }
    // Quiet sticks: once the window is closing, a later plain stop cannot bring the result box
    // back.
    quiet_ = quiet_ || quiet;
    footer_->stop_button()->setEnabled(false);
    job_.stop();
}

void PageJob::show_notice(const QString& text) {
    footer_->status_label()->setText(text);
    if (busy_) {
        // A notice shown at 12000 ms holds the line until 16000 ms; pump() skips its status text
        // until then.
        notice_until_ms_ = clock_.elapsed() + NOTICE_MS;
    }
}

void PageJob::pump() {
    // pump() can also be called directly. A timeout still pending would then fire inside a result
    // box opened by this run.
    pump_timer_->stop();
    const JobBatch batch = collect(queue_->take_all());
    if (!batch.logs.isEmpty()) {
        if (std::any_of(batch.logs.begin(), batch.logs.end(), announces_length)) {
            time_left_.set_length_known();
        }
        footer_->log()->append_logs(batch.logs);
    }
    if (batch.progress) {
        // Jobs report 0 to 100 while the bar takes 0 to 1, so 37.5 becomes 0.375.
        footer_->set_progress(*batch.progress / 100.0);
        time_left_.add(clock_.elapsed(), *batch.progress);
    }
    // The end is handled after logs and progress, so the last messages are on the page before the
    // result is reported.
    if (busy_) {
        if (batch.done) {
            end(*batch.done);
        } else if (clock_.elapsed() >= notice_until_ms_) {
            footer_->status_label()->setText(busy_status_text(i18n_, time_left_, clock_.elapsed()));
        }
    }
    pump_timer_->start();
}

// busy_ and the handle are cleared before the handler runs, so it finds a page that is free again.
// quiet_ is read and reset in one step to keep it from reaching the next job.
void PageJob::end(const engine::JobOutcome& outcome) {
    busy_ = false;
    job_ = engine::JobHandle();
    show_running(false);
    const bool quiet = std::exchange(quiet_, false);
    if (on_end_) {
        on_end_(outcome, quiet);
    }
    Q_EMIT finished();
}

void PageJob::show_running(bool running) {
    footer_->export_button()->setVisible(!running);
    footer_->stop_button()->setVisible(running);
    footer_->stop_button()->setEnabled(running);
}

} // namespace quarnel::ui
