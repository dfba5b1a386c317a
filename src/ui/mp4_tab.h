#pragma once

#include "common/os.h"
#include "config/i18n.h"
#include "engine/job_handle.h"
#include "ui/export_page.h"

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The video page: pick a video, choose resolution, goal, encoder, container and audio
// bitrate, see the output path, export, and follow the job on the bar, the status line and
// the log.

namespace quarnel::ui {

class LogPanel;
class PathLabel;

namespace detail {

// A probed length worth showing: finite, above zero and below a week. Anything else (a
// broken container can claim years) shows only that a file is chosen.
bool plausible_duration(double seconds);

} // namespace detail

class Mp4Tab : public ExportPage {
    Q_OBJECT

public:
    Mp4Tab(QWidget* master, config::I18n& i18n, Dialogs& dialogs, Os os = current_os());
    ~Mp4Tab() override;

    void apply_language() override;

protected:
    void on_job_end(const engine::JobOutcome& outcome, bool quiet) override;
    void choose_file(const QString& path) override { set_file(path); }

private:
    void build_cards(QVBoxLayout* column);
    void connect_handlers();

    void on_browse();
    void set_file(const QString& path);
    void on_probe_result(quint64 generation, std::optional<double> seconds);
    void on_res_change(const QString& label);
    void on_goal_change(const QString& label);
    void on_encoder_change(const QString& label);
    void on_format_change(const QString& label);
    void on_audio_change(const QString& label);
    void refresh_output_path();
    void restore_option_widgets();
    void on_export();
    void set_busy(bool busy);
    int audio_kbps() const { return audio_id_; }
    void show_output();

    Os os_;

    QString res_id_ = QStringLiteral("720");
    QString goal_id_ = QStringLiteral("optimal");
    QString encoder_id_;
    QString format_id_ = QStringLiteral("same");
    int audio_id_ = 128;

    std::optional<QString> file_path_;
    JobFiles job_files_;
    // The file the last successful export wrote.
    QString last_output_;
    quint64 probe_generation_ = 0;
    engine::StopToken probe_token_;

    QLabel* lbl_input_title_ = nullptr;
    PathLabel* file_label_ = nullptr;
    QPushButton* browse_btn_ = nullptr;
    QList<QLabel*> row_labels_;
    QComboBox* res_ = nullptr;
    QComboBox* goal_ = nullptr;
    QComboBox* encoder_ = nullptr;
    QComboBox* format_ = nullptr;
    QComboBox* audio_ = nullptr;
    QList<QComboBox*> option_widgets_;
    QLabel* lbl_out_title_ = nullptr;
    PathLabel* out_label_ = nullptr;
    QPushButton* show_folder_btn_ = nullptr;
    QPushButton* export_btn_ = nullptr;
    QLabel* status_ = nullptr;
    LogPanel* log_ = nullptr;
};

} // namespace quarnel::ui
