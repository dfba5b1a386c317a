#pragma once

#include "common/os.h"
#include "config/i18n.h"
#include "engine/job_handle.h"
#include "ui/dialogs.h"
#include "ui/page_parts.h"

#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

// The video page: pick a video, choose resolution, goal, encoder, container and audio
// bitrate, see the output path, export, and follow the job on the bar, the status line and
// the log.

namespace quarnel::ui {

class JobFooter;
class LogPanel;
class PageJob;
class PathLabel;
struct PageVoice;

namespace detail {

// A probed length worth showing: finite, above zero and below a week. Anything else (a
// broken container can claim years) shows only that a file is chosen.
bool plausible_duration(double seconds);

} // namespace detail

class Mp4Tab : public QWidget {
    Q_OBJECT

public:
    Mp4Tab(QWidget* master, config::I18n& i18n, Dialogs& dialogs, Os os = current_os());
    ~Mp4Tab() override;

    // Re-labels everything in the current language of the shared catalogue.
    void apply_language();
    bool busy() const;
    // Stops the running job, if any; quiet: no result box for it (the window is closing).
    void stop_job(bool quiet);

Q_SIGNALS:
    // A job of this page has ended and the page is ready again.
    void job_finished();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void build_file_card(QWidget* body);
    void build_options_card(QWidget* body);
    void build_output_card(QWidget* body);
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
    void on_job_end(const engine::JobOutcome& outcome, bool quiet);
    void show_output();
    PageVoice voice();

    config::I18n& i18n_;
    Dialogs& dialogs_;
    Os os_;

    QString res_id_ = QStringLiteral("720");
    QString goal_id_ = QStringLiteral("optimal");
    QString encoder_id_;
    QString format_id_ = QStringLiteral("same");
    int audio_id_ = 128;

    std::optional<QString> file_path_;
    PageJob* job_ = nullptr;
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
    JobFooter* footer_ = nullptr;
    QPushButton* export_btn_ = nullptr;
    QLabel* status_ = nullptr;
    LogPanel* log_ = nullptr;
};

} // namespace quarnel::ui
