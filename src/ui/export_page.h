#pragma once

#include "config/i18n.h"
#include "engine/job_handle.h"
#include "ui/dialogs.h"
#include "ui/page_parts.h"

#include <QWidget>

class QDragEnterEvent;
class QDropEvent;
class QVBoxLayout;

// What both pages are: a scrolling body of cards above the job footer, one job at a time run
// by a PageJob, drops of a file onto the page, and result boxes that name the page when it is
// not the one on screen. Each page adds its cards, its options and its job.

namespace quarnel::ui {

class JobFooter;
class PageJob;

class ExportPage : public QWidget {
    Q_OBJECT

public:
    // Object names of the page and its footer parts, and the catalogue key of its tab name.
    struct Names {
        const char* page;
        const char* page_name_key;
        const char* export_button;
        const char* progress;
        const char* status;
    };

    // Re-labels everything in the current language of the shared catalogue.
    virtual void apply_language() = 0;
    bool busy() const;
    // Stops the running job, if any; quiet: no result box for it (the window is closing).
    void stop_job(bool quiet);

Q_SIGNALS:
    // A job of this page has ended and the page is ready again.
    void job_finished();

protected:
    // weighted_log: whether the log frame's cell takes spare space.
    ExportPage(QWidget* master, config::I18n& i18n, Dialogs& dialogs, const Names& names,
               bool weighted_log);

    // The column of the scrolling body, into which the page puts its cards.
    QVBoxLayout* body_column() const { return column_; }
    // The page's part once its job has ended: controls back, status, result box.
    virtual void on_job_end(const engine::JobOutcome& outcome, bool quiet) = 0;
    // A file dropped onto the page, taken as Browse takes a chosen file.
    virtual void choose_file(const QString& path) = 0;
    PageVoice voice();
    // The file dialog over the window, with the video filter and "all files", opening in the
    // folder of the file chosen last; nothing when the user cancels.
    std::optional<QString> ask_for_video(const QString& title_key);

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    config::I18n& i18n_;
    Dialogs& dialogs_;
    JobFooter* footer_;
    PageJob* job_;

private:
    QVBoxLayout* column_;
    QString page_name_key_;
};

} // namespace quarnel::ui
