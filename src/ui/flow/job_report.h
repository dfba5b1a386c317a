#pragma once

#include "config/i18n.h"
#include "engine/jobs/outcome.h"
#include "queue/summary.h"
#include "ui/desktop/dialogs.h"

#include <QString>

#include <functional>

class QWidget;

// How a page tells the user that its job has ended: the status line and the bar, the sizes
// after a success (also in the log), then the result box.

namespace quarnel::ui {

class JobFooter;

// The files of a job, for the size report at its end.
struct ResultFiles {
    QString input;
    QString output;
    qint64 input_bytes = 0;
    QString larger_tip_key; // what would have helped, should the result be larger than the input
};

// How a page speaks to the user: its message boxes name the page when it is not the one on
// screen, so a job that ends in the background says where it comes from.
struct PageVoice {
    const config::I18n& i18n;
    Dialogs& dialogs;
    const QWidget* page;
    QString page_name_key;

    // The box title of the key, naming the page when it is not on screen.
    QString title(const QString& title_key) const;
    void box(const QString& title_key, const QString& text, MessageIcon icon) const;
};

// Shows how a job ended; `quiet` (the window is closing) shows no box. on_success runs before
// the success box.
void report_job_end(const PageVoice& voice, JobFooter& footer, const engine::JobOutcome& outcome,
                    bool quiet, const ResultFiles& files,
                    const std::function<void()>& on_success = {});

// The text of the box at the end of a list: how many files were done, failed and stopped, the
// sizes before and after of those done, their folder, and each failure with its message.
// What would have helped a file that grew, in the current language.
using LargerAdvice = std::function<QString(const queue::FileRow& row)>;

QString queue_summary_text(const config::I18n& tr, const queue::QueueSummary& summary,
                           const LargerAdvice& advice = {});

// Shows how a list's run ended, on the status line, the bar and in one box (none when quiet).
// Returns true when the user left the box with "Show in folder".
bool report_queue_end(const PageVoice& voice, JobFooter& footer, const queue::QueueSummary& summary,
                      bool quiet, const LargerAdvice& advice = {});

} // namespace quarnel::ui
