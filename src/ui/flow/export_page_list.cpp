#include "ui/flow/export_page.h"

#include "engine/jobs/time_left.h"
#include "engine/media/output_naming.h"
#include "engine/media/path_utils.h"
#include "engine/tools/ffmpeg_errors.h"
#include "ui/flow/job_footer.h"
#include "ui/flow/media_probe.h"
#include "ui/flow/options_card.h"
#include "ui/flow/page_job.h"
#include "ui/flow/queue_list.h"
#include "ui/flow/recent_folder.h"
#include "ui/widgets/log_panel.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

// The part of the page that holds several files: adding them to the list and taking them out,
// probing their lengths a few at a time, and the run that converts the waiting ones one after
// another, up to the box at its end.

namespace quarnel::ui {

namespace {

// The list's files are probed a few at a time: enough to fill the lengths soon, few enough not
// to crowd out a running job.
constexpr int LIST_PROBES_AT_ONCE = 2;

} // namespace

QString ExportPage::list_ready_text() const {
    return i18n_.t(QStringLiteral("queue_ready"),
                   {{QStringLiteral("n"), queue_.size()},
                    {QStringLiteral("waiting"), queue_.count(RowState::Waiting)}});
}

void ExportPage::show_list() {
    if (queue_list_->show_queue(queue_, i18n_, list_running_)) {
        // New rows' buttons come last in the order of creation: Tab visits them after Browse.
        const QList<QWidget*> chain = focus_chain();
        for (qsizetype i = 0; i + 1 < chain.size(); ++i) {
            QWidget::setTabOrder(chain[i], chain[i + 1]);
        }
    }
}

void ExportPage::append_to_list(const QStringList& paths) {
    const int before = queue_.size();
    const int added = queue_.add(paths);
    remember_folder_of(paths.last());
    if (list_running_) {
        // Files added while the list runs join the run, with its options.
        for (int i = before; i < queue_.size(); ++i) {
            run_.include(queue_.rows().at(i).id);
        }
    }
    if (queue_.size() > 1 && !list_mode_) {
        // The one file chosen so far becomes the list's first row; its probe gives way to the
        // list's.
        list_mode_ = true;
        probe_token_.request_stop();
        probe_errand_ = 0;
        file_path_.reset();
        facts_.reset();
        written_.clear();
        status_awaits_probe_ = false;
    }
    show_file_card();
    show_output_card();
    probe_list();
    if (listing()) {
        job_->show_notice(
            added > 0 ? i18n_.t(QStringLiteral("queue_added"), {{QStringLiteral("n"), added}})
                      : i18n_.t(QStringLiteral("queue_already")));
    }
}

void ExportPage::settle_list() {
    if (!listing() || list_running_ || queue_.size() > 1) {
        if (listing()) {
            show_file_card();
        }
        return;
    }
    if (queue_.isEmpty()) {
        stop_list_probes();
        list_mode_ = false;
        file_path_.reset();
        facts_.reset();
        show_file_card();
        show_output_card();
        footer_->set_progress(0.0);
        footer_->status_label()->setText(i18n_.t(QStringLiteral("ready")));
        return;
    }
    choose_file(queue_.rows().first().input);
}

void ExportPage::on_remove_row(quint64 id) {
    if (running_row_ == id || !queue_.remove(id)) {
        return;
    }
    run_.forget(id);
    if (list_running_) {
        footer_->status_label()->setText(list_status());
    }
    settle_list();
}

void ExportPage::on_clear_list() {
    if (list_running_) {
        return;
    }
    queue_.clear_idle();
    settle_list();
}

void ExportPage::probe_list() {
    while (list_probes_.size() < LIST_PROBES_AT_ONCE) {
        const std::optional<quint64> row = queue_.take_unprobed();
        if (!row) {
            return;
        }
        const quint64 errand = ++last_errand_;
        list_probes_.insert(errand, {*row, start_media_probe(queue_.row(*row)->input,
                                                             probe_sender(mailbox_, errand))});
    }
}

void ExportPage::stop_list_probes() {
    for (const ListProbe& probe : std::as_const(list_probes_)) {
        probe.token.request_stop();
    }
    list_probes_.clear();
}

QList<Letter> ExportPage::take_list_facts(QList<Letter> letters) {
    letters.removeIf([this](const Letter& letter) {
        if (letter.kind != Letter::Kind::Probe || !list_probes_.contains(letter.errand)) {
            return false;
        }
        queue_.set_facts(list_probes_.take(letter.errand).row, letter.facts);
        return true;
    });
    return letters;
}

void ExportPage::start_list() {
    const config::I18n& tr = i18n_;
    if (!queue_.next_waiting()) {
        voice().box(QStringLiteral("dlg_info"), tr.t(QStringLiteral("queue_nothing")),
                    MessageIcon::Info);
        return;
    }
    if (const std::optional<QString> refusal = options_->check()) {
        job_->show_notice(*refusal);
        return;
    }
    // One question for the whole list, about its longest file as far as the probes know.
    std::optional<engine::MediaFacts> longest;
    for (const QueueRow& row : queue_.rows()) {
        if (row.state == RowState::Waiting && row.facts.seconds &&
            (!longest || *row.facts.seconds > longest->seconds.value_or(0.0))) {
            longest = row.facts;
        }
    }
    if (!confirm_start(longest)) {
        return;
    }
    run_clock_.start();
    run_.begin(run_clock_.elapsed());
    for (const QueueRow& row : queue_.rows()) {
        if (row.state == RowState::Waiting) {
            run_.include(row.id);
        }
    }
    list_running_ = true;
    list_halt_ = false;
    written_.clear();
    footer_->log()->clear_log();
    set_controls_enabled(false);
    // Files can still be added to the running list.
    browse_button_->setEnabled(true);
    job_->set_list_run(true);
    start_next_file();
}

void ExportPage::start_next_file() {
    const config::I18n& tr = i18n_;
    while (const std::optional<quint64> id = queue_.next_waiting()) {
        const QString input = queue_.row(*id)->input;
        const QString name = QFileInfo(input).fileName();
        std::optional<QString> refusal;
        if (!QFileInfo(input).isFile()) {
            refusal = tr.t(QStringLiteral("queue_missing"));
        } else if (queue_.row(*id)->answered) {
            refusal = refusal_for(queue_.row(*id)->facts);
        }
        // Named now, not at Export, so that no earlier result of this run is written over.
        const QString output = engine::unique_output_path(output_path_for(input));
        if (!refusal && engine::real_path(output) == engine::real_path(input)) {
            refusal = tr.t(QStringLiteral("same_path"));
        }
        if (refusal) {
            queue_.fail(*id, *refusal);
            footer_->log()->append_log(name + QStringLiteral(": ") + *refusal);
            continue;
        }
        job_files_ = {input, output, QFileInfo(input).size(),
                      QLatin1String(traits_.larger_tip_key)};
        queue_.start(*id, output, job_files_.input_bytes);
        running_row_ = id;
        const quint64 errand = ++last_errand_;
        job_->begin(errand, true);
        footer_->log()->append_log(QStringLiteral("\u2014 %1 \u2014").arg(name));
        footer_->status_label()->setText(list_status());
        show_list();
        show_output_card();
        try {
            job_->started(start_job({input, output, tr.lang(), job_senders(mailbox_, errand)}));
        } catch (...) {
            job_->start_failed(engine::JobOutcome::failed(
                engine::user_facing_encode_error(QString(), -1, tr.lang())));
        }
        return;
    }
    end_list_run(false, false);
}

void ExportPage::on_list_file_end(const engine::JobOutcome& outcome, bool quiet) {
    if (running_row_) {
        const QFileInfo written(job_files_.output);
        queue_.finish(*running_row_, outcome, written.isFile() ? written.size() : 0);
        const QueueRow* row = queue_.row(*running_row_);
        running_row_.reset();
        if (row != nullptr && row->state != RowState::Stopped) {
            footer_->log()->append_log(QFileInfo(row->input).fileName() + QStringLiteral(": ") +
                                       row_state_text(*row, i18n_));
        }
    }
    if (outcome.was_stopped() || list_halt_ || quiet) {
        end_list_run(true, quiet);
        return;
    }
    start_next_file();
}

void ExportPage::end_list_run(bool halted, bool quiet) {
    list_running_ = false;
    list_halt_ = false;
    job_->set_list_run(false);
    set_controls_enabled(true);
    // The options show again what they hold, as they did before the run.
    options_->apply_language();
    show_list();
    show_output_card();
    if (halted) {
        footer_->set_progress(0.0);
        // "Export continues with the 3 waiting", or just "Stopped" when none waits.
        const int waiting = queue_.count(RowState::Waiting);
        footer_->status_label()->setText(
            waiting > 0 ? i18n_.t(QStringLiteral("queue_stopped"), {{QStringLiteral("n"), waiting}})
                        : i18n_.t(QStringLiteral("stopped")));
        return;
    }
    const QueueSummary summary = queue_.summary();
    if (report_queue_end(voice(), *footer_, summary, quiet)) {
        show_results_folder(summary.outputs);
    }
}

QString ExportPage::list_status() const {
    const config::I18n& tr = i18n_;
    const RunPlace place = run_.place(queue_);
    const QueueRow* row = running_row_ ? queue_.row(*running_row_) : nullptr;
    QString text =
        tr.t(QStringLiteral("queue_status"),
             {{QStringLiteral("pos"), place.position},
              {QStringLiteral("total"), place.total},
              {QStringLiteral("pct"), static_cast<qint64>(row != nullptr ? row->percent : 0.0)}});
    if (const std::optional<qint64> left = run_.seconds_left(queue_, run_clock_.elapsed())) {
        text += QStringLiteral(" \u00B7 ") +
                tr.text(QStringLiteral("queue_time_left"),
                        {{QStringLiteral("time"), engine::clock_text(*left)}});
    }
    return text;
}

void ExportPage::show_results_folder(const QStringList& outputs) {
    const QString folder = results_folder(outputs);
    if (folder.isEmpty() || dialogs_.open_url(QUrl::fromLocalFile(folder))) {
        return;
    }
    // Nothing on this desktop could show it: the path goes where the user can paste it.
    const QString path = QDir::toNativeSeparators(folder);
    QGuiApplication::clipboard()->setText(path);
    voice().box(QStringLiteral("dlg_error"),
                i18n_.text(QStringLiteral("reveal_failed"), {{QStringLiteral("path"), path}}),
                MessageIcon::Info);
}

} // namespace quarnel::ui
