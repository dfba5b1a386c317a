/*
 * Builds the main window from a header with the language and appearance pickers, two tab pages and
 * a footer, and ties them to settings, theme and dialogs. The constructor starts the icon work
 * first, builds the three parts, fills in their texts through apply_language and collects the icon
 * pictures last. A pick in the header is applied even when storing it fails, and the user is told
 * so once. Closing while a page is busy is put off: closeEvent asks, stops the jobs, and the
 * pages' job_finished signals lead to close_when_idle, which closes the window. The support link
 * opens a page or, without an address, an About box that first asks ffmpeg for its version.
 */
#include "ui/main_app.h"

#include "config/settings.h"
#include "engine/tool_location.h"
#include "ui/gif_tab.h"
#include "ui/icon_pictures.h"
#include "ui/mp4_tab.h"
#include "ui/page_parts.h"
#include "ui/resource_location.h"
#include "ui/segmented_tabs.h"
#include "ui/slot_guard.h"
#include "ui/theme.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace quarnel::ui {

namespace {

// In device-independent pixels; the picture is prepared at this size times the screen's pixel
// ratio.
constexpr int HEADER_ICON_SIZE = 40;
constexpr int SELECTOR_WIDTH = 118;
constexpr int RESTYLE_AFTER_BUILD_MS = 20;
constexpr int RESTYLE_AFTER_APPEARANCE_MS = 10;
// When this runs out, the About box opens with whatever ffmpeg has printed so far.
constexpr int ABOUT_PROBE_TIMEOUT_MS = 3000;
// A stopped job reports within a few seconds; the window never waits longer than this.
constexpr int CLOSE_WAIT_LIMIT_MS = 10000;

// "ffmpeg version 5.1.6-0+deb12u1 Copyright (c) ..." -> "ffmpeg version 5.1.6-0+deb12u1"
QString ffmpeg_version_line(const QByteArray& output) {
    // Trimming also removes the carriage return of a Windows line ending. Empty output gives an
    // empty line, which show_about leaves out.
    QString first = QString::fromUtf8(output).section(QLatin1Char('\n'), 0, 0).trimmed();
    const qsizetype copyright = first.indexOf(QLatin1String(" Copyright"));
    // indexOf returns -1 when the text is absent, and the line is then kept whole.
    if (copyright > 0) {
        first.truncate(copyright);
    }
    return first;
}

} // namespace

QString support_url() {
    const QString host = QStringLiteral(QUARNEL_SUPPORT_HOST);
    // An empty result is the signal for on_support_link to show the About box instead of opening a
    // page.
    if (host.isEmpty()) {
        return QString();
    }
    return QStringLiteral("https://%1/developer#quarnel").arg(host);
}

namespace detail {

WindowSizes window_sizes(const QSize& available) {
    const QSize room = available - FRAME_ALLOWANCE;
    // A screen no larger than the frame allowance leaves no usable room; capping to it would give
    // an empty window, so the plain sizes are used.
    if (!room.isValid() || room.isEmpty()) {
        return {MIN_SIZE, INITIAL_SIZE};
    }
    // Width and height are capped separately: with room for 900 x 600, a wanted 1000 x 500 becomes
    // 900 x 500. The minimum is capped as well, since otherwise it would force the window past the
    // screen's edge.
    return {MIN_SIZE.boundedTo(room), INITIAL_SIZE.boundedTo(room)};
}

} // namespace detail

// dialogs must not be null: build_tabs dereferences it for both pages.
MainApp::MainApp(std::shared_ptr<Dialogs> dialogs, QWidget* parent)
    : QWidget(parent), dialogs_(std::move(dialogs)), i18n_(config::get_language()),
      appearance_id_(config::get_appearance()) {
    setObjectName(QStringLiteral("MainApp"));
    setProperty("role", QStringLiteral("window"));
    // A subclass of QWidget does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setWindowTitle(QLatin1String(APP_DISPLAY_NAME) + QStringLiteral("  v") +
                   QLatin1String(APP_VERSION));
    // Comes before any child exists; the layout added below then works within these sizes.
    apply_window_size();
    start_icon_preparation();

    // The build functions fetch this grid through layout() and cast it, so it must be in place
    // before the first of them runs.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setColumnStretch(0, 1);
    build_header();
    build_tabs();
    // A second pass over the segments once the event loop is running, in addition to the one
    // apply_language makes below. The timer is bound to the window and lapses with it.
    QTimer::singleShot(RESTYLE_AFTER_BUILD_MS, this, [this] { sync_tab_segment_styles(); });
    build_footer();
    // Needs header, tabs and footer complete, because it writes to widgets of all three.
    apply_language();
    // The icon was prepared on a worker thread while the widgets above were built.
    load_header_icon();
    apply_icon();
}

MainApp::~MainApp() = default;

void MainApp::apply_window_size() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The available geometry leaves out task bars and docks. Without a screen, twice the initial
    // size stands in for it, so the initial size is not cut as long as the frame allowance is no
    // larger than that size.
    const WindowSizes sizes = detail::window_sizes(
        screen != nullptr ? screen->availableGeometry().size() : detail::INITIAL_SIZE * 2);
    setMinimumSize(sizes.minimum);
    resize(sizes.initial);
}

void MainApp::build_header() {
    auto* header = new QWidget(this);
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(22, 18, 22, 8);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 0);

    auto* title_row = new QHBoxLayout;
    title_row->setSpacing(10);
    header_icon_label_ = new QLabel(header);
    header_icon_label_->setObjectName(QStringLiteral("header_icon_label"));
    header_icon_label_->setFixedSize(HEADER_ICON_SIZE, HEADER_ICON_SIZE);
    // Layouts skip hidden widgets, so until load_header_icon has a picture, or if there is none,
    // the title starts at the left edge without a gap.
    header_icon_label_->hide();
    title_label_ = make_label(header, "primary", theme::font(26, QStringLiteral("bold"), true));
    title_label_->setObjectName(QStringLiteral("title_label"));
    title_label_->setText(QLatin1String(HEADER_TITLE));
    title_row->addWidget(header_icon_label_);
    title_row->addWidget(title_label_);
    title_row->addStretch(1);
    grid->addLayout(title_row, 0, 0, Qt::AlignTop | Qt::AlignLeft);

    subtitle_ = make_label(header, "secondary", theme::font(13));
    subtitle_->setObjectName(QStringLiteral("subtitle"));
    subtitle_->setWordWrap(true);
    subtitle_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Together with the word wrap, this makes a long translation grow downwards instead of pushing
    // against the pickers.
    subtitle_->setMaximumWidth(360);
    subtitle_->setContentsMargins(0, 6, 0, 0);
    subtitle_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    grid->addWidget(subtitle_, 1, 0);

    auto* settings = new QWidget(header);
    auto* column = new QGridLayout(settings);
    column->setContentsMargins(16, 0, 0, 0);
    column->setHorizontalSpacing(6);
    column->setVerticalSpacing(8);
    lbl_lang_ = make_label(settings, "secondary", theme::font(12));
    lbl_lang_->setObjectName(QStringLiteral("lbl_lang"));
    lang_box_ = new QComboBox(settings);
    lang_box_->setObjectName(QStringLiteral("lang_box"));
    // A fixed width keeps the header steady when the entries change length with the language.
    lang_box_->setFixedWidth(SELECTOR_WIDTH);
    lbl_appearance_ = make_label(settings, "secondary", theme::font(12));
    lbl_appearance_->setObjectName(QStringLiteral("lbl_appearance"));
    appearance_box_ = new QComboBox(settings);
    appearance_box_->setObjectName(QStringLiteral("appearance_box"));
    appearance_box_->setFixedWidth(SELECTOR_WIDTH);
    column->addWidget(lbl_lang_, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(lang_box_, 0, 1);
    column->addWidget(lbl_appearance_, 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(appearance_box_, 1, 1);
    // Spans two rows, so the pickers stand beside both the title and the subtitle and do not
    // stretch either row's height alone.
    grid->addWidget(settings, 0, 1, 2, 1, Qt::AlignTop | Qt::AlignRight);

    // Only the user's picks run the handlers; refilling from code does not.
    connect(lang_box_, &QComboBox::textActivated, this, [this](const QString& choice) {
        guard_slot("language change", [&] { on_language_change(choice); });
    });
    connect(appearance_box_, &QComboBox::textActivated, this, [this](const QString& choice) {
        guard_slot("appearance change", [&] { on_appearance_change(choice); });
    });

    static_cast<QGridLayout*>(layout())->addWidget(header, 0, 0);
}

void MainApp::build_tabs() {
    tabs_ = new SegmentedTabs(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    // The tabs are addressed by their visible names, so the names in use are kept; apply_language
    // needs the old ones to rename the pages.
    tab_mp4_name_ = i18n_.t(QStringLiteral("tab_mp4"));
    tab_gif_name_ = i18n_.t(QStringLiteral("tab_gif"));
    // The order of these two calls is relied on by sync_tab_segment_styles, which pairs buttons
    // with names by position.
    QWidget* mp4_page = tabs_->add_page(tab_mp4_name_);
    QWidget* gif_page = tabs_->add_page(tab_gif_name_);

    mp4_tab_ = new Mp4Tab(mp4_page, i18n_, *dialogs_);
    gif_tab_ = new GifTab(gif_page, i18n_, *dialogs_);
    for (const auto& [page, content] :
         {std::pair<QWidget*, QWidget*>{mp4_page, mp4_tab_}, {gif_page, gif_tab_}}) {
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(8, 8, 8, 8);
        layout->addWidget(content, 1);
    }
    // Both pages report to the same slot, since a pending close has to wait for whichever job ends
    // last.
    connect(mp4_tab_, &Mp4Tab::job_finished, this, &MainApp::close_when_idle);
    connect(gif_tab_, &GifTab::job_finished, this, &MainApp::close_when_idle);
    connect(tabs_, &SegmentedTabs::tab_changed, this,
            [this] { guard_slot("tab change", [&] { on_tab_changed(); }); });

    auto* holder = new QWidget(this);
    auto* margins = new QVBoxLayout(holder);
    margins->setContentsMargins(18, 0, 18, 8);
    margins->addWidget(tabs_);
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->addWidget(holder, 1, 0);
    // The middle row takes the spare height; header and footer keep their own.
    grid->setRowStretch(1, 1);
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

void MainApp::apply_language() {
    const config::I18n& tr = i18n_;
    subtitle_->setText(tr.t(QStringLiteral("app_subtitle")));

    lbl_appearance_->setText(tr.t(QStringLiteral("appearance")));
    const config::TextOptions modes = tr.appearance_modes();
    // The choice is remembered as an id, which is the same in every language; only the label shown
    // for it is looked up afresh.
    refill(appearance_box_, modes, config::I18n::label_from_id(appearance_id_, modes));

    lbl_lang_->setText(tr.t(QStringLiteral("language")));
    const config::TextOptions langs = config::I18n::lang_labels();
    refill(lang_box_, langs, config::I18n::label_from_id(tr.lang(), langs));

    mp4_tab_->apply_language();
    gif_tab_->apply_language();

    const QString new_mp4 = tr.t(QStringLiteral("tab_mp4"));
    const QString new_gif = tr.t(QStringLiteral("tab_gif"));
    // Has to be read before the renames: afterwards neither the selected name nor tab_gif_name_
    // need be the old one. It records which page was open, independent of its text.
    const bool gif_selected = tabs_->selected_name() == tab_gif_name_;
    if (tab_mp4_name_ != new_mp4) {
        // The page is found by its old name, so the member is updated only after the rename.
        tabs_->rename(tab_mp4_name_, new_mp4);
        tab_mp4_name_ = new_mp4;
    }
    if (tab_gif_name_ != new_gif) {
        tabs_->rename(tab_gif_name_, new_gif);
        tab_gif_name_ = new_gif;
    }
    // Selects by the names now in force, so the user stays on the same page through a language
    // change.
    tabs_->select(gif_selected ? tab_gif_name_ : tab_mp4_name_);

    copyright_->setText(tr.t(QStringLiteral("copyright")));
    support_link_->setText(literal_button_text(tr.t(QStringLiteral("support_link"))));
    sync_tab_segment_styles();
}

void MainApp::on_language_change(const QString& choice) {
    // The picker delivers only the visible label, so the code is found by comparing labels. A
    // label that matches none changes nothing.
    for (const auto& [code, label] : config::I18n::lang_labels()) {
        if (label != choice) {
            continue;
        }
        bool stored = true;
        try {
            i18n_.change_language(code);
        } catch (const config::SettingsError&) {
            // The switch is made before the store fails: it applies for this run.
            stored = false;
        }
        // Runs whether or not the choice was stored, and before the notice, so that the notice
        // appears in the new language.
        apply_language();
        if (!stored) {
            notify_settings_not_saved();
        }
        return;
    }
}

void MainApp::on_appearance_change(const QString& choice) {
    for (const auto& [id, label] : i18n_.appearance_modes()) {
        if (label != choice) {
            continue;
        }
        // Set before storing is attempted: if that fails, the picker still shows the choice after
        // the next apply_language.
        appearance_id_ = id;
        bool stored = true;
        try {
            config::set_appearance(id);
        } catch (const config::SettingsError&) {
            stored = false;
        }
        theme::set_appearance_mode(id);
        // The switch installs a new application style sheet, which polishes widgets again and can
        // undo the segments' own fonts; this later pass restores them.
        QTimer::singleShot(RESTYLE_AFTER_APPEARANCE_MS, this,
                           [this] { guard_slot("restyle", [&] { sync_tab_segment_styles(); }); });
        if (!stored) {
            notify_settings_not_saved();
        }
        return;
    }
}

void MainApp::on_tab_changed() {
    sync_tab_segment_styles();
}

void MainApp::sync_tab_segment_styles() {
    const QString selected = tabs_->selected_name();
    const QList<QPushButton*> segments = tabs_->segment_buttons();
    const QStringList names{tab_mp4_name_, tab_gif_name_};
    for (qsizetype i = 0; i < segments.size(); ++i) {
        QPushButton* segment = segments[i];
        // value() yields an empty string past the end of the list, so an extra button would be
        // compared with that instead of reading out of range.
        const bool is_selected = names.value(i) == selected;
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
    // Set before the message opens, so a further failed save while it is showing does not bring up
    // another.
    settings_notice_shown_ = true;
    dialogs_->message(this, i18n_.t(QStringLiteral("dlg_error")),
                      i18n_.t(QStringLiteral("settings_not_saved")), MessageIcon::Info);
}

void MainApp::on_support_link() {
    const QString url = support_url();
    if (!url.isEmpty()) {
        dialogs_->open_url(QUrl(url));
        return;
    }
    if (about_probe_ != nullptr) {
        return; // the About box is on its way
    }
    QString ffmpeg;
    try {
        // The lookup throws when it has no program to offer. Any exception is treated alike: the
        // empty path makes show_about print the line for a missing ffmpeg.
        ffmpeg = engine::ffmpeg_exe();
    } catch (...) {
        show_about(QString(), QString());
        return;
    }
    // Asking ffmpeg for its version takes a moment; the window goes on meanwhile.
    about_probe_ = new QProcess(this);
    about_probe_->setProgram(ffmpeg);
    about_probe_->setArguments({QStringLiteral("-hide_banner"), QStringLiteral("-version")});
    // With both streams merged, the version line is found whichever of them it is written to.
    about_probe_->setProcessChannelMode(QProcess::MergedChannels);
    // Reached by three routes: the process ends, it reports an error, or the time limit passes.
    // The first to arrive takes the probe and clears the member; the others find null and return,
    // so the box opens once. The path is captured by value because this function has returned by
    // then.
    auto finish = [this, ffmpeg] {
        if (about_probe_ == nullptr) {
            return;
        }
        QProcess* probe = about_probe_;
        // Must come before kill and waitForFinished, which can emit the same signals again and
        // re-enter this function.
        about_probe_ = nullptr;
        // A process that never started has no output; the version is then empty and only the path
        // is shown.
        const QString version = ffmpeg_version_line(probe->readAll());
        probe->kill();
        // Gives a killed process up to a second to end, so that it is not destroyed while still
        // running.
        probe->waitForFinished(1000);
        // Deletion is deferred because this code may be running inside one of the probe's own
        // signals.
        probe->deleteLater();
        guard_slot("about box", [&] { show_about(ffmpeg, version); });
    };
    connect(about_probe_, &QProcess::finished, this, finish);
    connect(about_probe_, &QProcess::errorOccurred, this, finish);
    // The probe is the timer's context: once it is deleted the timer is void, and cannot cut short
    // a later probe.
    QTimer::singleShot(ABOUT_PROBE_TIMEOUT_MS, about_probe_, finish);
    // Started after the connections are made, since a failure to start can be reported from within
    // this call.
    about_probe_->start();
}

void MainApp::show_about(const QString& ffmpeg_path, const QString& ffmpeg_version) {
    const config::I18n& tr = i18n_;
    QStringList lines{QLatin1String(APP_DISPLAY_NAME),
                      tr.text(QStringLiteral("about_version"),
                              {{QStringLiteral("version"), QLatin1String(APP_VERSION)}}),
                      QString()};
    // An empty path means ffmpeg was not found, and no version is shown then.
    if (ffmpeg_path.isEmpty()) {
        lines << tr.t(QStringLiteral("about_ffmpeg_missing"));
    } else {
        lines << tr.text(QStringLiteral("about_ffmpeg"), {{QStringLiteral("path"), ffmpeg_path}});
        if (!ffmpeg_version.isEmpty()) {
            lines << ffmpeg_version;
        }
    }
    // qVersion gives the Qt version loaded at run time, which can differ from the one compiled
    // against.
    lines << QString()
          << tr.text(QStringLiteral("about_licenses"),
                     {{QStringLiteral("qt"), QString::fromLatin1(qVersion())}})
          << tr.t(QStringLiteral("copyright"));
    dialogs_->message(this, tr.t(QStringLiteral("about_title")), lines.join(QLatin1Char('\n')),
                      MessageIcon::Info);
}

bool MainApp::pages_busy() const {
    return mp4_tab_->busy() || gif_tab_->busy();
}

void MainApp::closeEvent(QCloseEvent* event) {
    if (!pages_busy()) {
        event->accept();
        return;
    }
    // Refused before the question is asked, so the window stays open while the user decides and
    // while the jobs wind down.
    event->ignore();
    if (closing_) {
        return; // already stopping the jobs; the window closes when they have ended
    }
    // Starts as false so that, if the question fails to give an answer, the window stays and the
    // jobs go on.
    bool stop = false;
    guard_slot("close", [&] {
        stop = dialogs_->confirm(
            this, i18n_.t(QStringLiteral("close_title")), i18n_.t(QStringLiteral("close_busy")),
            i18n_.t(QStringLiteral("close_stop")), i18n_.t(QStringLiteral("close_keep")));
    });
    if (!stop) {
        return;
    }
    // Set before the jobs are told to stop: a job_finished arriving during these calls must
    // already find it, or the window would not close.
    closing_ = true;
    mp4_tab_->stop_job(true);
    gif_tab_->stop_job(true);
    // A stopped job reports within a few seconds; should one not, the window goes anyway.
    QTimer::singleShot(CLOSE_WAIT_LIMIT_MS, this, [this] {
        hide();
        QApplication::quit();
    });
}

void MainApp::close_when_idle() {
    // If both pages were busy, the first to finish still finds the other one working and nothing
    // happens; the second closes the window. close() leads back to closeEvent, which accepts
    // because no page is busy. Jobs that end without a pending close change nothing.
    if (closing_ && !pages_busy()) {
        close();
    }
}

void MainApp::start_icon_preparation() {
    try {
        icon_path_ = app_icon_path();
        if (icon_path_) {
            // The picture is wanted in physical pixels: 40 at a pixel ratio of 1.5 makes 60.
            icon_pictures_.start(*icon_path_, qRound(HEADER_ICON_SIZE * devicePixelRatioF()));
        }
    } catch (...) {
        // No icon then: the window shows none.
    }
}

void MainApp::load_header_icon() {
    try {
        const IconPictures* pictures = icon_pictures_.take();
        if (pictures == nullptr || pictures->header.isNull()) {
            return;
        }
        QPixmap pixmap = QPixmap::fromImage(pictures->header);
        if (pixmap.isNull()) {
            return;
        }
        // Tells Qt that the pixels are physical ones, so a 60-pixel picture at ratio 1.5 is drawn
        // 40 wide and fills the label exactly.
        pixmap.setDevicePixelRatio(devicePixelRatioF());
        header_icon_img_ = pixmap;
        header_icon_label_->setPixmap(pixmap);
        header_icon_label_->show();
    } catch (...) {
        // Without a header icon the title stands alone.
    }
}

void MainApp::apply_icon() {
    try {
        if (!icon_path_) {
            return;
        }
        const QString& path = *icon_path_;
        QIcon icon;
        // PNG artwork goes through the prepared pictures; other formats are handed to QIcon
        // unchanged. The suffix is compared without regard to case.
        if (QFileInfo(path).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0) {
            if (const IconPictures* pictures = icon_pictures_.take()) {
                // Each prepared size is added to the one icon, and Qt picks the best match for the
                // place where it is shown.
                for (const QImage& size : pictures->window_sizes) {
                    icon.addPixmap(QPixmap::fromImage(size));
                }
            }
        } else {
            icon = QIcon(path);
        }
        // An icon made from a path can be non-null although its file cannot be read; asking for a
        // 32-pixel pixmap forces the load and shows whether there is a picture. A PNG without
        // prepared pictures also fails here and goes on to the attempt below.
        if (!icon.isNull() && !icon.pixmap(32).isNull()) {
            icon_ref_ = icon;
            setWindowIcon(icon);
            // Makes it the default for the application's other windows, such as dialogs.
            QApplication::setWindowIcon(icon);
            return;
        }
        // One more try, for this window only, with the file as it is.
        const QIcon plain(path);
        if (!plain.isNull()) {
            setWindowIcon(plain);
        }
    } catch (...) {
        // The window keeps the platform's default icon.
    }
}

} // namespace quarnel::ui
