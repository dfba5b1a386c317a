#pragma once

#include "config/i18n.h"
#include "engine/job_handle.h"
#include "ui/export_page.h"

#include <memory>
#include <optional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QVBoxLayout;

// The GIF page: pick a video, choose width, frame rate, colours and goal, optionally a start
// second and a length, see the output path, export, and follow the job.

namespace quarnel::ui {

class LogPanel;
class PathLabel;

inline constexpr int GIF_FPS_MIN = 5;
inline constexpr int GIF_FPS_MAX = 30;

namespace detail {

// Reads a seconds entry the same under every locale: white space trimmed, a comma read as the
// decimal point, then an optional sign, digits with an optional point and an optional
// exponent. Empty, unreadable or not finite gives `fallback`; a negative number gives 0.
double parse_float(const QString& text, double fallback);

} // namespace detail

class GifTab : public ExportPage {
    Q_OBJECT

public:
    GifTab(QWidget* master, config::I18n& i18n, Dialogs& dialogs);
    ~GifTab() override;

    void apply_language() override;

protected:
    void on_job_end(const engine::JobOutcome& outcome, bool quiet) override;
    void choose_file(const QString& path) override { set_file(path); }

private:
    void build_cards(QVBoxLayout* column);
    void build_options(QGridLayout* grid);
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
    void show_output();

    QString width_id_ = QStringLiteral("w480");
    int fps_value_ = 15;
    int colors_id_ = 256;
    QString goal_id_ = QStringLiteral("optimal");

    std::optional<QString> file_path_;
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
    QPushButton* exp_ = nullptr;
    QLabel* st_ = nullptr;
    LogPanel* log_ = nullptr;
};

} // namespace quarnel::ui
