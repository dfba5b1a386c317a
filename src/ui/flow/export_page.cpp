#include "ui/flow/export_page.h"

#include "engine/ffmpeg_errors.h"
#include "engine/output_naming.h"
#include "engine/path_utils.h"
#include "ui/desktop/file_reveal.h"
#include "ui/flow/duration_probe.h"
#include "ui/flow/file_drop.h"
#include "ui/flow/job_footer.h"
#include "ui/flow/page_cards.h"
#include "ui/flow/page_job.h"
#include "ui/flow/recent_folder.h"
#include "ui/flow/status_text.h"
#include "ui/widgets/path_label.h"
#include "ui/widgets/slot_guard.h"
#include "ui/widgets/styled_widgets.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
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
}

void ExportPage::build(const QList<OptionRow>& rows) {
    const PageFrame frame = build_page_frame(this, traits_.weighted_log);
    footer_ = frame.footer;
    QVBoxLayout* column = frame.column;

    const FileCard file = add_file_card(column, traits_.browse_inset);
    input_title_ = file.title;
    file_label_ = file.path;
    file_label_->setObjectName(QStringLiteral("file_label"));
    browse_button_ = file.browse;
    browse_button_->setObjectName(QStringLiteral("browse_btn"));
    column->addSpacing(12);

    options_ = new OptionsCard(column, i18n_, rows);
    column->addSpacing(12);

    const OutputCard output = add_output_card(column, traits_.tip_key != nullptr);
    output_title_ = output.title;
    output_label_ = output.path;
    output_label_->setObjectName(QStringLiteral("out_label"));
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
            [this] { guard_slot("output preview", [&] { refresh_output_preview(); }); });
}

QString ExportPage::name_key() const {
    return QLatin1String(traits_.name_key);
}

void ExportPage::apply_language() {
    const config::I18n& tr = i18n_;
    const QString copy_path = tr.t(QStringLiteral("copy_path"));
    input_title_->setText(tr.t(QStringLiteral("input_file")));
    if (file_path_) {
        file_label_->set_path(engine::real_path(*file_path_));
    } else {
        file_label_->set_message(tr.t(QStringLiteral("input_hint")));
    }
    file_label_->set_copy_text(copy_path);
    browse_button_->setText(literal_button_text(tr.t(QStringLiteral("browse"))));
    options_->apply_language();

    output_title_->setText(tr.t(QStringLiteral("output")));
    if (!file_path_) {
        output_label_->set_message(tr.t(QLatin1String(traits_.output_hint_key)));
    } else if (traits_.preview_moves_on) {
        refresh_output_preview();
    }
    output_label_->set_copy_text(copy_path);
    if (tip_ != nullptr) {
        tip_->setText(tr.t(QLatin1String(traits_.tip_key)));
    }
    show_folder_button_->setText(literal_button_text(tr.t(QStringLiteral("show_in_folder"))));

    footer_->apply_language(tr);
    if (!busy()) {
        footer_->status_label()->setText(tr.t(QStringLiteral("ready")));
    }
}

bool ExportPage::busy() const {
    return job_->busy();
}

void ExportPage::stop_job(bool quiet) {
    job_->stop(quiet);
}

void ExportPage::on_browse() {
    if (busy()) {
        return;
    }
    const config::I18n& tr = i18n_;
    const std::optional<QString> path = dialogs_.open_file(
        window(), tr.t(QLatin1String(traits_.browse_title_key)), recent_folder(),
        {{tr.t(QStringLiteral("filetype_video")), engine::VIDEO_FILE_DIALOG_GLOB},
         {tr.t(QStringLiteral("filetype_all")), QStringLiteral("*.*")}});
    if (path) {
        choose_file(*path);
    }
}

void ExportPage::choose_file(const QString& path) {
    file_path_ = path;
    remember_folder_of(path);
    last_output_.clear();
    show_folder_button_->hide();
    file_label_->set_path(engine::real_path(path));
    refresh_output_preview();
    if (traits_.probes_length) {
        start_probe(path);
    }
}

void ExportPage::start_probe(const QString& path) {
    footer_->status_label()->setText(i18n_.t(QStringLiteral("analyzing")));
    // Only the newest probe may speak; an older one still running is abandoned.
    probe_token_.request_stop();
    probe_errand_ = ++last_errand_;
    probe_token_ = start_duration_probe(path, length_sender(mailbox_, probe_errand_));
}

void ExportPage::show_length(std::optional<double> seconds) {
    if (!file_path_ || busy()) {
        return;
    }
    footer_->status_label()->setText(length_status_text(i18n_, seconds));
}

void ExportPage::refresh_output_preview() {
    if (!file_path_) {
        return;
    }
    const QString output = engine::unique_output_path(output_path_for(*file_path_));
    output_label_->set_path(engine::real_path(output));
}

void ExportPage::show_output() {
    if (!last_output_.isEmpty() && QFileInfo(last_output_).isFile()) {
        reveal_in_folder(dialogs_, last_output_);
        return;
    }
    const QString shown = output_label_->path();
    if (shown.isEmpty()) {
        return;
    }
    if (QFileInfo(shown).isFile()) {
        reveal_in_folder(dialogs_, shown);
    } else {
        dialogs_.open_url(QUrl::fromLocalFile(QFileInfo(shown).absolutePath()));
    }
}

void ExportPage::on_export() {
    if (busy()) {
        return;
    }
    const config::I18n& tr = i18n_;
    if (!file_path_ || !QFileInfo(*file_path_).isFile()) {
        voice().box(QStringLiteral("dlg_info"), tr.t(QStringLiteral("pick_file")),
                    MessageIcon::Info);
        return;
    }
    const QString input = *file_path_;
    const QString output = engine::unique_output_path(output_path_for(input));
    if (engine::real_path(output) == engine::real_path(input)) {
        voice().box(QStringLiteral("dlg_error"), tr.t(QStringLiteral("same_path")),
                    MessageIcon::Cancel);
        return;
    }
    job_files_ = {input, output, QFileInfo(input).size(), QLatin1String(traits_.larger_tip_key)};
    show_folder_button_->hide();
    // The status line now belongs to the job: a length probe still under way is dropped.
    probe_token_.request_stop();
    probe_errand_ = 0;

    const quint64 errand = ++last_errand_;
    job_->begin(errand);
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
    set_controls_enabled(true);
    // The options show again what they hold, as they did before the job.
    options_->apply_language();
    report_job_end(voice(), *footer_, outcome, quiet, job_files_, [this] {
        last_output_ = job_files_.output;
        show_folder_button_->show();
        if (traits_.preview_moves_on) {
            // The written file exists now: the preview names the next free one.
            refresh_output_preview();
        }
    });
}

void ExportPage::pump() {
    const Mail mail = sort_mail(mailbox_->take_all(), job_->errand(), probe_errand_);
    if (mail.length) {
        show_length(mail.length->seconds);
    }
    job_->take(mail.job);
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
        const DropDecision decision = decide_drop(event->mimeData()->urls(), busy());
        event->acceptProposedAction();
        if (decision.path) {
            choose_file(*decision.path);
        } else {
            job_->show_notice(i18n_.t(decision.reason_key));
        }
    });
}

} // namespace quarnel::ui
