#include "ui/mp4_tab.h"

#include "engine/encode_profiles.h"
#include "engine/ffmpeg_errors.h"
#include "engine/output_naming.h"
#include "engine/path_utils.h"
#include "engine/video_job.h"
#include "ui/dialogs.h"
#include "ui/duration_probe.h"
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
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace quarnel::ui {

namespace {

constexpr double MAX_PLAUSIBLE_SECONDS = 7.0 * 24 * 3600;

QString default_encoder(Os os) {
    return os == Os::MacOS ? QStringLiteral("cpu_h265") : QStringLiteral("cpu_h264");
}

bool has_id(const config::TextOptions& options, const QString& id) {
    return std::any_of(options.begin(), options.end(),
                       [&](const auto& entry) { return entry.first == id; });
}

} // namespace

namespace detail {

bool plausible_duration(double seconds) {
    return std::isfinite(seconds) && seconds > 0.0 && seconds < MAX_PLAUSIBLE_SECONDS;
}

} // namespace detail

Mp4Tab::Mp4Tab(QWidget* master, config::I18n& i18n, Dialogs& dialogs, Os os)
    : QWidget(master), i18n_(i18n), dialogs_(dialogs), os_(os), encoder_id_(default_encoder(os)) {
    setObjectName(QStringLiteral("Mp4Tab"));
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
    grid->setRowMinimumHeight(1, 0);

    footer_ = new JobFooter(this, true);
    export_btn_ = footer_->export_button();
    export_btn_->setObjectName(QStringLiteral("export_btn"));
    footer_->progress_bar()->setObjectName(QStringLiteral("progress"));
    status_ = footer_->status_label();
    status_->setObjectName(QStringLiteral("status"));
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
    connect(job_, &PageJob::finished, this, &Mp4Tab::job_finished);
    connect_handlers();
    apply_language();
}

bool Mp4Tab::busy() const {
    return job_->busy();
}

PageVoice Mp4Tab::voice() {
    return {i18n_, dialogs_, this, QStringLiteral("tab_mp4")};
}

Mp4Tab::~Mp4Tab() {
    probe_token_.request_stop();
}

void Mp4Tab::build_file_card(QWidget* body) {
    QFrame* card = make_card(body);
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setColumnStretch(0, 1);

    lbl_input_title_ = make_label(card, "primary", theme::font(14, QStringLiteral("bold")));
    lbl_input_title_->setContentsMargins(16, 12, 16, 4);
    grid->addWidget(lbl_input_title_, 0, 0, Qt::AlignLeft);

    file_label_ = new PathLabel(card);
    file_label_->setObjectName(QStringLiteral("file_label"));
    file_label_->setProperty("role", QStringLiteral("muted"));
    file_label_->setFont(theme::font(13));
    file_label_->setContentsMargins(16, 0, 16, 8);
    grid->addWidget(file_label_, 1, 0);

    auto* row = new QWidget(card);
    row->setProperty("role", QStringLiteral("transparent"));
    auto* row_layout = new QGridLayout(row);
    row_layout->setContentsMargins(12 + 4, 0, 12 + 4, 12);
    browse_btn_ = make_browse_button(row);
    browse_btn_->setObjectName(QStringLiteral("browse_btn"));
    row_layout->addWidget(browse_btn_, 0, 0);
    grid->addWidget(row, 2, 0);

    body->layout()->addWidget(card);
    static_cast<QVBoxLayout*>(body->layout())->addSpacing(12);
}

void Mp4Tab::build_options_card(QWidget* body) {
    QFrame* card = make_card(body);
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(0, 6, 0, 6);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    grid->setColumnStretch(1, 1);

    res_ = make_option_box(card, "res");
    goal_ = make_option_box(card, "goal");
    encoder_ = make_option_box(card, "encoder");
    format_ = make_option_box(card, "format");
    audio_ = make_option_box(card, "audio");
    option_widgets_ = {res_, goal_, encoder_, format_, audio_};
    for (int row = 0; row < option_widgets_.size(); ++row) {
        QLabel* label = make_label(card, "primary", theme::font(13));
        label->setContentsMargins(16, 6, 8, 6);
        row_labels_.append(label);
        grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        auto* cell = new QVBoxLayout;
        cell->setContentsMargins(0, 6, 14, 6);
        cell->addWidget(option_widgets_[row]);
        grid->addLayout(cell, row, 1);
    }

    body->layout()->addWidget(card);
    static_cast<QVBoxLayout*>(body->layout())->addSpacing(12);
}

void Mp4Tab::build_output_card(QWidget* body) {
    QFrame* card = make_card(body);
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setColumnStretch(0, 1);

    lbl_out_title_ = make_label(card, "primary", theme::font(14, QStringLiteral("bold")));
    lbl_out_title_->setContentsMargins(16, 12, 16, 4);
    grid->addWidget(lbl_out_title_, 0, 0, Qt::AlignLeft);

    out_label_ = new PathLabel(card);
    out_label_->setObjectName(QStringLiteral("out_label"));
    out_label_->setProperty("role", QStringLiteral("muted"));
    out_label_->setFont(theme::font(13));
    out_label_->setContentsMargins(16, 0, 16, 12);
    grid->addWidget(out_label_, 1, 0);

    show_folder_btn_ = new QPushButton(card);
    show_folder_btn_->setObjectName(QStringLiteral("show_folder_btn"));
    show_folder_btn_->setProperty("role", QStringLiteral("link"));
    show_folder_btn_->setFont(theme::font(12));
    show_folder_btn_->setCursor(Qt::PointingHandCursor);
    show_folder_btn_->hide();
    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 0, 16, 10);
    row->addWidget(show_folder_btn_);
    row->addStretch(1);
    grid->addLayout(row, 2, 0);

    body->layout()->addWidget(card);
}

void Mp4Tab::connect_handlers() {
    connect(browse_btn_, &QPushButton::clicked, this,
            [this] { guard_slot("browse", [&] { on_browse(); }); });
    connect(export_btn_, &QPushButton::clicked, this,
            [this] { guard_slot("export", [&] { on_export(); }); });
    connect(show_folder_btn_, &QPushButton::clicked, this,
            [this] { guard_slot("show in folder", [&] { show_output(); }); });
    connect(out_label_, &PathLabel::clicked, this,
            [this] { guard_slot("output label", [&] { show_output(); }); });
    // Only the user's picks run these; refills from code are silent.
    const std::pair<QComboBox*, void (Mp4Tab::*)(const QString&)> handlers[] = {
        {res_, &Mp4Tab::on_res_change},         {goal_, &Mp4Tab::on_goal_change},
        {encoder_, &Mp4Tab::on_encoder_change}, {format_, &Mp4Tab::on_format_change},
        {audio_, &Mp4Tab::on_audio_change},
    };
    for (const auto& [box, handler] : handlers) {
        connect(box, &QComboBox::textActivated, this, [this, handler](const QString& label) {
            guard_slot("option change", [&] { (this->*handler)(label); });
        });
    }
}

void Mp4Tab::apply_language() {
    const config::I18n& tr = i18n_;
    lbl_input_title_->setText(tr.t(QStringLiteral("input_file")));
    if (file_path_) {
        file_label_->set_path(engine::real_path(*file_path_));
    } else {
        file_label_->set_message(tr.t(QStringLiteral("input_hint")));
    }
    browse_btn_->setText(literal_button_text(tr.t(QStringLiteral("browse"))));
    const QStringList row_keys{QStringLiteral("resolution"), QStringLiteral("goal"),
                               QStringLiteral("encoder"), QStringLiteral("output_format"),
                               QStringLiteral("audio")};
    for (int i = 0; i < row_labels_.size(); ++i) {
        row_labels_[i]->setText(tr.t(row_keys[i]));
    }
    lbl_out_title_->setText(tr.t(QStringLiteral("output")));
    if (file_path_) {
        refresh_output_path();
    } else {
        out_label_->set_message(tr.t(QStringLiteral("output_mp4_hint")));
    }
    export_btn_->setText(literal_button_text(tr.t(QStringLiteral("export"))));
    footer_->stop_button()->setText(literal_button_text(tr.t(QStringLiteral("stop"))));
    show_folder_btn_->setText(literal_button_text(tr.t(QStringLiteral("show_in_folder"))));
    out_label_->set_copy_text(tr.t(QStringLiteral("copy_path")));
    file_label_->set_copy_text(tr.t(QStringLiteral("copy_path")));
    if (!busy()) {
        status_->setText(tr.t(QStringLiteral("ready")));
    }
    if (!has_id(tr.encoders(os_), encoder_id_)) {
        encoder_id_ =
            os_ == Os::MacOS ? QStringLiteral("cpu_h265") : tr.encoders(os_).first().first;
    }
    restore_option_widgets();
}

void Mp4Tab::restore_option_widgets() {
    const config::I18n& tr = i18n_;
    const auto fill = [](QComboBox* box, const config::TextOptions& options, const QString& id) {
        refill(box, options, config::I18n::label_from_id(id, options));
    };
    fill(res_, tr.resolutions(), res_id_);
    fill(goal_, tr.goals(), goal_id_);
    fill(encoder_, tr.encoders(os_), encoder_id_);
    fill(format_, tr.output_formats(), format_id_);
    const config::IntOptions audio = tr.audio();
    refill(audio_, audio, label_of(audio_id_, audio).value_or(QString()));
}

void Mp4Tab::on_browse() {
    if (busy()) {
        return;
    }
    const config::I18n& tr = i18n_;
    const std::optional<QString> path = dialogs_.open_file(
        window(), tr.t(QStringLiteral("browse_video")), last_folder(),
        {{tr.t(QStringLiteral("filetype_video")), engine::VIDEO_FILE_DIALOG_GLOB},
         {tr.t(QStringLiteral("filetype_all")), QStringLiteral("*.*")}});
    if (path) {
        set_file(*path);
    }
}

void Mp4Tab::set_file(const QString& path) {
    file_path_ = path;
    remember_folder_of(path);
    show_folder_btn_->hide();
    file_label_->set_path(engine::real_path(path));
    refresh_output_path();
    status_->setText(i18n_.t(QStringLiteral("analyzing")));
    // Only the newest probe may speak; an older one still running is abandoned.
    probe_token_.request_stop();
    const quint64 generation = ++probe_generation_;
    probe_token_ = start_duration_probe(path, this, [this, generation](std::optional<double> s) {
        guard_slot("duration probe", [&] { on_probe_result(generation, s); });
    });
}

void Mp4Tab::on_probe_result(quint64 generation, std::optional<double> seconds) {
    // A result for an earlier choice, or one that arrives during a job, changes nothing.
    if (generation != probe_generation_ || !file_path_ || busy()) {
        return;
    }
    if (!seconds || !detail::plausible_duration(*seconds)) {
        status_->setText(i18n_.t(QStringLiteral("file_selected")));
        return;
    }
    const auto whole = static_cast<qint64>(*seconds);
    status_->setText(
        i18n_.t(QStringLiteral("file_duration"), {{QStringLiteral("h"), whole / 3600},
                                                  {QStringLiteral("m"), (whole / 60) % 60},
                                                  {QStringLiteral("s"), whole % 60}}));
}

void Mp4Tab::on_res_change(const QString& label) {
    res_id_ = config::I18n::id_from_label(label, i18n_.resolutions());
    refresh_output_path();
}

void Mp4Tab::on_goal_change(const QString& label) {
    goal_id_ = config::I18n::id_from_label(label, i18n_.goals());
    refresh_output_path();
}

void Mp4Tab::on_encoder_change(const QString& label) {
    encoder_id_ = config::I18n::id_from_label(label, i18n_.encoders(os_));
}

void Mp4Tab::on_format_change(const QString& label) {
    format_id_ = config::I18n::id_from_label(label, i18n_.output_formats());
    refresh_output_path();
}

void Mp4Tab::on_audio_change(const QString& label) {
    audio_id_ = config::I18n::int_from_audio_label(label, i18n_.audio());
}

void Mp4Tab::refresh_output_path() {
    if (!file_path_) {
        return;
    }
    const QString out = engine::unique_output_path(
        engine::output_path_for(*file_path_, format_id_, res_id_, goal_id_));
    out_label_->set_path(engine::real_path(out));
}

void Mp4Tab::on_export() {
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
        engine::unique_output_path(engine::output_path_for(input, format_id_, res_id_, goal_id_));
    if (engine::real_path(output) == engine::real_path(input)) {
        voice().box(QStringLiteral("dlg_error"), tr.t(QStringLiteral("same_path")),
                    MessageIcon::Cancel);
        return;
    }
    engine::EncodeOptions opts;
    opts.resolution_id = res_id_;
    opts.goal_id = goal_id_;
    opts.encoder_id = encoder_id_;
    opts.audio_kbps = audio_kbps();
    opts.output_format_id = format_id_;

    job_files_ = {input, output, QFileInfo(input).size(), QStringLiteral("larger_tip_video")};
    show_folder_btn_->hide();
    const QueueCallbacks callbacks = job_->begin();
    set_busy(true);
    try {
        job_->started(engine::run_ffmpeg_encode(input, output, opts, callbacks.on_progress,
                                                callbacks.on_done, callbacks.on_log, tr.lang()));
    } catch (...) {
        // The job never started: the page must not stay disabled.
        job_->start_failed(engine::JobOutcome::failed(
            engine::user_facing_encode_error(QString(), -1, tr.lang(), encoder_id_)));
    }
}

void Mp4Tab::set_busy(bool busy) {
    export_btn_->setEnabled(!busy);
    browse_btn_->setEnabled(!busy);
    for (QComboBox* box : option_widgets_) {
        box->setEnabled(!busy);
    }
}

void Mp4Tab::stop_job(bool quiet) {
    job_->stop(quiet);
}

void Mp4Tab::on_job_end(const engine::JobOutcome& outcome, bool quiet) {
    set_busy(false);
    // Going from disabled back to enabled can lose a combo box's shown entry.
    restore_option_widgets();
    // After a success the preview shows the next free name: the written file exists now.
    report_job_end(voice(), *footer_, outcome, quiet, job_files_, [this] {
        last_output_ = job_files_.output;
        show_folder_btn_->show();
        refresh_output_path();
    });
}

void Mp4Tab::show_output() {
    if (!last_output_.isEmpty() && QFileInfo(last_output_).isFile()) {
        reveal_in_folder(dialogs_, last_output_, os_);
    } else if (!out_label_->path().isEmpty()) {
        dialogs_.open_url(QUrl::fromLocalFile(QFileInfo(out_label_->path()).absolutePath()));
    }
}

void Mp4Tab::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void Mp4Tab::dropEvent(QDropEvent* event) {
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
