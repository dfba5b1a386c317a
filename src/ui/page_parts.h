#pragma once

#include "config/i18n.h"
#include "engine/job_handle.h"
#include "ui/dialogs.h"

#include <functional>

#include <QFont>
#include <QString>
#include <QUrl>

class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// Building blocks the two pages share.

namespace quarnel::ui {

// A plain-text label with a colour role ("primary", "secondary", "muted") and a font.
QLabel* make_label(QWidget* parent, const char* role, const QFont& font);
// A white (or dark) card with rounded corners.
QFrame* make_card(QWidget* parent);
// The vertically scrolling body of a page; cards go into the returned column.
QScrollArea* make_scroll_body(QWidget* parent, QVBoxLayout** column);
// A read-only combo box of height 32.
QComboBox* make_option_box(QWidget* parent, const char* object_name);
// The Browse button: height 40, accent colours.
QPushButton* make_browse_button(QWidget* parent);

// Refill a combo box from code, ids kept as item data, without running the user's handlers.
// The shown entry becomes `shown`; when the list has no such label the index stays as it was.
void refill(QComboBox* box, const config::TextOptions& options, const QString& shown);
void refill(QComboBox* box, const config::IntOptions& options, const QString& shown);

// The label of the first entry whose number is `id`, or nothing.
std::optional<QString> label_of(int id, const config::IntOptions& options);

// A button's text as written: '&' is no keyboard mnemonic.
QString literal_button_text(QString text);

class JobFooter;
class TimeLeft;

// The folder of the file chosen last on either page, for the next file dialog (this run).
QString last_folder();
void remember_folder_of(const QString& file);

// What a drop onto a page means: the one local file it brings, or the catalogue key of the
// reason it is refused.
struct DropDecision {
    std::optional<QString> path;
    QString reason_key;
};
DropDecision decide_drop(const QList<QUrl>& urls, bool busy);

class PageJob;

// A page welcomes a drag that brings file locations.
void accept_url_drag(QDragEnterEvent* event);
// A drop on a page: its one file is chosen as Browse would, or the status line says why not.
void take_drop(QDropEvent* event, PageJob& job, const config::I18n& i18n,
               const std::function<void(const QString&)>& choose);

// The status line while a job runs: the percentage and, once it has settled, the time left;
// just "encoding" while the job's length is unknown.
QString busy_status_text(const config::I18n& i18n, const TimeLeft& time_left, qint64 now_ms);

// The files of a job, for the size report at its end.
struct JobFiles {
    QString input;
    QString output;
    qint64 input_bytes = 0;
    QString larger_tip_key; // what to try when the result is larger than the input
};

// How a page speaks to the user: its message boxes name the page when it is not the one on
// screen, so a job that ends in the background says where it comes from.
struct PageVoice {
    config::I18n& i18n;
    Dialogs& dialogs;
    QWidget* page;
    QString page_name_key; // "tab_mp4" or "tab_gif"

    void box(const QString& title_key, const QString& text, MessageIcon icon) const;
};

// Shows how a job ended: the status line and the bar, the sizes after a success (also in the
// log), then (unless quiet) the result box. on_success runs before the success box.
void report_job_end(const PageVoice& voice, JobFooter& footer, const engine::JobOutcome& outcome,
                    bool quiet, const JobFiles& files,
                    const std::function<void()>& on_success = {});

} // namespace quarnel::ui
