#include "ui/flow/export_page.h"

#include "ui/flow/file_drop.h"
#include "ui/flow/job_footer.h"
#include "ui/flow/page_cards.h"
#include "ui/flow/queue_list.h"
#include "ui/flow/recent_folder.h"
#include "ui/flow/run_footer.h"
#include "ui/widgets/log_panel.h"
#include "ui/widgets/path_label.h"
#include "ui/widgets/slot_guard.h"
#include "ui/widgets/styled_widgets.h"

#include "engine/media/output_naming.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// The page's frame and the user's actions: choosing and dropping files, taking rows out.

namespace quarnel::ui {

namespace {

constexpr int PUMP_INTERVAL_MS = 100;
// Turning the wheel over a box of choices steps through several in a second: the estimate
// waits until the options have stood still this long.
constexpr int ESTIMATE_SETTLE_MS = 400;

} // namespace

ExportPage::ExportPage(QWidget* parent, config::I18n& i18n, Dialogs& dialogs, const Traits& traits)
    : QWidget(parent), i18n_(i18n), dialogs_(dialogs), traits_(traits),
      queue_(new queue::JobQueue(this)), pump_timer_(new QTimer(this)),
      estimates_(new queue::EstimateQueue(1, this)), estimate_delay_(new QTimer(this)) {
    setObjectName(QLatin1String(traits_.object_name));
    pages().append(this);
    setAcceptDrops(true);
    // The page shows every file's length as soon as it can.
    queue_->set_probe_ahead(true);
}

// The queue, a child, stops its running job and abandons its probes as it goes; the estimates
// stop theirs.
ExportPage::~ExportPage() {
    pages().removeAll(this);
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

    const OutputCard output = add_output_card(column, traits_.tip_key != nullptr);
    output_title_ = output.title;
    output_title_->setObjectName(QStringLiteral("output_title"));
    output_label_ = output.path;
    output_label_->setObjectName(QStringLiteral("out_label"));
    output_frame_ = output.frame;
    output_frame_->setObjectName(QStringLiteral("out_frame"));
    estimate_label_ = output.estimate;
    estimate_label_->setObjectName(QStringLiteral("out_estimate"));
    tip_ = output.tip;
    if (tip_ != nullptr) {
        tip_->setObjectName(QLatin1String(traits_.tip_key));
    }
    show_folder_button_ = output.show_folder;
    column->addSpacing(12);

    // The options come last: what a user must see first, the file and the result's name and
    // picture, stays in view at the window's first size; the options may scroll.
    options_ = new OptionsCard(column, i18n_, rows);
    column->addStretch(1);

    run_footer_ = new RunFooter(this, footer_);
    connect_handlers();
    connect_queue();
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
    connect(run_footer_, &RunFooter::stop_clicked, this,
            [this] { guard_slot("stop", [&] { queue_->stop(); }); });
    connect(show_folder_button_, &QPushButton::clicked, this,
            [this] { guard_slot("show in folder", [&] { show_output(); }); });
    connect(output_label_, &PathLabel::clicked, this,
            [this] { guard_slot("output label", [&] { show_output(); }); });
    connect(options_, &OptionsCard::preview_moved, this,
            [this] { guard_slot("output preview", [&] { on_options_changed(); }); });
    connect(options_, &OptionsCard::changed, this,
            [this] { guard_slot("estimate options", [&] { on_option_changed(); }); });
    estimate_delay_->setSingleShot(true);
    estimate_delay_->setInterval(ESTIMATE_SETTLE_MS);
    connect(estimate_delay_, &QTimer::timeout, this,
            [this] { guard_slot("estimate settled", [&] { on_options_settled(); }); });
    connect(estimates_, &queue::EstimateQueue::answered, this, [this] {
        guard_slot("estimate", [&] {
            show_estimate();
            if (listing()) {
                show_list();
            }
        });
    });
    connect(queue_list_, &QueueList::remove_requested, this,
            [this](quint64 id) { guard_slot("remove row", [&] { on_remove_row(id); }); });
    connect(queue_list_, &QueueList::clear_requested, this,
            [this] { guard_slot("clear list", [&] { on_clear_list(); }); });
}

void ExportPage::connect_queue() {
    using queue::JobQueue;
    connect(queue_, &JobQueue::facts_known, this, [this](quint64 id) {
        guard_slot("probe", [&] {
            show_facts(id);
            ask_estimates();
        });
    });
    connect(queue_, &JobQueue::rows_changed, this,
            [this] { guard_slot("rows", [&] { ask_estimates(); }); });
    connect(queue_, &JobQueue::file_began, this,
            [this](quint64 id) { guard_slot("file began", [&] { on_file_began(id); }); });
    connect(queue_, &JobQueue::file_progressed, this, [this](quint64 id) {
        const queue::FileRow* row = queue_->files().row(id);
        run_footer_->set_percent(row != nullptr ? row->percent : std::nullopt);
    });
    connect(queue_, &JobQueue::file_logged, this,
            [this](quint64, const QStringList& texts) { run_footer_->add_logs(texts); });
    connect(queue_, &JobQueue::file_ended, this,
            [this](quint64 id) { guard_slot("file ended", [&] { on_file_ended(id); }); });
    connect(queue_, &JobQueue::run_ended, this,
            [this](bool halted) { guard_slot("run ended", [&] { on_run_ended(halted); }); });
}

QList<QWidget*> ExportPage::focus_chain() const {
    QList<QWidget*> chain{browse_button_};
    if (listing()) {
        chain += queue_list_->controls();
    }
    chain << show_folder_button_;
    chain += options_->controls();
    chain << footer_->export_button() << footer_->stop_button() << footer_->log();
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
    const QString kept = tr.t(QLatin1String(traits_.kept_tip_key));
    output_title_->setToolTip(kept);
    output_frame_->setToolTip(kept);
    show_folder_button_->setText(literal_button_text(tr.t(QStringLiteral("show_in_folder"))));

    footer_->apply_language(tr);
    // A run's status line keeps the language the run started in.
    if (!busy()) {
        footer_->status_label()->setText(ready_text());
    }
}

bool ExportPage::busy() const {
    return queue_->running();
}

void ExportPage::stop_job(bool quiet) {
    if (!busy()) {
        return;
    }
    quiet_ = quiet_ || quiet;
    footer_->stop_button()->setEnabled(false);
    queue_->stop();
}

void ExportPage::on_browse() {
    // While a list runs, Browse adds to it; while one file converts, nothing can change.
    if (busy() && !list_run_) {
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
    if (paths.isEmpty() || (busy() && !list_run_)) {
        return;
    }
    if (!listing() && !busy()) {
        QStringList distinct = paths;
        distinct.removeDuplicates();
        if (distinct.size() == 1) {
            choose_file(distinct.first());
            return;
        }
        // Several files replace the one chosen, as any new choice of files does.
        queue_->clear_idle();
    }
    append_to_list(paths);
}

void ExportPage::choose_file(const QString& path) {
    if (busy()) {
        if (list_run_) {
            append_to_list({path});
        }
        return;
    }
    if (listing()) {
        append_to_list({path});
        return;
    }
    // A new choice replaces the file chosen before, and its probe with it.
    queue_->clear_idle();
    queue_->add({path});
    written_.clear();
    remember_folder_of(path);
    // The previous job's bar and result belong to the previous file.
    footer_->set_progress(0.0);
    footer_->status_label()->setText(i18n_.t(QStringLiteral("analyzing")));
    status_awaits_probe_ = true;
    show_file_card();
    show_output_card();
    ask_estimates();
}

void ExportPage::append_to_list(const QStringList& paths) {
    const bool was_list = listing();
    const int added = queue_->add(paths);
    remember_folder_of(paths.last());
    if (!was_list && listing()) {
        // The one file chosen so far becomes the list's first row.
        written_.clear();
        status_awaits_probe_ = false;
    }
    show_file_card();
    show_output_card();
    ask_estimates();
    if (listing()) {
        run_footer_->show_notice(
            added > 0 ? i18n_.t(QStringLiteral("queue_added"), {{QStringLiteral("n"), added}})
                      : i18n_.t(QStringLiteral("queue_already")));
    }
}

void ExportPage::on_remove_row(quint64 id) {
    if (!queue_->remove(id)) {
        return;
    }
    if (busy()) {
        run_footer_->show_status(run_status());
    }
    settle();
}

void ExportPage::on_clear_list() {
    if (busy()) {
        return;
    }
    queue_->clear_idle();
    settle();
}

void ExportPage::settle() {
    show_file_card();
    show_output_card();
    if (busy() || listing()) {
        return;
    }
    footer_->set_progress(0.0);
    written_.clear();
    ask_estimates();
    const queue::FileRow* row = single_file();
    if (row == nullptr) {
        status_awaits_probe_ = false;
        footer_->status_label()->setText(i18n_.t(QStringLiteral("ready")));
        return;
    }
    // Down to one file: the one-file page, with what its probe found or is finding.
    status_awaits_probe_ = true;
    footer_->status_label()->setText(i18n_.t(QStringLiteral("analyzing")));
    if (row->answered) {
        show_facts(row->id);
    }
}

void ExportPage::on_options_changed() {
    // A new choice makes a new output: the card previews it instead of the file just written.
    written_.clear();
    show_output_card();
    ask_estimates();
    // The rows name the pictures the options make.
    if (listing()) {
        show_list();
    }
}

void ExportPage::show_option_again(const char* key) {
    options_->show_value_of(key);
}

void ExportPage::export_again() {
    QTimer::singleShot(0, this, [this] { guard_slot("export again", [&] { on_export(); }); });
}

void ExportPage::set_controls_enabled(bool enabled) {
    footer_->export_button()->setEnabled(enabled);
    browse_button_->setEnabled(enabled);
    options_->set_enabled(enabled);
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
        const DropDecision decision = decide_drop(event->mimeData()->urls(), busy() && !list_run_);
        event->acceptProposedAction();
        if (decision.paths.isEmpty()) {
            run_footer_->show_notice(i18n_.t(decision.reason_key));
            return;
        }
        add_files(decision.paths);
        if (decision.skipped > 0) {
            run_footer_->show_notice(
                i18n_.t(QStringLiteral("drop_skipped"), {{QStringLiteral("n"), decision.skipped}}));
            status_awaits_probe_ = false;
        }
    });
}

} // namespace quarnel::ui
