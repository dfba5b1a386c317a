#pragma once

#include "config/i18n.h"
#include "engine/job_handle.h"
#include "ui/dialogs.h"
#include "ui/page_parts.h"

#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

// The GIF page: pick a video, choose width, frame rate, colours and goal, optionally a start
// second and a length, see the output path, export, and follow the job.

namespace quarnel::ui {

class JobFooter;
class LogPanel;
class PageJob;
class PathLabel;
struct PageVoice;

inline constexpr int GIF_FPS_MIN = 5;
inline constexpr int GIF_FPS_MAX = 30;

namespace detail {

// Reads a seconds entry the same under every locale: white space trimmed, a comma read as the
// decimal point, then an optional sign, digits with an optional point and an optional
// exponent. Empty, unreadable or not finite gives `fallback`; a negative number gives 0.
double parse_float(const QString& text, double fallback);

} // namespace detail

class GifTab : public QWidget {
    Q_OBJECT

public:
    GifTab(QWidget* master, config::I18n& i18n, Dialogs& dialogs);
    ~GifTab() override;

    void apply_language();
    bool busy() const;
    // Stops the running job, if any; quiet: no result box for it (the window is closing).
    void stop_job(bool quiet);

Q_SIGNALS:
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
    void on_width_change(const QString& label);
    void on_colors_change(const QString& label);
    void on_ggoal_change(const QString& label);
    void on_fps_slider(int value);
    void update_fps_note();
    void refresh_gif_output_preview();
    int fps_int() const;
    int colors_int() const { return colors_id_; }
    void on_export();
    void set_busy(bool busy);
    void on_job_end(const engine::JobOutcome& outcome, bool quiet);
    void show_output();
    PageVoice voice();

    config::I18n& i18n_;
    Dialogs& dialogs_;

    QString width_id_ = QStringLiteral("w480");
    int fps_value_ = 15;
    int colors_id_ = 256;
    QString goal_id_ = QStringLiteral("optimal");

    std::optional<QString> file_path_;
    PageJob* job_ = nullptr;
    JobFiles job_files_;

    QLabel* lbl_in_ = nullptr;
    PathLabel* fl_ = nullptr;
    QPushButton* browse_ = nullptr;
    QList<QLabel*> row_labels_;
    QComboBox* gw_ = nullptr;
    QSlider* fps_slider_ = nullptr;
    QLabel* lbl_fps_val_ = nullptr;
    QComboBox* gcol_ = nullptr;
    QComboBox* ggoal_ = nullptr;
    QLineEdit* gss_ = nullptr;
    QLineEdit* gdu_ = nullptr;
    QList<QWidget*> ow_;
    QLabel* lbl_out_ = nullptr;
    PathLabel* ol_ = nullptr;
    QPushButton* show_folder_btn_ = nullptr;
    QLabel* tip_ = nullptr;
    JobFooter* footer_ = nullptr;
    QPushButton* exp_ = nullptr;
    QLabel* st_ = nullptr;
    LogPanel* log_ = nullptr;
};

} // namespace quarnel::ui
