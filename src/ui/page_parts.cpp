/*
 * Gives the export pages their common parts: styled widgets, option boxes that refill without
 * signals, the judging of dropped files, and the wording of a job's progress and end.
 * report_job_end turns an outcome into status text, bar, log line and result box; the box goes
 * through PageVoice, which names the page when it is hidden. The only state kept here is the last
 * used folder, shared by all callers until the program ends.
 */
#include "ui/page_parts.h"

#include "ui/job_footer.h"
#include "ui/log_panel.h"
#include "ui/page_job.h"
#include "ui/size_text.h"
#include "ui/slot_guard.h"
#include "ui/theme.h"
#include "ui/time_left.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quarnel::ui {

namespace {

using config::TextArgs;

// Returns a reference so that remember_folder_of can assign through it. The string is empty until
// a file has been chosen.
QString& recent_folder() {
    static QString folder;
    return folder;
}

// Signals are blocked because clearing and adding entries would otherwise report changes the user
// did not make. The old position is read before clear() loses it and serves when the label is not
// found: position 3 in a list of two becomes 1, and -1 becomes 0. The options must not be empty,
// as clamp needs an upper bound of at least 0.
template <typename Options>
void refill_options(QComboBox* box, const Options& options, const QString& shown) {
    const QSignalBlocker blocker(box);
    const int previous = box->currentIndex();
    box->clear();
    for (const auto& [id, label] : options) {
        box->addItem(label, id);
    }
    const int index = box->findText(shown);
    box->setCurrentIndex(index >= 0 ? index : std::clamp(previous, 0, box->count() - 1));
}

} // namespace

QLabel* make_label(QWidget* parent, const char* role, const QFont& font) {
    auto* label = new QLabel(parent);
    label->setProperty("role", QLatin1String(role));
    theme::apply_font(label, font);
    // Keeps a text with angle brackets, such as a file name, from being read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QFrame* make_card(QWidget* parent) {
    auto* card = new QFrame(parent);
    card->setProperty("role", QStringLiteral("card"));
    return card;
}

QScrollArea* make_scroll_body(QWidget* parent, QVBoxLayout** column) {
    auto* scroll = new QScrollArea(parent);
    scroll->setProperty("role", QStringLiteral("scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // No sideways scrolling is needed, since the resizable body follows the width of the viewport.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    body->setProperty("role", QStringLiteral("scrollbody"));
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(0);
    // The layout has to be in place before this call, which also makes the scroll area the owner
    // of the body.
    scroll->setWidget(body);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which switches the body's background filling on.
    body->setAutoFillBackground(false);
    *column = layout;
    return scroll;
}

QComboBox* make_option_box(QWidget* parent, const char* object_name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(object_name));
    box->setFixedHeight(32);
    theme::apply_font(box, theme::font(13));
    // The size hint comes from a fixed 12 characters instead of the longest entry, so long labels
    // in some language do not widen the page.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(12);
    return box;
}

QPushButton* make_browse_button(QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setProperty("role", QStringLiteral("accent"));
    button->setFixedHeight(40);
    theme::apply_font(button, theme::font(13, QStringLiteral("bold")));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void refill(QComboBox* box, const config::TextOptions& options, const QString& shown) {
    refill_options(box, options, shown);
}

void refill(QComboBox* box, const config::IntOptions& options, const QString& shown) {
    refill_options(box, options, shown);
}

std::optional<QString> label_of(int id, const config::IntOptions& options) {
    for (const auto& [number, label] : options) {
        if (number == id) {
            return label;
        }
    }
    return std::nullopt;
}

// Qt takes a single & in a button's text as the mark of a shortcut key. "Cut & save" becomes "Cut
// && save", which is shown with one &.
QString literal_button_text(QString text) {
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void PageVoice::box(const QString& title_key, const QString& text, MessageIcon icon) const {
    QString title = i18n.t(title_key);
    // Asks whether the page would show if its window did, so a page behind another tab counts as
    // hidden while a minimized window makes no difference. The title then tells which page is
    // speaking.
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
    // Tested before failure, so that a job the user stopped is not reported as an error.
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
    QString message = tr.t(QStringLiteral("success"));
    const QFileInfo written(files.output);
    // A comparison needs both sizes; with an unknown or zero input size, or no output file, the
    // plain text is used.
    if (files.input_bytes > 0 && written.isFile()) {
        const QString sizes = size_change_text(files.input_bytes, written.size());
        const TextArgs args{{QStringLiteral("sizes"), sizes}};
        status->setText(tr.text(QStringLiteral("done_sizes"), args));
        footer.log()->append_log(tr.text(QStringLiteral("log_sizes"), args));
        // Only a strictly larger result adds the warning and the tip; an equal size gets the plain
        // size line.
        if (written.size() > files.input_bytes) {
            message += QLatin1Char('\n') + tr.text(QStringLiteral("result_larger"), args) +
                       QLatin1Char('\n') + tr.t(files.larger_tip_key);
        } else {
            message += QLatin1Char('\n') + sizes;
        }
    } else {
        status->setText(tr.t(QStringLiteral("done")));
    }
    // Runs before the box, so the page is up to date while the user reads the message.
    if (on_success) {
        on_success();
    }
    if (!quiet) {
        voice.box(QStringLiteral("dlg_ok"), message, MessageIcon::Check);
    }
}

QString last_folder() {
    return recent_folder();
}

void remember_folder_of(const QString& file) {
    recent_folder() = QFileInfo(file).absolutePath();
}

// The result holds either a path or the key of the reason for refusal. The order decides which
// reason is given: a busy page refuses before looking at the content, and two folders dropped
// together count as too many items, not as a folder.
DropDecision decide_drop(const QList<QUrl>& urls, bool busy) {
    if (busy) {
        return {std::nullopt, QStringLiteral("drop_busy")};
    }
    if (urls.size() > 1) {
        return {std::nullopt, QStringLiteral("drop_one")};
    }
    if (urls.isEmpty() || !urls.first().isLocalFile()) {
        return {std::nullopt, QStringLiteral("drop_not_file")};
    }
    const QString path = urls.first().toLocalFile();
    const QFileInfo info(path);
    if (info.isDir()) {
        return {std::nullopt, QStringLiteral("drop_folder")};
    }
    if (!info.isFile()) {
        return {std::nullopt, QStringLiteral("drop_not_file")};
    }
    return {path, QString()};
}

// Checks only that there are URLs at all. Their judging waits for the drop, where a refusal can be
// explained to the user.
void accept_url_drag(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void take_drop(QDropEvent* event, PageJob& job, const config::I18n& i18n,
               const std::function<void(const QString&)>& choose) {
    guard_slot("drop", [&] {
        const DropDecision decision = decide_drop(event->mimeData()->urls(), job.busy());
        // Accepted even when the content is refused; the reason then appears on the status line.
        event->acceptProposedAction();
        if (decision.path) {
            choose(*decision.path);
        } else {
            job.show_notice(i18n.t(decision.reason_key));
        }
    });
}

QString busy_status_text(const config::I18n& i18n, const TimeLeft& time_left, qint64 now_ms) {
    const std::optional<double> percent = time_left.percent();
    // Without a known length the percentages mean nothing, so the text stays general.
    if (!time_left.length_known() || !percent) {
        return i18n.t(QStringLiteral("encoding"));
    }
    // Cut off, not rounded: 99.9 shows as 99, so 100 appears only when it is reached. The time
    // left is added only when there is an estimate.
    const auto whole = static_cast<qint64>(std::clamp(*percent, 0.0, 100.0));
    QString text = i18n.t(QStringLiteral("encoding_pct"), {{QStringLiteral("pct"), whole}});
    if (const std::optional<qint64> left = time_left.seconds_left(now_ms)) {
        text +=
            QStringLiteral(" \u00B7 ") +
            i18n.text(QStringLiteral("time_left"), {{QStringLiteral("time"), clock_text(*left)}});
    }
    return text;
}

} // namespace quarnel::ui
