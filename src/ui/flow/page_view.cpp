#include "ui/flow/export_page.h"

#include "ui/desktop/file_reveal.h"
#include "ui/flow/job_footer.h"
#include "ui/flow/queue_list.h"
#include "ui/flow/status_text.h"
#include "ui/widgets/path_label.h"
#include "ui/widgets/styled_widgets.h"

#include "engine/media/output_naming.h"
#include "engine/media/path_utils.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

// What the page's cards show of its queue: the one file or the list, and the output card with
// the result's name and picture size.

namespace quarnel::ui {

namespace {

// Nothing on this desktop could show the path: it goes where the user can paste it, and the box
// says which path it is. A notice, not an error: nothing was lost.
void hand_over_path(const PageVoice& voice, const QString& shown) {
    const QString path = QDir::toNativeSeparators(shown);
    QGuiApplication::clipboard()->setText(path);
    const QString key = QFileInfo(shown).isFile() ? QStringLiteral("reveal_failed_file")
                                                  : QStringLiteral("reveal_failed");
    voice.box(QStringLiteral("dlg_info"), voice.i18n.text(key, {{QStringLiteral("path"), path}}),
              MessageIcon::Info);
}

} // namespace

const queue::FileRow* ExportPage::single_file() const {
    const QList<queue::FileRow>& rows = queue_->files().rows();
    return rows.size() == 1 && !listing() ? &rows.first() : nullptr;
}

bool ExportPage::enlarged(const queue::FileRow& row) const {
    if (!row.answered || !row.facts.frame) {
        return false;
    }
    const engine::FrameSize in = *row.facts.frame;
    const engine::FrameSize out = row.result_frame.value_or(recipe()->output_frame(in));
    return out.width > in.width || out.height > in.height;
}

bool ExportPage::listing() const {
    return queue_->files().size() > 1 || (busy() && list_run_);
}

QString ExportPage::ready_text() const {
    if (!listing()) {
        return i18n_.t(QStringLiteral("ready"));
    }
    return i18n_.t(QStringLiteral("queue_ready"),
                   {{QStringLiteral("n"), queue_->files().size()},
                    {QStringLiteral("waiting"), queue_->files().count(queue::RowState::Waiting)}});
}

void ExportPage::show_file_card() {
    const config::I18n& tr = i18n_;
    if (listing()) {
        input_title_->setText(
            tr.t(QStringLiteral("input_files"), {{QStringLiteral("n"), queue_->files().size()}}));
        browse_button_->setText(literal_button_text(tr.t(QStringLiteral("add_files"))));
        file_label_->hide();
        show_list();
        queue_list_->show();
        return;
    }
    // The list lets go of its rows: one file is shown by the path.
    queue_list_->show_queue(queue::FileList(), i18n_, false);
    queue_list_->hide();
    file_label_->show();
    input_title_->setText(tr.t(QStringLiteral("input_file")));
    if (const queue::FileRow* row = single_file()) {
        file_label_->set_path(engine::real_path(row->input));
    } else {
        file_label_->set_message(tr.t(QStringLiteral("input_hint")));
    }
    browse_button_->setText(literal_button_text(tr.t(QStringLiteral("browse"))));
}

void ExportPage::show_list() {
    const std::shared_ptr<queue::Recipe> options = recipe();
    const auto frame_of = [options](const engine::FrameSize& in) {
        return options->output_frame(in);
    };
    const auto forecast = [this](const queue::FileRow& row) { return forecast_of(row); };
    if (queue_list_->show_queue(queue_->files(), i18n_, busy(), frame_of, forecast)) {
        // New rows' buttons come last in the order of creation: Tab visits them after Browse.
        const QList<QWidget*> chain = focus_chain();
        for (qsizetype i = 0; i + 1 < chain.size(); ++i) {
            QWidget::setTabOrder(chain[i], chain[i + 1]);
        }
    }
}

void ExportPage::show_facts(quint64 id) {
    const queue::FileRow* row = single_file();
    if (row == nullptr || row->id != id) {
        return;
    }
    show_output_frame();
    // Once a run has started, the status line is the run's, and then its end's.
    if (status_awaits_probe_) {
        status_awaits_probe_ = false;
        footer_->status_label()->setText(length_status_text(i18n_, row->facts.seconds));
    }
}

void ExportPage::show_output_card() {
    const config::I18n& tr = i18n_;
    const bool showing_written = !written_.isEmpty() && !busy();
    output_title_->setText(
        tr.t(showing_written ? QStringLiteral("output_written") : QStringLiteral("output")));
    show_folder_button_->setVisible(showing_written);
    const std::optional<quint64> current = queue_->current();
    const queue::FileRow* running = current ? queue_->files().row(*current) : nullptr;
    if (listing()) {
        // Each file of a list has its own output beside it: the card names the running one's.
        if (running != nullptr) {
            output_label_->set_path(engine::real_path(running->output));
        } else {
            output_label_->set_message(tr.t(QStringLiteral("queue_output_hint")));
        }
        output_frame_->hide();
        estimate_label_->hide();
        return;
    }
    const queue::FileRow* row = single_file();
    if (row == nullptr) {
        output_label_->set_message(tr.t(QLatin1String(traits_.output_hint_key)));
    } else if (running != nullptr) {
        output_label_->set_path(engine::real_path(running->output));
    } else if (showing_written) {
        output_label_->set_path(engine::real_path(written_));
    } else if (!options_->preview_ready()) {
        // A size limit that does not read gives no name: never one of another limit.
        output_label_->set_message(tr.t(QStringLiteral("preview_needs_limit")));
    } else {
        const QString next = engine::unique_output_path(recipe()->output_path_for(row->input));
        output_label_->set_path(engine::real_path(next));
    }
    show_output_frame();
    show_estimate();
}

void ExportPage::show_output_frame() {
    const queue::FileRow* row = single_file();
    if (row == nullptr || !row->answered || !row->facts.frame) {
        output_frame_->hide();
        return;
    }
    const engine::FrameSize input = *row->facts.frame;
    // The file just written shows the picture its job made (a fit picks its own).
    const bool written = !written_.isEmpty() && !busy() && row->result_frame;
    const engine::FrameSize output = written ? *row->result_frame : recipe()->output_frame(input);
    const auto size_of = [](const engine::FrameSize& frame) {
        return QStringLiteral("%1\u00D7%2").arg(frame.width).arg(frame.height);
    };
    const bool enlarged = output.width > input.width || output.height > input.height;
    QString text = i18n_.text(
        enlarged ? QStringLiteral("output_frame_enlarged") : QStringLiteral("output_frame"),
        {{QStringLiteral("size"), size_of(output)}, {QStringLiteral("input"), size_of(input)}});
    if (const std::optional<queue::HdrResult> hdr = recipe()->hdr_result(row->facts)) {
        text += QStringLiteral(" \u00B7 ") + i18n_.t(*hdr == queue::HdrResult::StaysHdr
                                                         ? QStringLiteral("output_hdr_kept")
                                                         : QStringLiteral("output_hdr_to_sdr"));
    }
    output_frame_->setText(text);
    output_frame_->show();
}

void ExportPage::show_output() {
    const QString shown = output_label_->path();
    if (shown.isEmpty()) {
        return;
    }
    const bool opened =
        QFileInfo(shown).isFile()
            ? reveal_in_folder(dialogs_, shown)
            : dialogs_.open_url(QUrl::fromLocalFile(QFileInfo(shown).absolutePath()));
    if (!opened) {
        hand_over_path(voice(), shown);
    }
}

void ExportPage::show_results_folder(const QStringList& outputs) {
    const QString folder = queue::results_folder(outputs);
    if (!folder.isEmpty() && !dialogs_.open_url(QUrl::fromLocalFile(folder))) {
        hand_over_path(voice(), folder);
    }
}

} // namespace quarnel::ui
