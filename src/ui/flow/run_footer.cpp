/*
 * Swaps Stop and Export around a run and gathers the run's news between refreshes. add_logs and
 * set_percent only store; flush moves what is stored to the footer, and end flushes once more so
 * that the last news is not lost. Notices and statuses share one label, with a deadline on clock_
 * deciding between them.
 */
#include "ui/flow/run_footer.h"

#include "ui/flow/job_footer.h"
#include "ui/widgets/input_guards.h"
#include "ui/widgets/log_panel.h"
#include "ui/widgets/slot_guard.h"

#include <QLabel>
#include <QPushButton>

namespace quarnel::ui {

namespace {

constexpr qint64 NOTICE_MS = 4000;

} // namespace

RunFooter::RunFooter(QObject* parent, JobFooter* footer) : QObject(parent), footer_(footer) {
    clock_.start();
    footer_->stop_button()->hide();
    connect(footer_->stop_button(), &QPushButton::clicked, this, [this] {
        guard_slot("stop", [&] {
            if (running_) {
                // Disabled before the signal goes out, so one run gives one stop request.
                footer_->stop_button()->setEnabled(false);
                Q_EMIT stop_clicked();
            }
        });
    });
}

void RunFooter::begin(const QString& status, bool keep_log) {
    running_ = true;
    logs_.clear();
    percent_.reset();
    notice_until_ms_ = 0;
    footer_->set_progress(0.0);
    if (!keep_log) {
        footer_->log()->clear_log();
    }
    footer_->status_label()->setText(status);
    show_running(true);
}

void RunFooter::end() {
    flush();
    running_ = false;
    show_running(false);
}

void RunFooter::add_logs(const QStringList& texts) {
    logs_ += texts;
}

void RunFooter::set_percent(std::optional<double> percent) {
    // The outer optional is filled even when percent is empty, so flush can tell "no measure" from
    // "no news".
    percent_.emplace(percent);
}

void RunFooter::flush() {
    if (!logs_.isEmpty()) {
        footer_->log()->append_logs(std::exchange(logs_, {}));
    }
    if (percent_) {
        const std::optional<double> news = *std::exchange(percent_, std::nullopt);
        if (news) {
            footer_->set_progress(*news / 100.0);
        } else {
            footer_->set_progress_unknown();
        }
    }
}

void RunFooter::show_notice(const QString& text) {
    footer_->status_label()->setText(text);
    if (running_) {
        // A notice at 10000 ms holds until 14000; a status offered before then is dropped, not
        // kept for later.
        notice_until_ms_ = clock_.elapsed() + NOTICE_MS;
    }
}

void RunFooter::show_status(const QString& text) {
    if (clock_.elapsed() >= notice_until_ms_) {
        footer_->status_label()->setText(text);
    }
}

void RunFooter::show_running(bool running) {
    QPushButton* leaving = running ? footer_->export_button() : footer_->stop_button();
    QPushButton* coming = running ? footer_->stop_button() : footer_->export_button();
    // Read first, because disabling or hiding a button takes its focus away.
    const bool had_focus = leaving->hasFocus();
    // Comes before the early return, so Stop is enabled again even if it is already in place.
    footer_->stop_button()->setEnabled(running);
    if (!coming->isHidden()) {
        return;
    }
    coming->show();
    leaving->hide();
    // The two take turns at one spot: the rest of a double click on one must not reach the other.
    hold_off_presses(coming);
    // A keyboard user stays where they were: on the button that took the spot.
    if (had_focus) {
        coming->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace quarnel::ui
