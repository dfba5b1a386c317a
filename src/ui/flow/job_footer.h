#pragma once

#include "config/i18n.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The lower part of both pages: the export button, the progress bar, the status line and the
// log panel in its frame.

namespace quarnel::ui {

class LogPanel;

class JobFooter : public QWidget {
    Q_OBJECT

public:
    // weighted_log: whether the log frame's cell takes spare space (the video page's does).
    explicit JobFooter(QWidget* parent, bool weighted_log);

    QPushButton* export_button() const { return export_btn_; }
    // Stands in for the export button while a job runs.
    QPushButton* stop_button() const { return stop_btn_; }
    QProgressBar* progress_bar() const { return progress_; }
    QLabel* status_label() const { return status_; }
    LogPanel* log() const { return log_; }

    // The buttons' texts in the current language.
    void apply_language(const config::I18n& tr);
    // Shows a fraction from 0 to 1 on the bar; a value that is not a finite number is ignored.
    void set_progress(double fraction);
    // The bar moves as busy, with no measure: the job knows no length.
    void set_progress_unknown();
    // The fraction the bar shows.
    double progress() const;

private:
    QPushButton* export_btn_;
    QPushButton* stop_btn_;
    QProgressBar* progress_;
    QLabel* status_;
    LogPanel* log_;
};

} // namespace quarnel::ui
