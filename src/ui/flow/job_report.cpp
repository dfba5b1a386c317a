/*
 * Turns the end of a job or of a list of jobs into what the user sees: a status text, a bar
 * position, log lines and a message box. report_job_end() handles one outcome and measures the
 * written file itself, whereas report_queue_end() works from a finished summary and lets
 * queue_summary_text() compose the box. Both update the footer first and then, unless quiet, speak
 * through PageVoice, which decides whether the title must name the page. The texts come from the
 * language table by key.
 */
#include "ui/flow/job_report.h"

#include "engine/media/size_limit.h"
#include "engine/text/size_text.h"

#include "ui/flow/job_footer.h"
#include "ui/widgets/log_panel.h"
#include "ui/widgets/styled_widgets.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QWidget>

namespace quarnel::ui {

using config::TextArgs;

QString PageVoice::title(const QString& title_key) const {
    QString title = i18n.t(title_key);
    // Asks whether the page would show if its window did, so a minimised window alone does not add
    // the page's name. A page hidden behind another one within the window does get it.
    if (!page->isVisibleTo(page->window())) {
        title = i18n.text(
            QStringLiteral("dlg_from_page"),
            {{QStringLiteral("page"), i18n.t(page_name_key)}, {QStringLiteral("title"), title}});
    }
    return title;
}

void PageVoice::box(const QString& title_key, const QString& text, MessageIcon icon) const {
    // The parent is the window and not the page, which may be hidden when the box comes up.
    dialogs.message(page->window(), title(title_key), text, icon);
}

// The outcome is sorted in three steps: stopped, failed, then success as what remains. Stopped and
// failed set the bar back to zero and return, so on_success, the size report and the notes belong
// to a success alone.
void report_job_end(const PageVoice& voice, JobFooter& footer, const engine::JobOutcome& outcome,
                    bool quiet, const ResultFiles& files, const std::function<void()>& on_success) {
    const config::I18n& tr = voice.i18n;
    QLabel* status = footer.status_label();
    // Stopping was the user's own doing, so it gets a status text and no box, and it is asked
    // first so that it cannot be taken for a failure.
    if (outcome.was_stopped()) {
        status->setText(tr.t(QStringLiteral("stopped")));
        footer.set_progress(0.0);
        return;
    }
    // An empty end message counts as success.
    if (!outcome.ok() && !outcome.message.isEmpty()) {
        status->setText(tr.t(QStringLiteral("failed")));
        footer.set_progress(0.0);
        if (!quiet) {
            voice.box(QStringLiteral("dlg_fail"), outcome.message, MessageIcon::Cancel);
        }
        return;
    }
    footer.set_progress(1.0);
    const QFileInfo written(files.output);
    QString message =
        tr.t(QStringLiteral("success")) + QLatin1Char('\n') +
        tr.text(QStringLiteral("saved_as"), {{QStringLiteral("name"), written.fileName()}});
    bool larger = false;
    // Sizes are reported when both can be known: the input's was recorded and the output exists as
    // a file. Otherwise the success still counts, with a plain status and a box that names the
    // file.
    if (files.input_bytes > 0 && written.isFile()) {
        QString sizes = engine::size_change_text(files.input_bytes, written.size());
        if (outcome.size_limit > 0) {
            // Fitted under a size: the result against the limit, "9.4 MB (limit 10 MB)".
            const engine::SizeBesideLimit shown =
                engine::size_beside_limit(written.size(), outcome.size_limit);
            sizes =
                tr.text(QStringLiteral("within_limit"), {{QStringLiteral("size"), shown.size},
                                                         {QStringLiteral("limit"), shown.limit}});
        }
        // Status, log and box share this one text, so they cannot disagree about the sizes.
        const TextArgs args{{QStringLiteral("sizes"), sizes}};
        status->setText(tr.text(QStringLiteral("done_sizes"), args));
        footer.log()->append_log(tr.text(QStringLiteral("log_sizes"), args));
        // Compared with the input even when a size limit was set. An input of 5,000,000 bytes that
        // became 6,000,000 counts as larger, although it may lie well under a limit of 10,000,000.
        larger = written.size() > files.input_bytes;
        if (larger) {
            message += QLatin1Char('\n') + tr.text(QStringLiteral("result_larger"), args) +
                       QLatin1Char('\n') + tr.t(files.larger_tip_key) + QLatin1Char(' ') +
                       tr.t(QStringLiteral("result_kept"));
        } else {
            message += QLatin1Char('\n') + sizes;
        }
        for (const QString& note : outcome.notes) {
            message += QLatin1Char('\n') + note;
        }
    } else {
        status->setText(tr.t(QStringLiteral("done")));
    }
    // Outside the quiet test, so it also runs while the window is closing. The default argument is
    // an empty function, which must not be called.
    if (on_success) {
        on_success();
    }
    if (!quiet) {
        // Made, but not what a shrinker is for: no green check for a file that grew.
        voice.box(QStringLiteral("dlg_ok"), message,
                  larger ? MessageIcon::Warning : MessageIcon::Check);
    }
}

QString queue_summary_text(const config::I18n& tr, const queue::QueueSummary& summary,
                           const LargerAdvice& advice) {
    QStringList lines{
        tr.t(QStringLiteral("queue_sum_counts"), {{QStringLiteral("done"), summary.done},
                                                  {QStringLiteral("failed"), summary.failed},
                                                  {QStringLiteral("stopped"), summary.stopped}})};
    // With nothing done there are no sizes to compare and no folder to name, since
    // results_folder() takes it from the outputs.
    if (summary.done > 0) {
        lines << tr.text(QStringLiteral("queue_sum_sizes"),
                         {{QStringLiteral("sizes"),
                           engine::size_change_text(summary.bytes_before, summary.bytes_after)}})
              << tr.text(QStringLiteral("queue_sum_folder"),
                         {{QStringLiteral("path"),
                           QDir::toNativeSeparators(queue::results_folder(summary.outputs))}});
    }
    if (!summary.grown.isEmpty()) {
        // The empty string becomes a blank line once the lines are joined, which sets this section
        // apart.
        lines << QString() << tr.t(QStringLiteral("queue_sum_grew"));
        for (const queue::FileRow& row : summary.grown) {
            // Gives a line such as "clip.mp4 — sizes", followed by " · " and the advice when the
            // caller supplied any. The multi-argument arg() fills both places in one pass, so a
            // file name that contains "%2" is left as it is.
            QString line = QStringLiteral("%1 \u2014 %2")
                               .arg(QFileInfo(row.input).fileName(),
                                    engine::size_change_text(row.input_bytes, row.output_bytes));
            if (advice) {
                line += QStringLiteral(" \u00B7 ") + advice(row);
            }
            lines << line;
        }
    }
    if (!summary.failures.isEmpty()) {
        lines << QString() << tr.t(QStringLiteral("queue_sum_failures"));
        for (const queue::FileRow& row : summary.failures) {
            // One line per file: a longer message would break up the list, so its first line
            // stands for it.
            lines << QStringLiteral("%1 \u2014 %2")
                         .arg(QFileInfo(row.input).fileName(), queue::short_message(row.message));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

bool report_queue_end(const PageVoice& voice, JobFooter& footer, const queue::QueueSummary& summary,
                      bool quiet, const LargerAdvice& advice) {
    const config::I18n& tr = voice.i18n;
    const QString counts =
        tr.t(QStringLiteral("queue_sum_counts"), {{QStringLiteral("done"), summary.done},
                                                  {QStringLiteral("failed"), summary.failed},
                                                  {QStringLiteral("stopped"), summary.stopped}});
    footer.status_label()->setText(counts);
    // A list has one bar for mixed results: full as soon as one file was done, even if others
    // failed.
    footer.set_progress(summary.done > 0 ? 1.0 : 0.0);
    if (quiet) {
        return false;
    }
    // Weighs the totals, not single files: 5 to 6 MB beside 20 to 8 MB makes 25 to 14 MB, which is
    // no growth. The text still names the files listed as grown.
    const bool grew = summary.bytes_after > summary.bytes_before;
    // Any failure outranks growth. Three done and one failed give Info; none done and two failed
    // give Cancel.
    const MessageIcon icon = summary.failed == 0
                                 ? (grew ? MessageIcon::Warning : MessageIcon::Check)
                             : summary.done > 0 ? MessageIcon::Info
                                                : MessageIcon::Cancel;
    const QString title = voice.title(QStringLiteral("dlg_queue"));
    const QString text = queue_summary_text(tr, summary, advice);
    // Without an output there is no folder to open, so the box comes without the button and the
    // answer is false.
    if (summary.outputs.isEmpty()) {
        voice.dialogs.message(voice.page->window(), title, text, icon);
        return false;
    }
    return voice.dialogs.message_with_action(
        voice.page->window(), title, text, icon,
        literal_button_text(tr.t(QStringLiteral("show_in_folder"))));
}

} // namespace quarnel::ui
