#pragma once

#include "config/i18n.h"
#include "ui/dialogs.h"
#include "ui/icon_pictures.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QProcess;

// The one window: header with icon, title, subtitle and the language and appearance
// selectors; the tab view with the video page and the GIF page; the footer with the support
// link and the notice.

namespace quarnel::ui {

class GifTab;
class Mp4Tab;
class SegmentedTabs;

inline constexpr char APP_VERSION[] = QUARNEL_APP_VERSION;
inline constexpr char APP_DISPLAY_NAME[] = "Quarnel: Video & GIF Resizer";
inline constexpr char APP_BUNDLE_NAME[] = "Quarnel";
inline constexpr char HEADER_TITLE[] = "Quarnel";

// The maker's support page, or an empty address when the build names no host.
QString support_url();

// The window's minimum and initial size, made to fit a screen's available area.
struct WindowSizes {
    QSize minimum;
    QSize initial;
};

namespace detail {

inline constexpr QSize MIN_SIZE{560, 780};
inline constexpr QSize INITIAL_SIZE{600, 820};
// Room kept for the window frame and title bar, which are not part of the window's size.
inline constexpr QSize FRAME_ALLOWANCE{16, 48};

// Both sizes clamped to the available area less the frame allowance.
WindowSizes window_sizes(const QSize& available);

} // namespace detail

class MainApp : public QWidget {
    Q_OBJECT

public:
    explicit MainApp(std::shared_ptr<Dialogs> dialogs = std::make_shared<QtDialogs>(),
                     QWidget* parent = nullptr);
    ~MainApp() override;

    config::I18n& i18n() { return i18n_; }
    Mp4Tab* mp4_tab() const { return mp4_tab_; }
    GifTab* gif_tab() const { return gif_tab_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build_header();
    void build_tabs();
    void build_footer();
    void apply_window_size();
    bool pages_busy() const;
    // Closes the window once the jobs stopped for closing have ended.
    void close_when_idle();

    void apply_language();
    void on_language_change(const QString& choice);
    void on_appearance_change(const QString& choice);
    void on_tab_changed();
    void sync_tab_segment_styles();
    void on_support_link();
    void show_about(const QString& ffmpeg_path, const QString& ffmpeg_version);
    // Tells the user, once per run, that a choice could not be stored.
    void notify_settings_not_saved();

    void start_icon_preparation();
    void load_header_icon();
    void apply_icon();

    std::shared_ptr<Dialogs> dialogs_;
    config::I18n i18n_;
    QString appearance_id_;
    QString tab_mp4_name_;
    QString tab_gif_name_;
    Mp4Tab* mp4_tab_ = nullptr;
    GifTab* gif_tab_ = nullptr;
    std::optional<QPixmap> header_icon_img_;
    std::optional<QIcon> icon_ref_;
    std::optional<QString> icon_path_;
    IconPicturesJob icon_pictures_;
    bool settings_notice_shown_ = false;
    bool closing_ = false;
    QProcess* about_probe_ = nullptr;

    QLabel* header_icon_label_ = nullptr;
    QLabel* title_label_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QLabel* lbl_lang_ = nullptr;
    QComboBox* lang_box_ = nullptr;
    QLabel* lbl_appearance_ = nullptr;
    QComboBox* appearance_box_ = nullptr;
    SegmentedTabs* tabs_ = nullptr;
    QPushButton* support_link_ = nullptr;
    QLabel* copyright_ = nullptr;
};

} // namespace quarnel::ui
