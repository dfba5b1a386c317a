/*
 * Lays out the GIF page, keeps the user's choices and runs one export at a time. The choices are
 * held as ids and numbers, not as the translated labels, so apply_language can refill the boxes in
 * a new language without losing them. Choosing a file or changing the width or goal recomputes the
 * output preview. on_export gathers the choices into options and starts the encoder with the queue
 * callbacks from job_->begin(); on_job_end then unlocks the controls and reports the result.
 */
#include "ui/gif_tab.h"

#include "engine/ffmpeg_errors.h"
#include "engine/gif_job.h"
#include "engine/output_naming.h"
#include "engine/path_utils.h"
#include "ui/file_reveal.h"
#include "ui/job_footer.h"
#include "ui/log_panel.h"
#include "ui/page_cards.h"
#include "ui/page_job.h"
#include "ui/page_parts.h"
#include "ui/path_label.h"
#include "ui/slot_guard.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSlider>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace quarnel::ui {

namespace detail {

double parse_float(const QString& text, double fallback) {
    // Keeps out words such as "inf" and "nan", which QString's conversion would accept as numbers.
    static const QRegularExpression number(
        QStringLiteral(R"(^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?$)"));
    QString cleaned = text.trimmed();
    // Each comma becomes a point, so "1,5" reads as 1.5, while "1,234.5" turns into "1.234.5",
    // fails the pattern and gives the fallback.
    cleaned.replace(QLatin1Char(','), QLatin1Char('.'));
    if (cleaned.isEmpty() || !number.match(cleaned).hasMatch()) {
        return fallback;
    }
    // QString's conversion always reads the C locale: "1.5" is one and a half everywhere.
    bool ok = false;
    const double value = cleaned.toDouble(&ok);
    // A text can match the pattern and still not fit a double, as "1e999" does; it gives the
    // fallback too.
    if (!ok || !std::isfinite(value)) {
        return fallback;
    }
    return value < 0.0 ? 0.0 : value;
}

} // namespace detail

GifTab::GifTab(QWidget* master, config::I18n& i18n, Dialogs& dialogs)
    : ExportPage(master, i18n, dialogs, {"GifTab", "tab_gif", "exp", "prog", "st"}, false) {
    // The order matters: build_cards creates the widgets, the footer supplies the export button
    // and status label, and only then can connect_handlers and apply_language use these pointers.
    build_cards(body_column());
    exp_ = footer_->export_button();
    st_ = footer_->status_label();
    log_ = footer_->log();
    connect_handlers();
    apply_language();
}

GifTab::~GifTab() = default;

void GifTab::build_cards(QVBoxLayout* column) {
    const FileCard file = add_file_card(column, 0);
    lbl_in_ = file.title;
    fl_ = file.path;
    fl_->setObjectName(QStringLiteral("fl"));
    browse_ = file.browse;
    browse_->setObjectName(QStringLiteral("browse"));
    column->addSpacing(12);

    build_options(add_options_card(column));

    column->addSpacing(12);
    const OutputCard output = add_output_card(column, 8, 3);
    lbl_out_ = output.title;
    ol_ = output.path;
    ol_->setObjectName(QStringLiteral("ol"));
    show_folder_btn_ = output.show_folder;
    // Shares the parent of the output path, so the tip sits inside the output card, in row 2 of
    // its grid.
    tip_ = make_label(ol_->parentWidget(), "muted", theme::font(11));
    tip_->setObjectName(QStringLiteral("tip"));
    tip_->setWordWrap(true);
    tip_->setContentsMargins(16, 0, 16, 12);
    output.grid->addWidget(tip_, 2, 0);
    column->addStretch(1);
}

void GifTab::build_options(QGridLayout* grid) {
    QWidget* card = grid->parentWidget();
    gw_ = make_option_box(card, "gw");
    fps_slider_ = new QSlider(Qt::Horizontal, card);
    fps_slider_->setObjectName(QStringLiteral("fps_slider"));
    // The range is set before the value, so the starting value is held within 5 to 30. No handler
    // is connected yet, so setting it triggers nothing.
    fps_slider_->setRange(GIF_FPS_MIN, GIF_FPS_MAX);
    fps_slider_->setSingleStep(1);
    fps_slider_->setPageStep(1);
    fps_slider_->setValue(fps_value_);
    lbl_fps_val_ = make_label(card, "muted", theme::font(12));
    lbl_fps_val_->setObjectName(QStringLiteral("lbl_fps_val"));
    gcol_ = make_option_box(card, "gcol");
    ggoal_ = make_option_box(card, "ggoal");
    gss_ = new QLineEdit(QStringLiteral("0"), card);
    gss_->setObjectName(QStringLiteral("gss"));
    gss_->setPlaceholderText(QStringLiteral("0"));
    gdu_ = new QLineEdit(card);
    gdu_->setObjectName(QStringLiteral("gdu"));
    for (QLineEdit* entry : {gss_, gdu_}) {
        entry->setFixedHeight(32);
        theme::apply_font(entry, theme::font(13));
    }
    // The controls that set_busy locks during a job; an option widget added to the page has to be
    // listed here as well.
    ow_ = {gw_, fps_slider_, gcol_, ggoal_, gss_, gdu_};

    // The labels are collected in the order of row_keys in apply_language, which pairs them by
    // index. A new row needs its key at the same position there.
    row_labels_ = {add_option_row(grid, 0, gw_), add_option_row(grid, 1, fps_slider_)};
    // Row 2 holds the frame-rate note under the slider and has no label of its own.
    auto* note = new QVBoxLayout;
    note->setContentsMargins(0, 0, 14, 6);
    note->addWidget(lbl_fps_val_, 0, Qt::AlignLeft);
    grid->addLayout(note, 2, 1);
    row_labels_ << add_option_row(grid, 3, gcol_) << add_option_row(grid, 4, ggoal_)
                << add_option_row(grid, 5, gss_) << add_option_row(grid, 6, gdu_);
}

void GifTab::connect_handlers() {
    connect(browse_, &QPushButton::clicked, this,
            [this] { guard_slot("browse", [&] { on_browse(); }); });
    connect(exp_, &QPushButton::clicked, this,
            [this] { guard_slot("export", [&] { on_export(); }); });
    connect(show_folder_btn_, &QPushButton::clicked, this,
            [this] { guard_slot("show in folder", [&] { show_output(); }); });
    connect(ol_, &PathLabel::clicked, this,
            [this] { guard_slot("output label", [&] { show_output(); }); });
    // textActivated fires only when the user picks an entry, so refilling the boxes from code does
    // not run these handlers.
    const std::pair<QComboBox*, void (GifTab::*)(const QString&)> handlers[] = {
        {gw_, &GifTab::on_width_change},
        {gcol_, &GifTab::on_colors_change},
        {ggoal_, &GifTab::on_ggoal_change},
    };
    for (const auto& [box, handler] : handlers) {
        // The handler pointer is captured by value because the table it comes from is gone when
        // this function returns.
        connect(box, &QComboBox::textActivated, this, [this, handler](const QString& label) {
            guard_slot("option change", [&] { (this->*handler)(label); });
        });
    }
    // Unlike textActivated, valueChanged also fires when code moves the slider, which is why
    // apply_language blocks its signals.
    connect(fps_slider_, &QSlider::valueChanged, this,
            [this](int value) { guard_slot("frame rate", [&] { on_fps_slider(value); }); });
}

// Can run again at any time: it rewrites the texts from the stored state and changes neither the
// choices nor the chosen file.
void GifTab::apply_language() {
    const config::I18n& tr = i18n_;
    lbl_in_->setText(tr.t(QStringLiteral("input_file")));
    if (file_path_) {
        fl_->set_path(engine::real_path(*file_path_));
    } else {
        fl_->set_message(tr.t(QStringLiteral("input_hint")));
    }
    browse_->setText(literal_button_text(tr.t(QStringLiteral("browse"))));
    const QStringList row_keys{QStringLiteral("gif_width"),  QStringLiteral("gif_fps"),
                               QStringLiteral("gif_colors"), QStringLiteral("gif_goal"),
                               QStringLiteral("start_sec"),  QStringLiteral("duration_sec")};
    // Relies on row_keys having at least as many entries as there are row labels; both have six.
    for (int i = 0; i < row_labels_.size(); ++i) {
        row_labels_[i]->setText(tr.t(row_keys[i]));
    }
    gdu_->setPlaceholderText(tr.t(QStringLiteral("duration_ph")));
    lbl_out_->setText(tr.t(QStringLiteral("output")));
    // Once a file is chosen the label holds an output path, which needs no translation and is left
    // alone.
    if (!file_path_) {
        ol_->set_message(tr.t(QStringLiteral("output_gif_hint")));
    }
    tip_->setText(tr.t(QStringLiteral("gif_tip")));
    exp_->setText(literal_button_text(tr.t(QStringLiteral("export"))));
    footer_->stop_button()->setText(literal_button_text(tr.t(QStringLiteral("stop"))));
    show_folder_btn_->setText(literal_button_text(tr.t(QStringLiteral("show_in_folder"))));
    ol_->set_copy_text(tr.t(QStringLiteral("copy_path")));
    fl_->set_copy_text(tr.t(QStringLiteral("copy_path")));
    // While a job runs, the status line belongs to that job and must not be overwritten with the
    // ready text.
    if (!busy()) {
        st_->setText(tr.t(QStringLiteral("ready")));
    }
    const config::TextOptions widths = tr.gif_widths();
    // The selected entry is found again from the stored id, since the old label may not exist in
    // the new language.
    refill(gw_, widths, config::I18n::label_from_id(width_id_, widths));
    {
        // Blocked so that restoring the value does not go through on_fps_slider; the note is
        // therefore refreshed by hand below, which its translated text needs even when the value
        // is unchanged.
        const QSignalBlocker blocker(fps_slider_);
        fps_slider_->setValue(fps_value_);
    }
    update_fps_note();
    const config::IntOptions colors = tr.gif_colors();
    refill(gcol_, colors, label_of(colors_id_, colors).value_or(QString()));
    const config::TextOptions goals = tr.gif_goals();
    refill(ggoal_, goals, config::I18n::label_from_id(goal_id_, goals));
}

void GifTab::on_browse() {
    if (busy()) {
        return;
    }
    const std::optional<QString> path = ask_for_video(QStringLiteral("browse_title_gif"));
    // Without a path from the dialog, the file chosen earlier stays in place.
    if (path) {
        set_file(*path);
    }
}

// Stores the path without testing it; on_export checks that it names a file. The folder button is
// hidden because it was shown for an earlier job's result.
void GifTab::set_file(const QString& path) {
    file_path_ = path;
    remember_folder_of(path);
    show_folder_btn_->hide();
    fl_->set_path(engine::real_path(path));
    refresh_gif_output_preview();
}

void GifTab::on_width_change(const QString& label) {
    // The label is looked up in the same list that filled the box. The width id goes into the
    // output path, so the preview has to follow.
    width_id_ = config::I18n::id_from_label(label, i18n_.gif_widths());
    refresh_gif_output_preview();
}

// The number of colours is not part of the output path, so no preview refresh is needed. A label
// that matches no entry leaves the previous number in force.
void GifTab::on_colors_change(const QString& label) {
    for (const auto& [number, text] : i18n_.gif_colors()) {
        if (text == label) {
            colors_id_ = number;
            return;
        }
    }
}

void GifTab::on_ggoal_change(const QString& label) {
    goal_id_ = config::I18n::id_from_label(label, i18n_.gif_goals());
    refresh_gif_output_preview();
}

void GifTab::on_fps_slider(int value) {
    fps_value_ = value;
    update_fps_note();
}

void GifTab::update_fps_note() {
    lbl_fps_val_->setText(
        i18n_.t(QStringLiteral("gif_fps_note"), {{QStringLiteral("fps"), fps_value_}}));
}

void GifTab::refresh_gif_output_preview() {
    // Options changed before a file is chosen are only stored; set_file builds the first preview
    // from them.
    if (!file_path_) {
        return;
    }
    const QString out =
        engine::unique_output_path(engine::gif_output_path_for(*file_path_, goal_id_, width_id_));
    ol_->set_path(engine::real_path(out));
}

int GifTab::fps_int() const {
    return std::clamp(fps_slider_->value(), GIF_FPS_MIN, GIF_FPS_MAX);
}

// Checks everything first and touches the job state only afterwards, so an early return leaves the
// page ready for another try.
void GifTab::on_export() {
    if (busy()) {
        return;
    }
    const config::I18n& tr = i18n_;
    if (!file_path_ || !QFileInfo(*file_path_).isFile()) {
        voice().box(QStringLiteral("dlg_info"), tr.t(QStringLiteral("pick_file")),
                    MessageIcon::Info);
        return;
    }
    const QString input = *file_path_;
    // Worked out afresh rather than read from the preview label, because files may have appeared
    // in the folder since the preview was made.
    const QString output =
        engine::unique_output_path(engine::gif_output_path_for(input, goal_id_, width_id_));
    // The encoder must not write onto its own source, so equal real paths end the export here.
    if (engine::real_path(output) == engine::real_path(input)) {
        voice().box(QStringLiteral("dlg_error"), tr.t(QStringLiteral("same_path")),
                    MessageIcon::Cancel);
        return;
    }
    const QString length_text = gdu_->text().trimmed();
    engine::GifOptions opts;
    opts.width_id = width_id_;
    opts.fps = fps_int();
    opts.colors = colors_int();
    opts.goal_id = goal_id_;
    // An entry of "2,5" starts at 2.5 seconds; an empty, unreadable or negative one starts at 0.
    // The length below follows the same rule.
    opts.start_sec = detail::parse_float(gss_->text(), 0.0);
    opts.duration_sec = length_text.isEmpty() ? 0.0 : detail::parse_float(length_text, 0.0);

    // Filled before the job starts, because on_job_end hands these files to the report.
    job_files_ = {input, output, QFileInfo(input).size(), QStringLiteral("larger_tip_gif")};
    show_folder_btn_->hide();
    const QueueCallbacks callbacks = job_->begin();
    set_busy(true);
    try {
        // An exception while starting is turned into a failed outcome with a message in the
        // current language, so it does not escape after the controls have been locked.
        job_->started(engine::run_gif_encode(input, output, opts, callbacks.on_progress,
                                             callbacks.on_done, callbacks.on_log, tr.lang()));
    } catch (...) {
        job_->start_failed(
            engine::JobOutcome::failed(engine::user_facing_encode_error(QString(), -1, tr.lang())));
    }
}

// Only switches the widgets; busy() is not changed here. The stop button is left out, as it has to
// stay usable during a job.
void GifTab::set_busy(bool busy) {
    exp_->setEnabled(!busy);
    browse_->setEnabled(!busy);
    for (QWidget* control : ow_) {
        control->setEnabled(!busy);
    }
}

void GifTab::on_job_end(const engine::JobOutcome& outcome, bool quiet) {
    // Runs for every outcome, before the report, so the controls come back after a failure too.
    set_busy(false);
    // The preview keeps naming the file just written.
    report_job_end(voice(), *footer_, outcome, quiet, job_files_,
                   [this] { show_folder_btn_->show(); });
}

void GifTab::show_output() {
    const QString shown = ol_->path();
    if (shown.isEmpty()) {
        return;
    }
    // Before an export the label names a file that does not exist yet; its folder is opened
    // instead.
    if (QFileInfo(shown).isFile()) {
        reveal_in_folder(dialogs_, shown);
    } else {
        dialogs_.open_url(QUrl::fromLocalFile(QFileInfo(shown).absolutePath()));
    }
}

} // namespace quarnel::ui
