#include "ui/flow/export_page.h"

#include "engine/media/output_naming.h"
#include "engine/media/path_utils.h"
#include "engine/tools/ffmpeg_errors.h"
#include "ui/desktop/file_reveal.h"
#include "ui/flow/file_drop.h"
#include "ui/flow/job_footer.h"
#include "ui/flow/media_probe.h"
#include "ui/flow/page_cards.h"
#include "ui/flow/page_job.h"
#include "ui/flow/queue_list.h"
#include "ui/flow/recent_folder.h"
#include "ui/flow/status_text.h"
#include "ui/widgets/log_panel.h"
#include "ui/widgets/path_label.h"
#include "ui/widgets/slot_guard.h"
#include "ui/widgets/styled_widgets.h"

#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quarnel::ui {

namespace {

constexpr int PUMP_INTERVAL_MS = 100;

} // namespace

ExportPage::ExportPage(QWidget* parent, config::I18n& i18n, Dialogs& dialogs, const Traits& traits)
    : QWidget(parent), i18n_(i18n), dialogs_(dialogs), traits_(traits),
      pump_timer_(new QTimer(this)) {
    setObjectName(QLatin1String(traits_.object_name));
    setAcceptDrops(true);
}

ExportPage::~ExportPage() {
    probe_token_.request_stop();
    stop_list_probes();
}

void ExportPage::build(const QList<OptionRow>& rows) {
    const PageFrame frame = build_page_frame(this, traits_.weighted_log);
    footer_ = frame.footer;
    QVBoxLayout* column = frame.column;

    const FileCard file = add_file_card(column, traits_.browse_inset);
    input_title_ = file.title;
    file_label_ = file.path;
    file_label_->setObjectName(QStringLiteral("file_label"));
    // Only the output can be shown in its folder; the input's path is there to be read.
    file_label_->set_clickable(false);
    browse_button_ = file.browse;
    browse_button_->setObjectName(QStringLiteral("browse_btn"));
    // The list takes the path's place in the card when there are several files.
    queue_list_ = new QueueList(file.card);
    queue_list_->hide();
    static_cast<QGridLayout*>(file.card->layout())->addWidget(queue_list_, 1, 0);
    column->addSpacing(12);

    options_ = new OptionsCard(column, i18n_, rows);
    column->addSpacing(12);

    const OutputCard output = add_output_card(column, traits_.tip_key != nullptr);
    output_title_ = output.title;
    output_title_->setObjectName(QStringLiteral("output_title"));
    output_label_ = output.path;
    output_label_->setObjectName(QStringLiteral("out_label"));
    output_frame_ = output.frame;
    output_frame_->setObjectName(QStringLiteral("out_frame"));
    tip_ = output.tip;
    if (tip_ != nullptr) {
        tip_->setObjectName(QLatin1String(traits_.tip_key));
    }
    show_folder_button_ = output.show_folder;
    column->addStretch(1);

    // The end handler runs only after construction, when the page's own part exists.
    job_ = new PageJob(this, footer_, i18n_, [this](const engine::JobOutcome& outcome, bool quiet) {
        on_job_end(outcome, quiet);
    });
    connect(job_, &PageJob::finished, this, &ExportPage::job_finished);
    connect_handlers();
    apply_language();

    // One shot, started again at the end of each run: a result box shown by a run keeps the
    // next run from starting inside it.
    pump_timer_->setSingleShot(true);
    pump_timer_->setInterval(PUMP_INTERVAL_MS);
    connect(pump_timer_, &QTimer::timeout, this, [this] {
        guard_slot("pump", [&] { pump(); });
        pump_timer_->start();
    });
    pump_timer_->start();
}

void ExportPage::connect_handlers() {
    connect(browse_button_, &QPushButton::clicked, this,
            [this] { guard_slot("browse", [&] { on_browse(); }); });
    connect(footer_->export_button(), &QPushButton::clicked, this,
            [this] { guard_slot("export", [&] { on_export(); }); });
    connect(show_folder_button_, &QPushButton::clicked, this,
            [this] { guard_slot("show in folder", [&] { show_output(); }); });
    connect(output_label_, &PathLabel::clicked, this,
            [this] { guard_slot("output label", [&] { show_output(); }); });
    connect(options_, &OptionsCard::preview_moved, this,
            [this] { guard_slot("output preview", [&] { on_options_changed(); }); });
    connect(queue_list_, &QueueList::remove_requested, this,
            [this](quint64 id) { guard_slot("remove row", [&] { on_remove_row(id); }); });
    connect(queue_list_, &QueueList::clear_requested, this,
            [this] { guard_slot("clear list", [&] { on_clear_list(); }); });
    // The job's own Stop button ends the running file; this ends the list's run with it.
    connect(footer_->stop_button(), &QPushButton::clicked, this, [this] {
        if (list_running_) {
            list_halt_ = true;
        }
    });
}

QList<QWidget*> ExportPage::focus_chain() const {
    QList<QWidget*> chain{browse_button_};
    if (listing()) {
        chain += queue_list_->controls();
    }
    chain += options_->controls();
    chain << show_folder_button_ << footer_->export_button() << footer_->stop_button()
          << footer_->log();
    return chain;
}

QString ExportPage::name_key() const {
    return QLatin1String(traits_.name_key);
}

void ExportPage::apply_language() {
    const config::I18n& tr = i18n_;
    const QString copy_path = tr.t(QStringLiteral("copy_path"));
    file_label_->set_copy_text(copy_path);
    show_file_card();
    options_->apply_language();

    show_output_card();
    output_label_->set_copy_text(copy_path);
    if (tip_ != nullptr) {
        tip_->setText(tr.t(QLatin1String(traits_.tip_key)));
    }
    show_folder_button_->setText(literal_button_text(tr.t(QStringLiteral("show_in_folder"))));

    footer_->apply_language(tr);
    if (!busy()) {
        footer_->status_label()->setText(listing() ? list_ready_text()
                                                   : tr.t(QStringLiteral("ready")));
    }
}

void ExportPage::show_file_card() {
    const config::I18n& tr = i18n_;
    if (listing()) {
        input_title_->setText(
            tr.t(QStringLiteral("input_files"), {{QStringLiteral("n"), queue_.size()}}));
        browse_button_->setText(literal_button_text(tr.t(QStringLiteral("add_files"))));
        file_label_->hide();
        show_list();
        queue_list_->show();
        return;
    }
    // The list lets go of its rows: one file is shown by the path.
    queue_list_->show_queue(FileQueue(), i18n_, false);
    queue_list_->hide();
    file_label_->show();
    input_title_->setText(tr.t(QStringLiteral("input_file")));
    if (file_path_) {
        file_label_->set_path(engine::real_path(*file_path_));
    } else {
        file_label_->set_message(tr.t(QStringLiteral("input_hint")));
    }
    browse_button_->setText(literal_button_text(tr.t(QStringLiteral("browse"))));
}

bool ExportPage::busy() const {
    return job_->busy();
}

void ExportPage::stop_job(bool quiet) {
    if (list_running_) {
        list_halt_ = true;
    }
    job_->stop(quiet);
}

void ExportPage::on_browse() {
    // While a list runs, Browse adds to it; while one file converts, nothing can change.
    if (busy() && !list_running_) {
        return;
    }
    const config::I18n& tr = i18n_;
    const QStringList paths = dialogs_.open_files(
        window(), tr.t(QLatin1String(traits_.browse_title_key)), recent_folder(),
        {{tr.t(QStringLiteral("filetype_video")), engine::VIDEO_FILE_DIALOG_GLOB},
         {tr.t(QStringLiteral("filetype_all")), QStringLiteral("*.*")}});
    add_files(paths);
}

void ExportPage::add_files(const QStringList& paths) {
    if (paths.isEmpty()) {
        return;
    }
    if (!listing() && !list_running_) {
        QStringList distinct = paths;
        distinct.removeDuplicates();
        if (distinct.size() == 1) {
            choose_file(distinct.first());
            return;
        }
        // Several files replace the one chosen, as any new choice of files does.
        queue_ = FileQueue();
    }
    append_to_list(paths);
}

void ExportPage::choose_file(const QString& path) {
    if (list_running_) {
        append_to_list({path});
        return;
    }
    stop_list_probes();
    list_mode_ = false;
    queue_ = FileQueue();
    queue_.add({path});
    show_file_card();
    file_path_ = path;
    facts_.reset();
    written_.clear();
    remember_folder_of(path);
    file_label_->set_path(engine::real_path(path));
    // The previous job's bar and result belong to the previous file.
    footer_->set_progress(0.0);
    show_output_card();
    start_probe(path);
}

void ExportPage::start_probe(const QString& path) {
    footer_->status_label()->setText(i18n_.t(QStringLiteral("analyzing")));
    status_awaits_probe_ = true;
    // Only the newest probe may speak; an older one still running is abandoned.
    probe_token_.request_stop();
    probe_errand_ = ++last_errand_;
    probe_token_ = start_media_probe(path, probe_sender(mailbox_, probe_errand_));
}

void ExportPage::show_facts(const engine::MediaFacts& facts) {
    if (!file_path_) {
        return;
    }
    facts_ = facts;
    show_output_frame();
    // Once a job has started, the status line is the job's, and then its end's.
    if (status_awaits_probe_) {
        status_awaits_probe_ = false;
        footer_->status_label()->setText(length_status_text(i18n_, facts.seconds));
    }
}

void ExportPage::on_options_changed() {
    // A new choice makes a new output: the card previews it instead of the file just written.
    written_.clear();
    show_output_card();
}

void ExportPage::show_output_card() {
    const config::I18n& tr = i18n_;
    const bool showing_written = !written_.isEmpty() && !busy();
    output_title_->setText(
        tr.t(showing_written ? QStringLiteral("output_written") : QStringLiteral("output")));
    show_folder_button_->setVisible(showing_written);
    if (listing()) {
        // Each file of a list has its own output beside it: the card names the running one's.
        if (busy()) {
            output_label_->set_path(engine::real_path(job_files_.output));
        } else {
            output_label_->set_message(tr.t(QStringLiteral("queue_output_hint")));
        }
        output_frame_->hide();
        return;
    }
    if (!file_path_) {
        output_label_->set_message(tr.t(QLatin1String(traits_.output_hint_key)));
    } else if (busy()) {
        output_label_->set_path(engine::real_path(job_files_.output));
    } else if (showing_written) {
        output_label_->set_path(engine::real_path(written_));
    } else {
        const QString next = engine::unique_output_path(output_path_for(*file_path_));
        output_label_->set_path(engine::real_path(next));
    }
    show_output_frame();
}

void ExportPage::show_output_frame() {
    if (!file_path_ || !facts_ || !facts_->frame) {
        output_frame_->hide();
        return;
    }
    const engine::FrameSize input = *facts_->frame;
    const engine::FrameSize output = output_frame_for(input);
    const auto size_of = [](const engine::FrameSize& frame) {
        return QStringLiteral("%1\u00D7%2").arg(frame.width).arg(frame.height);
    };
    const bool enlarged = output.width > input.width || output.height > input.height;
    output_frame_->setText(i18n_.text(
        enlarged ? QStringLiteral("output_frame_enlarged") : QStringLiteral("output_frame"),
        {{QStringLiteral("size"), size_of(output)}, {QStringLiteral("input"), size_of(input)}}));
    output_frame_->show();
}

void ExportPage::show_output() {
    const QString shown = output_label_->path();
    if (shown.isEmpty()) {
        return;
    }
    const bool opened =
        QFileInfo(shown).isFile()
            ? reveal_in_folder(dialogs_, shown)
            : dialogs_.open_url(QUrl::fromLocalFile(QFileInfo(shown).absolutePath()));
    if (!opened) {
        // Nothing on this desktop could show it: the path goes where the user can paste it.
        const QString path = QDir::toNativeSeparators(shown);
        QGuiApplication::clipboard()->setText(path);
        voice().box(QStringLiteral("dlg_error"),
                    i18n_.text(QStringLiteral("reveal_failed"), {{QStringLiteral("path"), path}}),
                    MessageIcon::Info);
    }
}

bool ExportPage::refuse_export() {
    std::optional<QString> refusal = options_->check();
    if (!refusal && facts_) {
        refusal = refusal_for(*facts_);
    }
    if (refusal) {
        job_->show_notice(*refusal);
        // The probe's answer, when it comes, must not wipe out why Export did not start.
        status_awaits_probe_ = false;
    }
    return refusal.has_value();
}

void ExportPage::mark_option(const char* key) {
    options_->mark_problem(key);
}

void ExportPage::on_export() {
    if (busy()) {
        return;
    }
    if (listing()) {
        start_list();
        return;
    }
    const config::I18n& tr = i18n_;
    if (!file_path_ || !QFileInfo(*file_path_).isFile()) {
        voice().box(QStringLiteral("dlg_info"), tr.t(QStringLiteral("pick_file")),
                    MessageIcon::Info);
        return;
    }
    if (refuse_export() || !confirm_start(facts_)) {
        return;
    }
    const QString input = *file_path_;
    // Always afresh: files may have appeared since the preview was made.
    const QString output = engine::unique_output_path(output_path_for(input));
    if (engine::real_path(output) == engine::real_path(input)) {
        voice().box(QStringLiteral("dlg_error"), tr.t(QStringLiteral("same_path")),
                    MessageIcon::Cancel);
        return;
    }
    job_files_ = {input, output, QFileInfo(input).size(), QLatin1String(traits_.larger_tip_key)};
    written_.clear();
    status_awaits_probe_ = false;

    const quint64 errand = ++last_errand_;
    job_->begin(errand);
    show_output_card();
    set_controls_enabled(false);
    try {
        job_->started(start_job({input, output, tr.lang(), job_senders(mailbox_, errand)}));
    } catch (...) {
        // The job never started: the page must not stay disabled.
        job_->start_failed(
            engine::JobOutcome::failed(engine::user_facing_encode_error(QString(), -1, tr.lang())));
    }
}

void ExportPage::set_controls_enabled(bool enabled) {
    footer_->export_button()->setEnabled(enabled);
    browse_button_->setEnabled(enabled);
    options_->set_enabled(enabled);
}

void ExportPage::on_job_end(const engine::JobOutcome& outcome, bool quiet) {
    if (list_running_) {
        on_list_file_end(outcome, quiet);
        return;
    }
    set_controls_enabled(true);
    // The options show again what they hold, as they did before the job.
    options_->apply_language();
    // After a failure or a stop the card names what the next Export would write.
    show_output_card();
    report_job_end(voice(), *footer_, outcome, quiet, job_files_, [this] {
        written_ = job_files_.output;
        show_output_card();
    });
}

void ExportPage::pump() {
    const Mail mail =
        sort_mail(take_list_facts(mailbox_->take_all()), job_->errand(), probe_errand_);
    if (mail.probe) {
        show_facts(*mail.probe);
    }
    if (running_row_ && mail.job.progress) {
        // Before the job's news: the status line made from the list reads the new percentage.
        queue_.set_percent(*running_row_, *mail.job.progress);
    }
    job_->take(mail.job);
    if (list_running_ && busy() && !job_->notice_showing()) {
        // A list's status line tells of the whole run rather than of its running file alone.
        footer_->status_label()->setText(list_status());
    }
    if (listing()) {
        probe_list();
        show_list();
    }
}

PageVoice ExportPage::voice() const {
    return {i18n_, dialogs_, this, name_key()};
}

void ExportPage::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void ExportPage::dropEvent(QDropEvent* event) {
    guard_slot("drop", [&] {
        // A running list takes more files; a single running file does not.
        const DropDecision decision =
            decide_drop(event->mimeData()->urls(), busy() && !list_running_);
        event->acceptProposedAction();
        if (decision.paths.isEmpty()) {
            job_->show_notice(i18n_.t(decision.reason_key));
            return;
        }
        add_files(decision.paths);
        if (decision.skipped > 0) {
            job_->show_notice(
                i18n_.t(QStringLiteral("drop_skipped"), {{QStringLiteral("n"), decision.skipped}}));
            status_awaits_probe_ = false;
        }
    });
}

} // namespace quarnel::ui
