#include "ui/flow/export_page.h"

#include "ui/flow/job_footer.h"
#include "ui/flow/queue_list.h"
#include "ui/flow/run_footer.h"
#include "ui/flow/status_text.h"

#include "engine/jobs/time_left.h"
#include "queue/refusals.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

// The page's run of its queue: Export with its checks, each file's beginning and end, the pump
// that shows the news, the status line in the run's language, and the report at the run's end.

namespace quarnel::ui {

namespace {

engine::JobOutcome outcome_of(const queue::FileRow& row) {
    switch (row.state) {
    case queue::RowState::Failed:
        return engine::JobOutcome::failed(row.message);
    case queue::RowState::Stopped:
        return engine::JobOutcome::stopped();
    case queue::RowState::Done:
    case queue::RowState::Waiting:
    case queue::RowState::Running:
        break;
    }
    engine::JobOutcome outcome = engine::JobOutcome::succeeded();
    outcome.notes = row.notes;
    outcome.size_limit = row.size_limit;
    return outcome;
}

} // namespace

void ExportPage::on_export() {
    if (busy()) {
        return;
    }
    const config::I18n& tr = i18n_;
    // One recipe for the checks and the run: the options as they are at this moment.
    const std::shared_ptr<const queue::Recipe> recipe = this->recipe();
    if (listing()) {
        if (!queue_->files().next_waiting()) {
            voice().box(QStringLiteral("dlg_info"), tr.t(QStringLiteral("queue_nothing")),
                        MessageIcon::Info);
            return;
        }
        if (const std::optional<QString> refusal = options_->check()) {
            run_footer_->show_notice(*refusal);
            return;
        }
        // One question for the whole list, about its longest file as far as the probes know.
        std::optional<engine::MediaFacts> longest;
        for (const queue::FileRow& row : queue_->files().rows()) {
            if (row.state == queue::RowState::Waiting && row.facts.seconds &&
                (!longest || *row.facts.seconds > longest->seconds.value_or(0.0))) {
                longest = row.facts;
            }
        }
        if (confirm_start(longest)) {
            start_run(true, recipe);
        }
        return;
    }
    const queue::FileRow* row = single_file();
    if (row == nullptr || !QFileInfo(row->input).isFile()) {
        voice().box(QStringLiteral("dlg_info"), tr.t(QStringLiteral("pick_file")),
                    MessageIcon::Info);
        return;
    }
    if (refuse_export_of(*row, *recipe) ||
        !confirm_start(row->answered ? std::optional(row->facts) : std::nullopt)) {
        return;
    }
    // Export converts the one file, whatever became of it before.
    queue_->wait_again(row->id);
    start_run(false, recipe);
}

bool ExportPage::refuse_export_of(const queue::FileRow& row, const queue::Recipe& recipe) {
    if (const std::optional<QString> problem = options_->check()) {
        run_footer_->show_notice(*problem);
        // The probe's answer, when it comes, must not wipe out why Export did not start.
        status_awaits_probe_ = false;
        return true;
    }
    queue::FileRow checked = row;
    checked.refusal = queue_->refusal_for(recipe, row.id);
    // A file nothing can read fails as a job fails, with its check in the log: the run says so.
    if (!checked.refusal || queue::refuses_the_file(*checked.refusal)) {
        return false;
    }
    checked.message = queue::refusal_message(recipe, *checked.refusal, row, i18n_);
    show_refusal(checked, recipe);
    return true;
}

void ExportPage::start_run(bool list, const std::shared_ptr<const queue::Recipe>& recipe) {
    list_run_ = list;
    quiet_ = false;
    run_texts_ = std::make_unique<config::I18n>(i18n_.lang());
    written_.clear();
    status_awaits_probe_ = false;
    set_controls_enabled(false);
    // Files can still be added to a running list.
    browse_button_->setEnabled(list);
    // The run has the machine to itself: no page goes on estimating.
    for (ExportPage* page : pages()) {
        page->estimates_->pause();
    }
    run_footer_->begin(run_texts_->t(QStringLiteral("encoding")), false);
    run_recipe_ = recipe;
    queue_->start(recipe, i18n_.lang());
    show_output_card();
}

void ExportPage::on_file_began(quint64 id) {
    run_footer_->set_percent(0.0);
    if (list_run_) {
        run_footer_->add_logs({QStringLiteral("\u2014 %1 \u2014")
                                   .arg(QFileInfo(queue_->files().row(id)->input).fileName())});
        run_footer_->show_status(run_status());
        show_list();
    }
    show_output_card();
}

void ExportPage::on_file_ended(quint64 id) {
    const queue::FileRow& row = *queue_->files().row(id);
    if (list_run_) {
        if (row.state != queue::RowState::Stopped) {
            run_footer_->add_logs({QFileInfo(row.input).fileName() + QStringLiteral(": ") +
                                   row_state_text(row, i18n_)});
        }
        show_list();
    }
}

void ExportPage::on_run_ended(bool halted) {
    run_footer_->end();
    const bool quiet = std::exchange(quiet_, false);
    const bool list = std::exchange(list_run_, false);
    const std::unique_ptr<config::I18n> run_texts = std::move(run_texts_);
    const std::shared_ptr<const queue::Recipe> run_recipe = std::exchange(run_recipe_, nullptr);
    if (!quiet && run_texts) {
        notice_run_end(list, halted, *run_texts);
    }
    set_controls_enabled(true);
    // The options show again what they hold, as they did before the run.
    options_->apply_language();
    show_file_card();
    // After a failure or a stop the card names what the next Export would write.
    show_output_card();
    if (list) {
        if (halted) {
            footer_->set_progress(0.0);
            // "Export goes on with the 3 left", or just "Stopped" when none is left: a file the
            // stop cut short runs again with the waiting ones.
            const int waiting = queue_->files().count(queue::RowState::Waiting) +
                                queue_->files().count(queue::RowState::Stopped);
            footer_->status_label()->setText(waiting > 0 ? i18n_.t(QStringLiteral("queue_stopped"),
                                                                   {{QStringLiteral("n"), waiting}})
                                                         : i18n_.t(QStringLiteral("stopped")));
        } else {
            const queue::QueueSummary summary = queue::summarize(queue_->files());
            const LargerAdvice advice = [this](const queue::FileRow& row) {
                return i18n_.t(QLatin1String(larger_tip_key(row)));
            };
            if (report_queue_end(voice(), *footer_, summary, quiet, advice)) {
                show_results_folder(summary.outputs);
            }
        }
    } else if (const queue::FileRow* row = single_file()) {
        if (row->refusal) {
            footer_->set_progress(0.0);
            show_refusal(*row, run_recipe ? *run_recipe : *recipe());
        } else if (row->state == queue::RowState::Failed && !quiet && offer_another_way(*row)) {
            footer_->status_label()->setText(i18n_.t(QStringLiteral("failed")));
            footer_->set_progress(0.0);
        } else {
            const ResultFiles files{row->input, row->output, row->input_bytes,
                                    QLatin1String(larger_tip_key(*row))};
            report_job_end(voice(), *footer_, outcome_of(*row), quiet, files, [this, files] {
                written_ = files.output;
                show_output_card();
                ask_estimates();
            });
        }
    }
    // The pages may estimate again, unless another one runs.
    for (ExportPage* page : pages()) {
        page->ask_estimates();
    }
    Q_EMIT job_finished();
}

void ExportPage::notice_run_end(bool list, bool halted, const config::I18n& run_texts) {
    std::optional<queue::EndNotice> notice;
    if (list) {
        if (!halted) {
            notice = queue::list_end_notice(run_texts, queue::summarize(queue_->files()));
        }
    } else if (const queue::FileRow* row = single_file(); row != nullptr && !row->refusal) {
        // A refused file never ran: the page tells why at once, under the user's eyes.
        notice = queue::file_end_notice(run_texts, *row);
    }
    if (notice) {
        Q_EMIT run_ended_notice(*notice, run_texts.lang());
    }
}

void ExportPage::show_refusal(const queue::FileRow& row, const queue::Recipe& recipe) {
    if (row.refusal == queue::Refusal::SamePath) {
        voice().box(QStringLiteral("dlg_error"), row.message, MessageIcon::Cancel);
        return;
    }
    if (row.refusal && queue::refuses_the_file(*row.refusal)) {
        footer_->status_label()->setText(i18n_.t(QStringLiteral("failed")));
        voice().box(QStringLiteral("dlg_fail"), row.message, MessageIcon::Cancel);
        return;
    }
    if (const char* key = recipe.blamed_option(*row.refusal)) {
        options_->mark_problem(key);
    }
    run_footer_->show_notice(row.message);
    // The probe's answer, when it comes, must not wipe out why Export did not start.
    status_awaits_probe_ = false;
}

void ExportPage::pump() {
    if (busy()) {
        run_footer_->flush();
        run_footer_->show_status(run_status());
    }
    if (listing()) {
        show_list();
    }
}

QString ExportPage::run_status() const {
    const config::I18n& tr = *run_texts_;
    if (list_run_) {
        // "File 3 of 12 · 45% · about 6:10 left in all"
        const queue::RunPlace place = queue_->place();
        const std::optional<quint64> current = queue_->current();
        const queue::FileRow* row = current ? queue_->files().row(*current) : nullptr;
        const std::optional<double> percent = row != nullptr ? row->percent : std::nullopt;
        QString text = percent ? tr.t(QStringLiteral("queue_status"),
                                      {{QStringLiteral("pos"), place.position},
                                       {QStringLiteral("total"), place.total},
                                       {QStringLiteral("pct"), static_cast<qint64>(*percent)}})
                               : tr.text(QStringLiteral("queue_status_elapsed"),
                                         {{QStringLiteral("pos"), QString::number(place.position)},
                                          {QStringLiteral("total"), QString::number(place.total)},
                                          {QStringLiteral("time"),
                                           engine::clock_text(queue_->seconds_running())}});
        if (const std::optional<qint64> left = queue_->seconds_left_in_all()) {
            text += QStringLiteral(" \u00B7 ") +
                    tr.text(QStringLiteral("queue_time_left"),
                            {{QStringLiteral("time"), engine::clock_text(*left)}});
        }
        return text;
    }
    QString status =
        busy_status_text(tr, queue_->file_time(), queue_->now_ms(), queue_->seconds_running());
    const std::optional<quint64> current = queue_->current();
    const queue::FileRow* row = current ? queue_->files().row(*current) : nullptr;
    if (row != nullptr && row->step) {
        // A job of several steps names the one it is in.
        status = step_status_text(tr, *row->step) + QStringLiteral(" \u00B7 ") + status;
    }
    return status;
}

} // namespace quarnel::ui
