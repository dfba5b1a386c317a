/*
 * Drives a page footer through one job at a time. A nonzero errand number means busy: begin sets
 * it, take turns news into log lines, bar and status text, and end clears it. A stop is only a
 * request, so the page stays busy until take receives an outcome or start_failed hands one in.
 * Notices and the time left estimate share one clock, which starts with the object.
 */
#include "ui/flow/page_job.h"

#include "engine/text/fit_texts.h"

#include "engine/text/log_text.h"

#include "ui/flow/job_footer.h"
#include "ui/flow/status_text.h"
#include "ui/widgets/input_guards.h"
#include "ui/widgets/log_panel.h"
#include "ui/widgets/slot_guard.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace quarnel::ui {

namespace {

constexpr qint64 NOTICE_MS = 4000;

} // namespace

PageJob::PageJob(QObject* parent, JobFooter* footer, const config::I18n& i18n, EndHandler on_end)
    : QObject(parent), footer_(footer), i18n_(i18n), on_end_(std::move(on_end)) {
    clock_.start();
    footer_->stop_button()->hide();
    connect(footer_->stop_button(), &QPushButton::clicked, this,
            [this] { guard_slot("stop", [&] { stop(false); }); });
}

PageJob::~PageJob() {
    job_.stop();
}

void PageJob::begin(quint64 errand, bool keep_log) {
    errand_ = errand;
    quiet_ = false;
    time_left_.reset();
    pass_.reset();
    notice_until_ms_ = 0;
    footer_->set_progress(0.0);
    if (!keep_log) {
        footer_->log()->clear_log();
    }
    footer_->status_label()->setText(i18n_.t(QStringLiteral("encoding")));
    // Between the files of a list Stop is still in place, so it only needs enabling again, as a
    // stop request disables it. A full swap would hold off presses on it once more.
    if (footer_->stop_button()->isHidden()) {
        show_running(true);
    } else {
        footer_->stop_button()->setEnabled(true);
    }
}

void PageJob::set_list_run(bool on) {
    list_run_ = on;
    if (!on && !busy()) {
        show_running(false);
    }
}

void PageJob::start_failed(const engine::JobOutcome& outcome) {
    end(outcome);
}

void PageJob::stop(bool quiet) {
    if (!busy()) {
        return;
    }
    // Once quiet, a job stays quiet: a later ordinary stop cannot bring the result box back.
    quiet_ = quiet_ || quiet;
    footer_->stop_button()->setEnabled(false);
    job_.stop();
}

void PageJob::show_notice(const QString& text) {
    footer_->status_label()->setText(text);
    if (busy()) {
        // With the clock at 10000 ms the notice holds until 14000; until then take leaves the
        // status line alone, though log and bar still move.
        notice_until_ms_ = clock_.elapsed() + NOTICE_MS;
    }
}

void PageJob::take(const JobNews& news) {
    if (!news.logs.isEmpty()) {
        // Only a length above zero makes the job's percentages real.
        if (std::any_of(news.logs.begin(), news.logs.end(),
                        [](const QString& line) { return engine::announced_length(line) > 0.0; })) {
            time_left_.set_length_known();
        }
        // A job of several passes names the one it is in, for the status line.
        for (const QString& line : news.logs) {
            if (const std::optional<std::pair<int, int>> pass = engine::announced_pass(line)) {
                pass_ = pass;
            }
        }
        footer_->log()->append_logs(news.logs);
    }
    if (news.progress) {
        footer_->set_progress(*news.progress / 100.0);
        time_left_.add(clock_.elapsed(), *news.progress);
    }
    // News with no job running may still fill the log and bar, but must neither write a status nor
    // end a job twice.
    if (!busy()) {
        return;
    }
    if (news.done) {
        end(*news.done);
    } else if (clock_.elapsed() >= notice_until_ms_) {
        QString status = busy_status_text(i18n_, time_left_, clock_.elapsed());
        if (pass_) {
            status = i18n_.text(QStringLiteral("pass_status"),
                                {{QStringLiteral("n"), QString::number(pass_->first)},
                                 {QStringLiteral("m"), QString::number(pass_->second)}}) +
                     QStringLiteral(" \u00B7 ") + status;
        }
        footer_->status_label()->setText(status);
    }
}

void PageJob::end(const engine::JobOutcome& outcome) {
    // Cleared before the handler runs, so the handler sees an idle page and can begin the next job
    // without this code wiping its errand or handle.
    errand_ = 0;
    job_ = engine::JobHandle();
    if (!list_run_) {
        show_running(false);
    }
    const bool quiet = std::exchange(quiet_, false);
    if (on_end_) {
        on_end_(outcome, quiet);
    }
    Q_EMIT finished();
}

void PageJob::show_running(bool running) {
    QPushButton* leaving = running ? footer_->export_button() : footer_->stop_button();
    QPushButton* coming = running ? footer_->stop_button() : footer_->export_button();
    // Asked before the hide below, because Qt takes the focus away from a widget that is hidden.
    const bool had_focus = leaving->hasFocus();
    footer_->stop_button()->setEnabled(running);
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
