#pragma once

#include "config/i18n.h"
#include "engine/job_outcome.h"
#include "ui/desktop/dialogs.h"

#include <QString>

#include <functional>

class QWidget;

// How a page tells the user that its job has ended: the status line and the bar, the sizes
// after a success (also in the log), then the result box.

namespace quarnel::ui {

class JobFooter;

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
    const config::I18n& i18n;
    Dialogs& dialogs;
    const QWidget* page;
    QString page_name_key;

    void box(const QString& title_key, const QString& text, MessageIcon icon) const;
};

// Shows how a job ended; `quiet` (the window is closing) shows no box. on_success runs before
// the success box.
void report_job_end(const PageVoice& voice, JobFooter& footer, const engine::JobOutcome& outcome,
                    bool quiet, const JobFiles& files,
                    const std::function<void()>& on_success = {});

} // namespace quarnel::ui
