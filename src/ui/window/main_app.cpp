/*
 * Builds the main window from a header, a tab view of export pages and a footer, and connects them
 * to the settings, dialogs and notices. The constructor creates the parts first and gives them
 * their texts last, through apply_language, which runs again on each language change. pages_,
 * tab_names_ and the tab view's segments share one index, which the restyling and renaming rely
 * on. Closing while jobs run takes two passes: closeEvent asks and stops the jobs, then
 * close_when_idle closes the window once no page is busy.
 */
#include "ui/window/main_app.h"

#include "config/qt_translations.h"
#include "config/settings.h"
#include "queue/encoder_checks.h"
#include "ui/desktop/window_notices.h"
#include "ui/flow/export_page.h"
#include "ui/look/theme.h"
#include "ui/pages/gif_tab.h"
#include "ui/pages/mp4_tab.h"
#include "ui/widgets/segmented_tabs.h"
#include "ui/widgets/slot_guard.h"
#include "ui/widgets/styled_widgets.h"
#include "ui/window/about_box.h"
#include "ui/window/window_header.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace quarnel::ui {

namespace {

constexpr int RESTYLE_AFTER_BUILD_MS = 20;
constexpr int RESTYLE_AFTER_APPEARANCE_MS = 10;
// A stopped job reports within a few seconds; the window never waits longer than this.
constexpr int CLOSE_WAIT_LIMIT_MS = 10000;

using PageMaker = ExportPage* (*)(QWidget* parent, config::I18n& i18n, Dialogs& dialogs);

// Turns a page class into a plain function pointer of one type, so that PAGES can be a constant
// table. A page listed there needs a constructor with these three parameters.
template <typename Page>
ExportPage* make_page(QWidget* parent, config::I18n& i18n, Dialogs& dialogs) {
    return new Page(parent, i18n, dialogs);
}

// The window's pages, in the order of the tab selector.
constexpr PageMaker PAGES[] = {make_page<Mp4Tab>, make_page<GifTab>};

} // namespace

namespace detail {

// Fits both sizes into the screen area less the allowance for the window frame. boundedTo limits
// width and height separately: a size of 1000 x 800 in a room of 1200 x 700 becomes 1000 x 700. If
// no room is left, the sizes are returned unbounded.
WindowSizes window_sizes(const QSize& available) {
    const QSize room = available - FRAME_ALLOWANCE;
    if (!room.isValid() || room.isEmpty()) {
        return {MIN_SIZE, INITIAL_SIZE};
    }
    return {MIN_SIZE.boundedTo(room), INITIAL_SIZE.boundedTo(room)};
}

} // namespace detail

MainApp::MainApp(std::shared_ptr<Dialogs> dialogs, QWidget* parent)
    : QWidget(parent), dialogs_(std::move(dialogs)), i18n_(config::get_language()),
      appearance_id_(config::get_appearance()) {
    setObjectName(QStringLiteral("MainApp"));
    setProperty("role", QStringLiteral("window"));
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setWindowTitle(QLatin1String(APP_DISPLAY_NAME) + QStringLiteral("  v") +
                   QLatin1String(APP_VERSION));
    apply_window_size();
    icons_.start(devicePixelRatioF());
    about_box_ = new AboutBox(this, i18n_, *dialogs_);
    notices_ = new WindowNotices(this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setColumnStretch(0, 1);
    header_ = new WindowHeader(this);
    grid->addWidget(header_, 0, 0);
    // Only the user's picks run the handlers; refilling from code does not.
    connect(header_, &WindowHeader::language_picked, this, [this](const QString& code) {
        guard_slot("language change", [&] { on_language_change(code); });
    });
    connect(header_, &WindowHeader::appearance_picked, this, [this](const QString& mode) {
        guard_slot("appearance change", [&] { on_appearance_change(mode); });
    });
    // The order matters from here on: check_encoders walks the pages made by build_tabs, while
    // set_tab_order and apply_language also use the footer's widgets.
    build_tabs();
    check_encoders();
    QTimer::singleShot(RESTYLE_AFTER_BUILD_MS, this, [this] { sync_tab_segment_styles(); });
    build_footer();
    set_tab_order();
    apply_language();
    // The icon was prepared on a worker thread while the widgets above were built.
    load_header_icon();
    apply_icon();
}

MainApp::~MainApp() = default;

void MainApp::apply_window_size() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Where no screen is known, twice the initial size is taken as the available area.
    const WindowSizes sizes = detail::window_sizes(
        screen != nullptr ? screen->availableGeometry().size() : detail::INITIAL_SIZE * 2);
    setMinimumSize(sizes.minimum);
    resize(sizes.initial);
}

void MainApp::build_tabs() {
    tabs_ = new SegmentedTabs(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    for (const PageMaker make : PAGES) {
        // Has no parent yet; add_page hands it to the tab view's stack. The page itself is a child
        // of the holder.
        auto* holder = new QWidget;
        ExportPage* page = make(holder, i18n_, *dialogs_);
        auto* margins = new QVBoxLayout(holder);
        margins->setContentsMargins(8, 8, 8, 8);
        margins->addWidget(page, 1);
        const QString name = i18n_.t(page->name_key());
        tabs_->add_page(name, holder);
        // Must be the same text the tab view was given, since apply_language later finds the page
        // there by this name.
        tab_names_.append(name);
        pages_.append(page);
        connect(page, &ExportPage::job_finished, this, &MainApp::close_when_idle);
        connect(page, &ExportPage::run_ended_notice, this,
                [this](const queue::EndNotice& notice, const QString& lang) {
                    guard_slot("run notice", [&] { notice_run_end(notice, lang); });
                });
    }
    connect(tabs_, &SegmentedTabs::tab_changed, this,
            [this] { guard_slot("tab change", [&] { on_tab_changed(); }); });

    auto* holder = new QWidget(this);
    auto* margins = new QVBoxLayout(holder);
    margins->setContentsMargins(18, 0, 18, 8);
    margins->addWidget(tabs_);
    // Relies on the constructor having installed a grid layout on the window. The header has row
    // 0, the tabs row 1 with all the spare height, and the footer row 2.
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->addWidget(holder, 1, 0);
    grid->setRowStretch(1, 1);
}

void MainApp::check_encoders() {
    encoder_checks_ = new queue::EncoderChecks(this);
    for (ExportPage* page : std::as_const(pages_)) {
        // Other kinds of page give null here and are passed over.
        if (auto* video = qobject_cast<Mp4Tab*>(page)) {
            video->use_encoder_checks(encoder_checks_);
        }
    }
    // Once the event loop runs: the window is shown first, whatever the checks take.
    QTimer::singleShot(0, encoder_checks_, [checks = encoder_checks_, this] {
        QList<engine::Encoder> offered;
        // Ids that match no engine encoder are left out, so only those the interface offers and
        // the engine knows are checked.
        for (const auto& [id, label] : i18n_.encoders()) {
            if (const std::optional<engine::Encoder> encoder =
                    engine::choice_for<engine::Encoder>(id)) {
                offered << *encoder;
            }
        }
        checks->start(offered);
    });
}

void MainApp::build_footer() {
    auto* footer = new QWidget(this);
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(18, 0, 18, 14);
    column->setSpacing(0);

    auto* separator = new QFrame(footer);
    separator->setProperty("role", QStringLiteral("separator"));
    separator->setFixedHeight(1);
    column->addWidget(separator);
    column->addSpacing(10);

    support_link_ = new QPushButton(footer);
    support_link_->setObjectName(QStringLiteral("support_link"));
    support_link_->setProperty("role", QStringLiteral("link"));
    support_link_->setFlat(true);
    support_link_->setFixedHeight(22);
    theme::apply_font(support_link_, theme::font(11));
    support_link_->setCursor(Qt::PointingHandCursor);
    column->addWidget(support_link_);
    connect(support_link_, &QPushButton::clicked, this,
            [this] { guard_slot("support link", [&] { on_support_link(); }); });

    copyright_ = make_label(footer, "muted", theme::font(11));
    copyright_->setObjectName(QStringLiteral("copyright"));
    copyright_->setAlignment(Qt::AlignCenter);
    copyright_->setContentsMargins(0, 2, 0, 0);
    column->addWidget(copyright_);

    static_cast<QGridLayout*>(layout())->addWidget(footer, 2, 0);
}

// Sets the Tab key's path from the header through the tab selector and the pages to the support
// link. It needs all of them built.
void MainApp::set_tab_order() {
    QList<QWidget*> chain = header_->focus_chain();
    for (QPushButton* segment : tabs_->segment_buttons()) {
        chain.append(segment);
    }
    // Pages that are not on screen cannot take the focus, so Tab skips them.
    for (const ExportPage* page : pages_) {
        chain += page->focus_chain();
    }
    chain.append(support_link_);
    // Links neighbours in pairs: a, b, c becomes (a, b) and then (b, c).
    for (qsizetype i = 1; i < chain.size(); ++i) {
        setTabOrder(chain[i - 1], chain[i]);
    }
}

// Lets Return and Enter press the focused button, as Space does. animateClick shows the button
// pressed and emits its click a moment later, so the action does not run inside this handler.
void MainApp::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    auto* button = qobject_cast<QAbstractButton*>(focusWidget());
    // A focused button that does not take Return itself passes it up to here.
    if (enter && button != nullptr && button->isVisible() && button->isEnabled()) {
        button->animateClick();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Refreshes the texts in the current language, on start and after each change. Safe to repeat, as
// tabs whose name is unchanged are not renamed.
void MainApp::apply_language() {
    const config::I18n& tr = i18n_;
    header_->apply_language(tr, appearance_id_);
    for (ExportPage* page : pages_) {
        page->apply_language();
    }
    // The selected page stays selected under its new name.
    const qsizetype selected = std::max<qsizetype>(0, tab_names_.indexOf(tabs_->selected_name()));
    for (qsizetype i = 0; i < pages_.size(); ++i) {
        const QString name = tr.t(pages_[i]->name_key());
        if (tab_names_[i] != name) {
            // rename looks the page up by its old name, so tab_names_ may only be updated
            // afterwards.
            tabs_->rename(tab_names_[i], name);
            tab_names_[i] = name;
        }
    }
    tabs_->select(tab_names_.value(selected));

    copyright_->setText(tr.t(QStringLiteral("copyright")));
    support_link_->setText(literal_button_text(tr.t(QStringLiteral("support_link"))));
    sync_tab_segment_styles();
}

void MainApp::on_language_change(const QString& code) {
    bool stored = true;
    try {
        i18n_.change_language(code);
    } catch (const config::SettingsError&) {
        // The switch is made before the store fails: it applies for this run.
        stored = false;
    }
    // Qt's own texts (the file dialog, the standard buttons) follow the interface.
    config::use_qt_translation(i18n_.lang());
    // Comes before the notice below, so that a failure to save is reported in the language just
    // picked.
    apply_language();
    if (!stored) {
        notify_settings_not_saved();
    }
}

// The new mode applies to this run even if it cannot be stored; the user is told about that last.
void MainApp::on_appearance_change(const QString& mode) {
    appearance_id_ = mode;
    bool stored = true;
    try {
        config::set_appearance(mode);
    } catch (const config::SettingsError&) {
        stored = false;
    }
    theme::set_appearance_mode(mode);
    QTimer::singleShot(RESTYLE_AFTER_APPEARANCE_MS, this,
                       [this] { guard_slot("restyle", [&] { sync_tab_segment_styles(); }); });
    if (!stored) {
        notify_settings_not_saved();
    }
}

void MainApp::on_tab_changed() {
    sync_tab_segment_styles();
}

// Marks the segment of the page on screen and gives it the matching font. Names are compared by
// index, so tab_names_ must already agree with the tab view, which is why apply_language calls
// this only after renaming.
void MainApp::sync_tab_segment_styles() {
    const QString selected = tabs_->selected_name();
    const QList<QPushButton*> segments = tabs_->segment_buttons();
    for (qsizetype i = 0; i < segments.size(); ++i) {
        QPushButton* segment = segments[i];
        const bool is_selected = tab_names_.value(i) == selected;
        segment->setProperty("selected", is_selected);
        // The style sheet reads the property when the widget is polished again; the font comes
        // after, since polishing puts back the font the widget had before.
        segment->style()->unpolish(segment);
        segment->style()->polish(segment);
        theme::apply_font(segment, theme::tab_font(is_selected));
        segment->update();
    }
}

void MainApp::notify_settings_not_saved() {
    if (settings_notice_shown_) {
        return;
    }
    // Set before the dialog opens, so that another failed save does not bring up a second one.
    settings_notice_shown_ = true;
    dialogs_->message(this, i18n_.t(QStringLiteral("dlg_error")),
                      i18n_.t(QStringLiteral("settings_not_saved")), MessageIcon::Info);
}

void MainApp::on_support_link() {
    const QString url = support_url();
    if (url.isEmpty()) {
        about_box_->show();
    } else {
        dialogs_->open_url(QUrl(url));
    }
}

bool MainApp::pages_busy() const {
    return std::any_of(pages_.begin(), pages_.end(), [](const ExportPage* p) { return p->busy(); });
}

// Lets the window go at once when no page is busy. Otherwise this close is refused, and the window
// stays open unless the user agrees to stop the jobs. The close() made later by close_when_idle
// comes through here again and is then accepted.
void MainApp::closeEvent(QCloseEvent* event) {
    if (!pages_busy()) {
        event->accept();
        return;
    }
    event->ignore();
    if (closing_) {
        return; // already stopping the jobs; the window closes when they have ended
    }
    // Stays false if the dialog throws, since guard_slot swallows the exception; the jobs then go
    // on and the window stays.
    bool stop = false;
    guard_slot("close", [&] {
        stop = dialogs_->confirm(
            this, i18n_.t(QStringLiteral("close_title")), i18n_.t(QStringLiteral("close_busy")),
            i18n_.t(QStringLiteral("close_stop")), i18n_.t(QStringLiteral("close_keep")));
    });
    if (!stop) {
        return;
    }
    // Set before the jobs are stopped, so that close_when_idle already acts on a job that reports
    // its end during the loop.
    closing_ = true;
    for (ExportPage* page : pages_) {
        page->stop_job(true);
    }
    // A stopped job reports within a few seconds; should one not, the window goes anyway.
    QTimer::singleShot(CLOSE_WAIT_LIMIT_MS, this, [this] {
        // closeEvent would still refuse while a page is busy, so the window is hidden and the
        // application told to quit instead of calling close().
        hide();
        QApplication::quit();
    });
}

// Runs whenever a page reports a finished job, but does nothing unless the user has agreed to
// close. With two jobs being stopped, the first report finds the other page still busy and the
// second closes the window.
void MainApp::close_when_idle() {
    if (closing_ && !pages_busy()) {
        close();
    }
}

// The button's text is looked up in the language passed with the notice, which need not be the one
// the window shows now.
void MainApp::notice_run_end(const queue::EndNotice& notice, const QString& lang) {
    const config::I18n run_texts(lang);
    notices_->tell(notice.summary, notice.body, run_texts.t(QStringLiteral("notice_show_window")));
}

void MainApp::load_header_icon() {
    icons_.load_header_icon(header_->icon_label(), devicePixelRatioF());
}

void MainApp::apply_icon() {
    icons_.apply_icon(this);
}

} // namespace quarnel::ui
