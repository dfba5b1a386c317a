#include "ui/gif_tab.h"

#include "engine/ffmpeg_errors.h"
#include "engine/gif_job.h"
#include "engine/output_naming.h"
#include "engine/path_utils.h"
#include "ui/file_reveal.h"
#include "ui/job_footer.h"
#include "ui/log_panel.h"
#include "ui/page_job.h"
#include "ui/page_parts.h"
#include "ui/path_label.h"
#include "ui/slot_guard.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace quarnel::ui {

namespace detail {

double parse_float(const QString& text, double fallback) {
    static const QRegularExpression number(
        QStringLiteral(R"(^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?$)"));
    QString cleaned = text.trimmed();
    cleaned.replace(QLatin1Char(','), QLatin1Char('.'));
    if (cleaned.isEmpty() || !number.match(cleaned).hasMatch()) {
        return fallback;
    }
    // QString's conversion always reads the C locale: "1.5" is one and a half everywhere.
    bool ok = false;
    const double value = cleaned.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return fallback;
    }
    return value < 0.0 ? 0.0 : value;
}

} // namespace detail

GifTab::GifTab(QWidget* master, config::I18n& i18n, Dialogs& dialogs)
    : QWidget(master), i18n_(i18n), dialogs_(dialogs) {
    setObjectName(QStringLiteral("GifTab"));
    setProperty("role", QStringLiteral("transparent"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setColumnStretch(0, 1);

    QVBoxLayout* column = nullptr;
    QScrollArea* scroll = make_scroll_body(this, &column);
    QWidget* body = scroll->widget();
    build_file_card(body);
    build_options_card(body);
    build_output_card(body);
    column->addStretch(1);
    grid->addWidget(scroll, 0, 0);
    grid->setRowStretch(0, 1);

    footer_ = new JobFooter(this, false);
    exp_ = footer_->export_button();
    exp_->setObjectName(QStringLiteral("exp"));
    footer_->progress_bar()->setObjectName(QStringLiteral("prog"));
    st_ = footer_->status_label();
    st_->setObjectName(QStringLiteral("st"));
    log_ = footer_->log();
    log_->setObjectName(QStringLiteral("log"));
    auto* footer_holder = new QVBoxLayout;
    footer_holder->setContentsMargins(0, 8, 0, 0);
    footer_holder->addWidget(footer_);
    grid->addLayout(footer_holder, 1, 0);

    job_ = new PageJob(this, footer_, i18n_, [this](const engine::JobOutcome& outcome, bool quiet) {
        on_job_end(outcome, quiet);
    });
    setAcceptDrops(true);
    connect(job_, &PageJob::finished, this, &GifTab::job_finished);
    connect_handlers();
    apply_language();
}

bool GifTab::busy() const {
    return job_->busy();
}

PageVoice GifTab::voice() {
    return {i18n_, dialogs_, this, QStringLiteral("tab_gif")};
}

GifTab::~GifTab() = default;

void GifTab::build_file_card(QWidget* body) {
    QFrame* card = make_card(body);
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setColumnStretch(0, 1);

    lbl_in_ = make_label(card, "primary", theme::font(14, QStringLiteral("bold")));
    lbl_in_->setContentsMargins(16, 12, 16, 4);
    grid->addWidget(lbl_in_, 0, 0, Qt::AlignLeft);

    fl_ = new PathLabel(card);
    fl_->setObjectName(QStringLiteral("fl"));
    fl_->setProperty("role", QStringLiteral("muted"));
    fl_->setFont(theme::font(13));
    fl_->setContentsMargins(16, 0, 16, 8);
    grid->addWidget(fl_, 1, 0);

    auto* row = new QWidget(card);
    row->setProperty("role", QStringLiteral("transparent"));
    auto* row_layout = new QGridLayout(row);
    row_layout->setContentsMargins(12, 0, 12, 12);
    browse_ = make_browse_button(row);
    browse_->setObjectName(QStringLiteral("browse"));
    row_layout->addWidget(browse_, 0, 0);
    grid->addWidget(row, 2, 0);

    body->layout()->addWidget(card);
    static_cast<QVBoxLayout*>(body->layout())->addSpacing(12);
}

void GifTab::build_options_card(QWidget* body) {
    QFrame* card = make_card(body);
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(0, 6, 0, 6);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    grid->setColumnStretch(1, 1);

    gw_ = make_option_box(card, "gw");
    fps_slider_ = new QSlider(Qt::Horizontal, card);
    fps_slider_->setObjectName(QStringLiteral("fps_slider"));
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
        entry->setFont(theme::font(13));
    }
    ow_ = {gw_, fps_slider_, gcol_, ggoal_, gss_, gdu_};

    // Row 2 holds the frame-rate note under the slider and has no label of its own.
    const QList<QWidget*> controls{gw_, fps_slider_, lbl_fps_val_, gcol_, ggoal_, gss_, gdu_};
    for (int row = 0; row < controls.size(); ++row) {
        auto* cell = new QVBoxLayout;
        if (controls[row] == lbl_fps_val_) {
            cell->setContentsMargins(0, 0, 14, 6);
            cell->addWidget(controls[row], 0, Qt::AlignLeft);
        } else {
            cell->setContentsMargins(0, 6, 14, 6);
            cell->addWidget(controls[row]);
            QLabel* label = make_label(card, "primary", theme::font(13));
            label->setContentsMargins(16, 6, 8, 6);
            row_labels_.append(label);
            grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        }
        grid->addLayout(cell, row, 1);
    }
    body->layout()->addWidget(card);
}

void GifTab::build_output_card(QWidget* body) {
    static_cast<QVBoxLayout*>(body->layout())->addSpacing(12);
    QFrame* card = make_card(body);
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setColumnStretch(0, 1);

    lbl_out_ = make_label(card, "primary", theme::font(14, QStringLiteral("bold")));
    lbl_out_->setContentsMargins(16, 12, 16, 4);
    grid->addWidget(lbl_out_, 0, 0, Qt::AlignLeft);

    ol_ = new PathLabel(card);
    ol_->setObjectName(QStringLiteral("ol"));
    ol_->setProperty("role", QStringLiteral("muted"));
    ol_->setFont(theme::font(13));
    ol_->setContentsMargins(16, 0, 16, 8);
    grid->addWidget(ol_, 1, 0);

    show_folder_btn_ = new QPushButton(card);
    show_folder_btn_->setObjectName(QStringLiteral("show_folder_btn"));
    show_folder_btn_->setProperty("role", QStringLiteral("link"));
    show_folder_btn_->setFont(theme::font(12));
    show_folder_btn_->setCursor(Qt::PointingHandCursor);
    show_folder_btn_->hide();
    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 0, 16, 6);
    row->addWidget(show_folder_btn_);
    row->addStretch(1);
    grid->addLayout(row, 3, 0);

    tip_ = make_label(card, "muted", theme::font(11));
    tip_->setObjectName(QStringLiteral("tip"));
    tip_->setWordWrap(true);
    tip_->setContentsMargins(16, 0, 16, 12);
    grid->addWidget(tip_, 2, 0);

    body->layout()->addWidget(card);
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
    const std::pair<QComboBox*, void (GifTab::*)(const QString&)> handlers[] = {
        {gw_, &GifTab::on_width_change},
        {gcol_, &GifTab::on_colors_change},
        {ggoal_, &GifTab::on_ggoal_change},
    };
    for (const auto& [box, handler] : handlers) {
        connect(box, &QComboBox::textActivated, this, [this, handler](const QString& label) {
            guard_slot("option change", [&] { (this->*handler)(label); });
        });
    }
    connect(fps_slider_, &QSlider::valueChanged, this,
            [this](int value) { guard_slot("frame rate", [&] { on_fps_slider(value); }); });
}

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
    for (int i = 0; i < row_labels_.size(); ++i) {
        row_labels_[i]->setText(tr.t(row_keys[i]));
    }
    gdu_->setPlaceholderText(tr.t(QStringLiteral("duration_ph")));
    lbl_out_->setText(tr.t(QStringLiteral("output")));
    if (!file_path_) {
        ol_->set_message(tr.t(QStringLiteral("output_gif_hint")));
    }
    tip_->setText(tr.t(QStringLiteral("gif_tip")));
    exp_->setText(literal_button_text(tr.t(QStringLiteral("export"))));
    footer_->stop_button()->setText(literal_button_text(tr.t(QStringLiteral("stop"))));
    show_folder_btn_->setText(literal_button_text(tr.t(QStringLiteral("show_in_folder"))));
    ol_->set_copy_text(tr.t(QStringLiteral("copy_path")));
    fl_->set_copy_text(tr.t(QStringLiteral("copy_path")));
    if (!busy()) {
        st_->setText(tr.t(QStringLiteral("ready")));
    }
    const config::TextOptions widths = tr.gif_widths();
    refill(gw_, widths, config::I18n::label_from_id(width_id_, widths));
    {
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
    const config::I18n& tr = i18n_;
    const std::optional<QString> path = dialogs_.open_file(
        window(), tr.t(QStringLiteral("browse_title_gif")), last_folder(),
        {{tr.t(QStringLiteral("filetype_video")), engine::VIDEO_FILE_DIALOG_GLOB},
         {tr.t(QStringLiteral("filetype_all")), QStringLiteral("*.*")}});
    if (path) {
        set_file(*path);
    }
}

void GifTab::set_file(const QString& path) {
    file_path_ = path;
    remember_folder_of(path);
    show_folder_btn_->hide();
    fl_->set_path(engine::real_path(path));
    refresh_gif_output_preview();
}

void GifTab::on_width_change(const QString& label) {
    width_id_ = config::I18n::id_from_label(label, i18n_.gif_widths());
    refresh_gif_output_preview();
}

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
    const QString output =
        engine::unique_output_path(engine::gif_output_path_for(input, goal_id_, width_id_));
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
    opts.start_sec = detail::parse_float(gss_->text(), 0.0);
    opts.duration_sec = length_text.isEmpty() ? 0.0 : detail::parse_float(length_text, 0.0);

    job_files_ = {input, output, QFileInfo(input).size(), QStringLiteral("larger_tip_gif")};
    show_folder_btn_->hide();
    const QueueCallbacks callbacks = job_->begin();
    set_busy(true);
    try {
        job_->started(engine::run_gif_encode(input, output, opts, callbacks.on_progress,
                                             callbacks.on_done, callbacks.on_log, tr.lang()));
    } catch (...) {
        job_->start_failed(
            engine::JobOutcome::failed(engine::user_facing_encode_error(QString(), -1, tr.lang())));
    }
}

void GifTab::set_busy(bool busy) {
    exp_->setEnabled(!busy);
    browse_->setEnabled(!busy);
    for (QWidget* control : ow_) {
        control->setEnabled(!busy);
    }
}

void GifTab::stop_job(bool quiet) {
    job_->stop(quiet);
}

void GifTab::on_job_end(const engine::JobOutcome& outcome, bool quiet) {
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
    if (QFileInfo(shown).isFile()) {
        reveal_in_folder(dialogs_, shown);
    } else {
        dialogs_.open_url(QUrl::fromLocalFile(QFileInfo(shown).absolutePath()));
    }
}

void GifTab::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void GifTab::dropEvent(QDropEvent* event) {
    guard_slot("drop", [&] {
        const DropDecision decision = decide_drop(event->mimeData()->urls(), busy());
        event->acceptProposedAction();
        if (decision.path) {
            set_file(*decision.path);
        } else {
            job_->show_notice(i18n_.t(decision.reason_key));
        }
    });
}

} // namespace quarnel::ui
