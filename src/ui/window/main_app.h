#pragma once

#include "config/i18n.h"
#include "queue/end_notice.h"
#include "ui/desktop/dialogs.h"
#include "ui/window/app_names.h"
#include "ui/window/window_icons.h"

#include <QList>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

// The one window: the header with the icon, the title and the language and appearance
// selectors; the tab view with the pages; the footer with the support link and the notice.
// It holds its pages in a list and re-labels them all on a language switch.

namespace quarnel::queue {
class EncoderChecks;
}

namespace quarnel::ui {

class AboutBox;
class ExportPage;
class WindowNotices;
class SegmentedTabs;
class WindowHeader;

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
    // The pages in the order of the tab selector.
    const QList<ExportPage*>& pages() const { return pages_; }
    // The page of that class, or nullptr.
    template <typename Page> Page* page() const {
        for (ExportPage* each : pages_) {
            if (auto* found = qobject_cast<Page*>(each)) {
                return found;
            }
        }
        return nullptr;
    }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Return and Enter press the focused button, as Space does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void apply_window_size();
    void build_tabs();
    // Tries the hardware encoders the video page offers, in the background.
    void check_encoders();
    void build_footer();
    // Tab runs through the header, then the page on screen from top to bottom, then the footer.
    void set_tab_order();
    bool pages_busy() const;
    // Closes the window once the jobs stopped for closing have ended.
    void close_when_idle();
    // A page's run has ended: word from the desktop, should the user be looking elsewhere.
    void notice_run_end(const queue::EndNotice& notice, const QString& lang);

    void apply_language();
    void on_language_change(const QString& code);
    void on_appearance_change(const QString& mode);
    void on_tab_changed();
    void sync_tab_segment_styles();
    void on_support_link();
    // Tells the user, once per run, that a choice could not be stored.
    void notify_settings_not_saved();

    void load_header_icon();
    void apply_icon();

    std::shared_ptr<Dialogs> dialogs_;
    config::I18n i18n_;
    QString appearance_id_;
    QList<ExportPage*> pages_;
    // The names under which the pages are registered in the tab view, in the pages' order.
    QStringList tab_names_;
    WindowIcons icons_;
    AboutBox* about_box_ = nullptr;
    WindowNotices* notices_ = nullptr;
    bool settings_notice_shown_ = false;
    bool closing_ = false;
    // Which hardware encoders work here, asked once the window is up.
    queue::EncoderChecks* encoder_checks_ = nullptr;

    WindowHeader* header_ = nullptr;
    SegmentedTabs* tabs_ = nullptr;
    QPushButton* support_link_ = nullptr;
    QLabel* copyright_ = nullptr;
};

} // namespace quarnel::ui
