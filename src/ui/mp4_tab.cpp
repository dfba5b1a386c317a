/*
 * Turns the user's picks into an ffmpeg job and follows it. Each option handler stores an id that
 * does not depend on the language; those ids and the chosen path give both the previewed output
 * path and the options of an export. Choosing a file also starts a duration probe, whose answer
 * must pass a generation check. An export takes callbacks from the page's job object, starts the
 * encoder and hands the handle back; on_job_end then frees the controls. Probe and job share one
 * status line, so an export abandons the probe first.
 */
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
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace quarnel::ui {

namespace {

// 7 * 24 * 3600 = 604800 seconds, an exclusive limit.
constexpr double MAX_PLAUSIBLE_SECONDS = 7.0 * 24 * 3600;

// Only the starting choice: apply_language replaces it when the encoder list for this system does
// not hold the id.
QString default_encoder(Os os) {
    return os == Os::MacOS ? QStringLiteral("cpu_h265") : QStringLiteral("cpu_h264");
}

bool has_id(const config::TextOptions& options, const QString& id) {
    return std::any_of(options.begin(), options.end(),
                       [&](const auto& entry) { return entry.first == id; });
}

} // namespace

namespace detail {

// NaN and infinity fail the first test. on_probe_result converts to whole seconds only after this
// has passed, so the number is known to fit: 604799.9 is accepted, 604800 is not.
bool plausible_duration(double seconds) {
    return std::isfinite(seconds) && seconds > 0.0 && seconds < MAX_PLAUSIBLE_SECONDS;
}

} // namespace detail

// The order matters: the cards must exist before their signals are connected, and apply_language
// comes last because it writes to the widgets of both the cards and the footer.
Mp4Tab::Mp4Tab(QWidget* master, config::I18n& i18n, Dialogs& dialogs, Os os)
    : ExportPage(master, i18n, dialogs, {"Mp4Tab", "tab_mp4", "export_btn", "progress", "status"},
                 true),
      os_(os), encoder_id_(default_encoder(os)) {
    build_cards(body_column());
    export_btn_ = footer_->export_button();
    status_ = footer_->status_label();
    log_ = footer_->log();
    connect_handlers();
    apply_language();
}

// The probe's answer is meant for this page alone, so a probe still under way is asked to stop.
Mp4Tab::~Mp4Tab() {
    probe_token_.request_stop();
}

void Mp4Tab::build_cards(QVBoxLayout* column) {
    const FileCard file = add_file_card(column, 4);
    lbl_input_title_ = file.title;
    file_label_ = file.path;
    file_label_->setObjectName(QStringLiteral("file_label"));
    browse_btn_ = file.browse;
    browse_btn_->setObjectName(QStringLiteral("browse_btn"));
    column->addSpacing(12);

    QGridLayout* options = add_options_card(column);
    // The grid is a layout and cannot be a widget's parent, so the boxes are given the card that
    // holds it.
    res_ = make_option_box(options->parentWidget(), "res");
    goal_ = make_option_box(options->parentWidget(), "goal");
    encoder_ = make_option_box(options->parentWidget(), "encoder");
    format_ = make_option_box(options->parentWidget(), "format");
    audio_ = make_option_box(options->parentWidget(), "audio");
    // This order sets the rows of the card. row_labels_ grows in step with it, and row_keys in
    // apply_language must list its texts in the same order, or a label would stand beside the
    // wrong box.
    option_widgets_ = {res_, goal_, encoder_, format_, audio_};
    for (int row = 0; row < option_widgets_.size(); ++row) {
        row_labels_.append(add_option_row(options, row, option_widgets_[row]));
    }
    column->addSpacing(12);

    // The card's own title and path take rows 0 and 1, so the button goes to row 2.
    const OutputCard output = add_output_card(column, 12, 2);
    lbl_out_title_ = output.title;
    out_label_ = output.path;
    out_label_->setObjectName(QStringLiteral("out_label"));
    show_folder_btn_ = output.show_folder;
    column->addStretch(1);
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
        // The member pointer is copied into the lambda, since the table is a local that is gone by
        // the time the user picks an entry.
        connect(box, &QComboBox::textActivated, this, [this, handler](const QString& label) {
            guard_slot("option change", [&] { (this->*handler)(label); });
        });
    }
}

// Can run again at each change of language, also during a job: every text is rebuilt from the
// stored ids and path, so the user's choices survive.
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
    // During a job the line is left to the pump, which keeps rewriting it.
    if (!busy()) {
        status_->setText(tr.t(QStringLiteral("ready")));
    }
    // An id that the list lacks would have no label to show. Outside macOS the first entry is
    // taken, so that list must not be empty.
    if (!has_id(tr.encoders(os_), encoder_id_)) {
        encoder_id_ =
            os_ == Os::MacOS ? QStringLiteral("cpu_h265") : tr.encoders(os_).first().first;
    }
    restore_option_widgets();
}

// Goes from stored id to label in the present language, and has refill select that label. The ids
// themselves are only read here, so a refill does not alter what an export will use.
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
    // Without a path the earlier choice stays as it is.
    const std::optional<QString> path = ask_for_video(QStringLiteral("browse_video"));
    if (path) {
        set_file(*path);
    }
}

// Both Browse and choose_file end here. The folder is remembered, the preview renewed, and the
// status line shows that the length is being read until on_probe_result replaces it.
void Mp4Tab::set_file(const QString& path) {
    file_path_ = path;
    remember_folder_of(path);
    show_folder_btn_->hide();
    file_label_->set_path(engine::real_path(path));
    refresh_output_path();
    status_->setText(i18n_.t(QStringLiteral("analyzing")));
    // Only the newest probe may speak; an older one still running is abandoned.
    probe_token_.request_stop();
    // A stop request may come too late for an answer already on its way, so each probe carries its
    // number. With file A as 1 and then file B as 2, A's late answer still says 1 and is dropped.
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
    // Fractions of a second are cut off: 3725.8 becomes 3725, shown as 3725 / 3600 = 1 h, 62 % 60
    // = 2 min and 3725 % 60 = 5 s. Hours are not wrapped into days.
    const auto whole = static_cast<qint64>(*seconds);
    status_->setText(
        i18n_.t(QStringLiteral("file_duration"), {{QStringLiteral("h"), whole / 3600},
                                                  {QStringLiteral("m"), (whole / 60) % 60},
                                                  {QStringLiteral("s"), whole % 60}}));
}

// The label is looked up in the list of the present language to get its id. The resolution is part
// of what output_path_for works from, so the preview must follow.
void Mp4Tab::on_res_change(const QString& label) {
    res_id_ = config::I18n::id_from_label(label, i18n_.resolutions());
    refresh_output_path();
}

void Mp4Tab::on_goal_change(const QString& label) {
    goal_id_ = config::I18n::id_from_label(label, i18n_.goals());
    refresh_output_path();
}

// The encoder is not an input of output_path_for, so the preview stays valid without a refresh.
void Mp4Tab::on_encoder_change(const QString& label) {
    encoder_id_ = config::I18n::id_from_label(label, i18n_.encoders(os_));
}

void Mp4Tab::on_format_change(const QString& label) {
    format_id_ = config::I18n::id_from_label(label, i18n_.output_formats());
    refresh_output_path();
}

// The id is the bitrate itself, which audio_kbps() passes on to the encoder; the output path does
// not depend on it.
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
    // Checked again at this moment, because the file may have been moved or deleted since it was
    // chosen.
    if (!file_path_ || !QFileInfo(*file_path_).isFile()) {
        voice().box(QStringLiteral("dlg_info"), tr.t(QStringLiteral("pick_file")),
                    MessageIcon::Info);
        return;
    }
    const QString input = *file_path_;
    // Worked out afresh instead of read from the label: a file of the previewed name may have
    // appeared in the meantime.
    const QString output =
        engine::unique_output_path(engine::output_path_for(input, format_id_, res_id_, goal_id_));
    // Both paths are resolved before they are compared. Equal ones are refused, since ffmpeg would
    // write onto the file it is reading.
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

    // Keeps what the end report needs: the input's size before encoding, and the real output path.
    // The label cannot serve for that, as a change of language during the job computes the preview
    // anew.
    job_files_ = {input, output, QFileInfo(input).size(), QStringLiteral("larger_tip_video")};
    show_folder_btn_->hide();
    // A length probe still under way would overwrite the job's status when it ends: the status
    // line now belongs to the job.
    probe_token_.request_stop();
    // The new number also shuts out an answer that is already on its way and arrives only after
    // the job has ended, when the busy check would let it pass.
    ++probe_generation_;
    // begin() must come before the start, which needs its callbacks. A job that ends at once is
    // still handled in order, because its end waits in the queue until the pump's timer fires.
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

// Covers the controls that would change the input or options of a running job. Stop is not among
// them; PageJob switches that button itself.
void Mp4Tab::set_busy(bool busy) {
    export_btn_->setEnabled(!busy);
    browse_btn_->setEnabled(!busy);
    for (QComboBox* box : option_widgets_) {
        box->setEnabled(!busy);
    }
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

// Shows the last written file itself if it is still there. Otherwise, for example before the first
// export, it opens the folder of the previewed output path.
void Mp4Tab::show_output() {
    if (!last_output_.isEmpty() && QFileInfo(last_output_).isFile()) {
        reveal_in_folder(dialogs_, last_output_, os_);
    } else if (!out_label_->path().isEmpty()) {
        dialogs_.open_url(QUrl::fromLocalFile(QFileInfo(out_label_->path()).absolutePath()));
    }
}

} // namespace quarnel::ui
