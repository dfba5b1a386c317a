#include "ui/flow/job_report.h"

#include "engine/fit/size_limit.h"
#include "engine/size_text.h"

#include "ui/flow/job_footer.h"
#include "ui/widgets/log_panel.h"

#include <QFileInfo>
#include <QLabel>
#include <QWidget>

namespace quarnel::ui {

using config::TextArgs;

void PageVoice::box(const QString& title_key, const QString& text, MessageIcon icon) const {
    QString title = i18n.t(title_key);
    if (!page->isVisibleTo(page->window())) {
        title = i18n.text(
            QStringLiteral("dlg_from_page"),
            {{QStringLiteral("page"), i18n.t(page_name_key)}, {QStringLiteral("title"), title}});
    }
    dialogs.message(page->window(), title, text, icon);
}

void report_job_end(const PageVoice& voice, JobFooter& footer, const engine::JobOutcome& outcome,
                    bool quiet, const JobFiles& files, const std::function<void()>& on_success) {
    const config::I18n& tr = voice.i18n;
    QLabel* status = footer.status_label();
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
    if (files.input_bytes > 0 && written.isFile()) {
        QString sizes = engine::size_change_text(files.input_bytes, written.size());
        if (outcome.size_limit > 0) {
            // Fitted under a size: the result against the limit, "9.4 MB (limit 10 MB)".
            sizes =
                tr.text(QStringLiteral("within_limit"),
                        {{QStringLiteral("size"), engine::size_text(written.size())},
                         {QStringLiteral("limit"), engine::size_limit_text(outcome.size_limit)}});
        }
        const TextArgs args{{QStringLiteral("sizes"), sizes}};
        status->setText(tr.text(QStringLiteral("done_sizes"), args));
        footer.log()->append_log(tr.text(QStringLiteral("log_sizes"), args));
        if (written.size() > files.input_bytes) {
            message += QLatin1Char('\n') + tr.text(QStringLiteral("result_larger"), args) +
                       QLatin1Char('\n') + tr.t(files.larger_tip_key);
        } else {
            message += QLatin1Char('\n') + sizes;
        }
        for (const QString& note : outcome.notes) {
            message += QLatin1Char('\n') + note;
        }
    } else {
        status->setText(tr.t(QStringLiteral("done")));
    }
    if (on_success) {
        on_success();
    }
    if (!quiet) {
        voice.box(QStringLiteral("dlg_ok"), message, MessageIcon::Check);
    }
}

} // namespace quarnel::ui
