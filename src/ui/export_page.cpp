/*
 * Builds the frame shared by export pages and wires it to one PageJob. When the job ends, its
 * handler calls the derived page's on_job_end(), and PageJob::finished is passed on as
 * job_finished. A dropped file goes through take_drop() to the derived page's choose_file().
 * Stopping and the busy state are left to the job, so the page keeps no running flag of its own.
 */
#include "ui/export_page.h"

#include "engine/output_naming.h"
#include "ui/job_footer.h"
#include "ui/log_panel.h"
#include "ui/page_cards.h"
#include "ui/page_job.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace quarnel::ui {

ExportPage::ExportPage(QWidget* master, config::I18n& i18n, Dialogs& dialogs, const Names& names,
                       bool weighted_log)
    : QWidget(master), i18n_(i18n), dialogs_(dialogs), footer_(nullptr), job_(nullptr),
      column_(nullptr), page_name_key_(QLatin1String(names.page_name_key)) {
    // The strings in names are copied during construction, so the struct need not outlive it.
    setObjectName(QLatin1String(names.page));
    const PageFrame frame = build_page_frame(this, weighted_log);
    column_ = frame.column;
    // footer_ is null until here, and has to be set before the naming below and before PageJob
    // receives it.
    footer_ = frame.footer;
    footer_->export_button()->setObjectName(QLatin1String(names.export_button));
    footer_->progress_bar()->setObjectName(QLatin1String(names.progress));
    footer_->status_label()->setObjectName(QLatin1String(names.status));
    footer_->log()->setObjectName(QStringLiteral("log"));

    // The handler runs only after construction, when the page's own part exists.
    job_ = new PageJob(this, footer_, i18n_, [this](const engine::JobOutcome& outcome, bool quiet) {
        on_job_end(outcome, quiet);
    });
    connect(job_, &PageJob::finished, this, &ExportPage::job_finished);
    // Without this Qt sends the page no drag or drop events.
    setAcceptDrops(true);
}

bool ExportPage::busy() const {
    return job_->busy();
}

void ExportPage::stop_job(bool quiet) {
    job_->stop(quiet);
}

PageVoice ExportPage::voice() {
    return {i18n_, dialogs_, this, page_name_key_};
}

std::optional<QString> ExportPage::ask_for_video(const QString& title_key) {
    const config::I18n& tr = i18n_;
    return dialogs_.open_file(
        window(), tr.t(title_key), last_folder(),
        {{tr.t(QStringLiteral("filetype_video")), engine::VIDEO_FILE_DIALOG_GLOB},
         {tr.t(QStringLiteral("filetype_all")), QStringLiteral("*.*")}});
}

void ExportPage::dragEnterEvent(QDragEnterEvent* event) {
    accept_url_drag(event);
}

void ExportPage::dropEvent(QDropEvent* event) {
    take_drop(event, *job_, i18n_, [this](const QString& path) { choose_file(path); });
}

} // namespace quarnel::ui
