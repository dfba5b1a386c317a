/*
 * Resolves the light and dark colour pairs into one palette and one style sheet for the whole
 * application, and builds the fonts the interface uses. The chosen mode and the last known
 * darkness of the desktop sit in a single process-wide state, from which current_scheme works out
 * the scheme on each call. init_appearance, set_appearance_mode and desktop_changed write that
 * state and then reapply palette and sheet, in that order. A watcher, installed by the first
 * init_appearance, feeds desktop changes into desktop_changed. Widgets take part by carrying the
 * properties that the sheet's selectors test.
 */
#include "ui/look/theme.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QHash>
#include <QStyleFactory>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace quarnel::ui::theme {

namespace {

// Process-wide appearance: the chosen mode and what the desktop looks like.
struct AppearanceState {
    // Apart from this default, values arrive through normalised_mode, so current_scheme may treat
    // whatever is neither "dark" nor "light" as "system".
    QString mode = QStringLiteral("system");
    // Kept up to date in the fixed modes too, so a switch back to "system" needs no fresh look at
    // the desktop.
    bool desktop_dark = false;
    bool initialised = false;
};

AppearanceState& state() {
    // Built on first use, so callers do not depend on the order in which static objects of
    // different files are constructed.
    static AppearanceState s;
    return s;
}

QString normalised_mode(const QString& mode) {
    // The comparison is exact, case included: "Dark" is not recognised and becomes "system".
    if (mode == QLatin1String("light") || mode == QLatin1String("dark")) {
        return mode;
    }
    return QStringLiteral("system");
}

// Puts the palette and the style sheet of the scheme in force on the whole application.
void apply_scheme() {
    // Without an application object there is nothing to recolour; a mode set that early is only
    // recorded.
    if (qApp == nullptr) {
        return;
    }
    const Scheme scheme = current_scheme();
    // The palette covers what the sheet has no rule for, such as combo boxes; the sheet covers the
    // parts marked by a role.
    QApplication::setPalette(detail::blue_palette(scheme));
    qApp->setStyleSheet(detail::style_sheet(scheme));
}

// Whether the desktop is dark. Qt 6.5 says so itself; before it, the application palette is
// ours, so the desktop's palette is read back by resetting it for a moment, once per change.
bool read_desktop_dark() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    const Qt::ColorScheme scheme = QGuiApplication::styleHints()->colorScheme();
    // Unknown is no answer, so it falls through to the palette test below instead of counting as
    // light.
    if (scheme != Qt::ColorScheme::Unknown) {
        return scheme == Qt::ColorScheme::Dark;
    }
#endif
    // This drops our palette from the application and nothing here restores it. Whoever calls this
    // must run apply_scheme afterwards: init_appearance does so at its end, the watcher through
    // desktop_changed.
    QApplication::setPalette(QPalette());
    return detail::palette_is_dark(QGuiApplication::palette());
}

// Watches for the desktop's theme changes. Every window receives the change, so the re-read
// is collapsed into one deferred call.
class DesktopWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Installed on the application object, the filter sees the events of all its objects,
        // hence the narrowing to windows. With three windows open, the first ThemeChange sets
        // pending_ and the other two find it set, so the desktop is read once.
        if (event->type() == QEvent::ThemeChange && qobject_cast<QWindow*>(watched) != nullptr &&
            !pending_) {
            pending_ = true;
            // A zero delay runs the read from the event loop, after the current event has been
            // dealt with. The watcher is the timer's context, so the call is dropped if the
            // watcher is gone by then.
            QTimer::singleShot(0, this, [this] {
                // Cleared before the read, so that a change arriving from here on schedules a read
                // of its own.
                pending_ = false;
                desktop_changed(read_desktop_dark());
            });
        }
        // The event is only observed; the base class returns false and it goes on to its receiver.
        return QObject::eventFilter(watched, event);
    }

private:
    bool pending_ = false;
};

void watch_desktop() {
    static DesktopWatcher* watcher = nullptr;
    // A second watcher would double every reaction to a desktop change, so later calls do nothing.
    if (watcher != nullptr) {
        return;
    }
    // The application owns the watcher and deletes it on its way out.
    watcher = new DesktopWatcher(qApp);
    qApp->installEventFilter(watcher);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // One change may arrive both here and as a ThemeChange event. Both routes end in
    // desktop_changed, which stores a value and reapplies the scheme, so running it twice gives
    // the same result. Unknown is passed over and the last known value stays.
    QObject::connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, watcher,
                     [](Qt::ColorScheme scheme) {
                         if (scheme != Qt::ColorScheme::Unknown) {
                             desktop_changed(scheme == Qt::ColorScheme::Dark);
                         }
                     });
#endif
}

QString hex(const ColorPair& pair, Scheme scheme) {
    // The text form, such as "#0F0F10" for BODY_BG in the dark scheme, suits both QColor and the
    // style sheet.
    return QString::fromLatin1(scheme == Scheme::Dark ? pair.dark : pair.light);
}

// Asking the font database costs a font match each time; the answer never changes while the
// program runs, and fonts are made for every label.
bool family_installed(const QString& family) {
    static QHash<QString, bool> known;
    const auto found = known.constFind(family);
    if (found != known.constEnd()) {
        return found.value();
    }
    // A missing family is remembered as well, so it too is looked up only once.
    return known.insert(family, QFontDatabase::hasFamily(family)).value();
}

// The named family first; where it is missing, families that carry Hangul.
QFont font_of(const QString& family, bool monospace) {
    QFont f;
    // Order matters: Qt tries the families from first to last.
    QStringList families{family};
    if (!family_installed(family)) {
        // Both lists are built on the first miss and then shared by later calls, since building
        // them queries the system fonts.
        static const QStringList proportional = detail::fallback_families(false);
        static const QStringList fixed = detail::fallback_families(true);
        families << (monospace ? fixed : proportional);
    }
    f.setFamilies(families);
    if (monospace) {
        // The hint and the fixed pitch steer Qt's own substitution when no listed family matches.
        f.setStyleHint(QFont::TypeWriter);
        f.setFixedPitch(true);
    }
    return f;
}

} // namespace

QColor color(const ColorPair& pair, Scheme scheme) {
    return QColor(hex(pair, scheme));
}

QColor color(const ColorPair& pair) {
    // The scheme is read at the time of the call; a colour already handed out does not follow a
    // later switch.
    return color(pair, current_scheme());
}

namespace detail {

QString ui_family(Os os) {
    // There is no default label, so a compiler that checks enum switches can point out an Os value
    // without a case. Linux leaves the switch for the return below it.
    switch (os) {
    case Os::MacOS:
        return QStringLiteral("SF Pro Text");
    case Os::Windows:
        return QStringLiteral("Segoe UI");
    case Os::Linux:
        break;
    }
    return QStringLiteral("Ubuntu");
}

QString display_family(Os os) {
    return os == Os::MacOS ? QStringLiteral("SF Pro Display") : ui_family(os);
}

QString mono_family(Os os) {
    switch (os) {
    case Os::MacOS:
        // Not a fixed-pitch family, which is why log_font turns the monospace treatment off for
        // macOS.
        return QStringLiteral("SF Pro Text");
    case Os::Windows:
        return QStringLiteral("Cascadia Mono");
    case Os::Linux:
        break;
    }
    return QStringLiteral("Ubuntu Mono");
}

QStringList fallback_families(bool monospace) {
    QStringList families;
    if (monospace) {
        families << QStringLiteral("DejaVu Sans Mono") << QStringLiteral("Noto Sans Mono CJK KR")
                 << QStringLiteral("NanumGothicCoding") << QStringLiteral("Menlo")
                 << QStringLiteral("Consolas");
        // The system's font closes the list, so it is reached only after the named families have
        // failed. Querying it needs a running application object.
        families << QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    } else {
        families << QStringLiteral("Noto Sans CJK KR") << QStringLiteral("NanumGothic")
                 << QStringLiteral("NanumBarunGothic") << QStringLiteral("Malgun Gothic")
                 << QStringLiteral("Apple SD Gothic Neo")
                 << QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }
    return families;
}

QPalette blue_palette(Scheme scheme) {
    const bool dark = scheme == Scheme::Dark;
    const QColor window = dark ? QColor(0x1C, 0x1C, 0x1E) : QColor(0xF5, 0xF5, 0xF7);
    const QColor text = color(TEXT_PRIMARY, scheme);
    const QColor base = dark ? QColor(0x2C, 0x2C, 0x2E) : QColor(0xFF, 0xFF, 0xFF);
    const QColor button = dark ? QColor(0x3A, 0x3A, 0x3C) : QColor(0xF2, 0xF2, 0xF5);
    const QColor disabled_text = dark ? QColor(0x6E, 0x6E, 0x73) : QColor(0xA1, 0xA1, 0xA6);
    const QColor accent = color(ACCENT, scheme);

    // The constructor derives the roles not set below, such as the bevel shades, from these two
    // colours.
    QPalette p(button, window);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, color(LOG_BG, scheme));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, accent);
    p.setColor(QPalette::LinkVisited, color(TAB_SELECTED, scheme));
    p.setColor(QPalette::PlaceholderText, color(TEXT_MUTED, scheme));
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    // Has to follow the calls above: setColor without a group writes the active, inactive and
    // disabled groups alike, and would overwrite these disabled colours.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, disabled_text);
    }
    p.setColor(QPalette::Disabled, QPalette::Highlight, disabled_text);
    return p;
}

QString style_sheet(Scheme s) {
    // Names between @ signs are placeholders filled in below. The focus rules take the 2px ring
    // out of the padding so that a focused segment keeps its size: 6px 10px without a border
    // becomes 4px 8px plus 2px on each side. The selected and problem rules test dynamic
    // properties, and a widget has to be polished again after such a property changes.
    QString sheet = QStringLiteral(R"(
QWidget[role="window"] { background-color: @BODY_BG@; }
QLabel[role="primary"] { color: @TEXT_PRIMARY@; }
QLabel[role="secondary"] { color: @TEXT_SECONDARY@; }
QLabel[role="muted"] { color: @TEXT_MUTED@; }
QLabel[role="warning"] { color: @WARNING@; }
QScrollArea[role="scroll"] { background-color: @SCROLL_BG@; border: none;
    border-radius: @CORNER_LG@px; }
QWidget[role="scrollbody"] { background: transparent; }
QFrame[role="card"] { background-color: @CARD_BG@; border: none; border-radius: @CORNER_MD@px; }
QFrame[role="tabview"] { background-color: @CARD_BG@; border: none;
    border-radius: @CORNER_LG@px; }
QFrame[role="segments"] { background-color: @TAB_UNSELECTED@; border: none; border-radius: 8px; }
QPushButton[role="segment"] { background-color: @TAB_UNSELECTED@; color: @TEXT_PRIMARY@;
    border: 0px; border-radius: 6px; padding: 6px 10px; }
QPushButton[role="segment"]:hover { background-color: @TAB_UNSELECTED@; }
QPushButton[role="segment"][selected="true"] { background-color: @TAB_SELECTED@;
    color: @TAB_SELECTED_TEXT@; }
QPushButton[role="segment"][selected="true"]:hover { background-color: @ACCENT_HOVER@; }
QPushButton[role="segment"]:focus { border: 2px solid @FOCUS_RING@; padding: 4px 8px; }
QPushButton[role="accent"] { background-color: @ACCENT@; color: #FFFFFF; border: none;
    border-radius: @CORNER_SM@px; padding: 0 12px; }
QPushButton[role="accent"]:hover { background-color: @ACCENT_HOVER@; }
QPushButton[role="accent"]:disabled { background-color: @BORDER@; color: @TEXT_MUTED@; }
QPushButton[role="accent"]:focus { border: 2px solid @FOCUS_RING@; padding: 0 10px; }
QPushButton[role="link"] { background: transparent; color: @ACCENT@; border: none;
    border-radius: 6px; padding: 2px 4px; }
QPushButton[role="link"]:hover { background-color: @BORDER@; }
QPushButton[role="link"]:focus { border: 2px solid @FOCUS_RING@; padding: 0 2px; }
QLineEdit[problem="true"] { border: 2px solid @WARNING@; border-radius: 4px; padding: 0 4px; }
QFrame[role="separator"] { background-color: @BORDER@; border: none; }
QFrame[role="logframe"] { background-color: @LOG_BG@; border: none;
    border-radius: @CORNER_SM@px; }
QPlainTextEdit[role="log"] { background-color: @LOG_BG@; color: @TEXT_PRIMARY@; border: none;
    selection-background-color: @ACCENT@; selection-color: #FFFFFF; }
QProgressBar[role="progress"] { background-color: @BORDER@; border: none; border-radius: 4px; }
QProgressBar[role="progress"]::chunk { background-color: @ACCENT@; border-radius: 4px; }
)");
    // Each colour placeholder in the sheet needs an entry here; one without it would stay in the
    // text as @NAME@ and spoil its rule.
    const std::pair<const char*, ColorPair> tokens[] = {
        {"BODY_BG", BODY_BG},
        {"SCROLL_BG", SCROLL_BG},
        {"CARD_BG", CARD_BG},
        {"TEXT_PRIMARY", TEXT_PRIMARY},
        {"TEXT_SECONDARY", TEXT_SECONDARY},
        {"TEXT_MUTED", TEXT_MUTED},
        {"ACCENT", ACCENT},
        {"ACCENT_HOVER", ACCENT_HOVER},
        {"TAB_SELECTED", TAB_SELECTED},
        {"TAB_UNSELECTED", TAB_UNSELECTED},
        {"TAB_SELECTED_TEXT", TAB_SELECTED_TEXT},
        {"LOG_BG", LOG_BG},
        {"BORDER", BORDER},
        {"FOCUS_RING", FOCUS_RING},
        {"WARNING", WARNING},
    };
    for (const auto& [name, pair] : tokens) {
        // The closing @ is part of the search text, so ACCENT cannot match inside @ACCENT_HOVER@
        // and the order of the table does not matter.
        sheet.replace(QLatin1Char('@') + QLatin1String(name) + QLatin1Char('@'), hex(pair, s));
    }
    // The radii are the same in both schemes. The sheet supplies the unit: @CORNER_LG@px becomes
    // 16px.
    const std::pair<const char*, int> radii[] = {
        {"CORNER_LG", CORNER_LG}, {"CORNER_MD", CORNER_MD}, {"CORNER_SM", CORNER_SM}};
    for (const auto& [name, value] : radii) {
        sheet.replace(QLatin1Char('@') + QLatin1String(name) + QLatin1Char('@'),
                      QString::number(value));
    }
    return sheet;
}

bool palette_is_dark(const QPalette& palette) {
    // Lightness is the mean of the largest and smallest channel, from 0 to 255. Our own dark
    // window colour, 1C1C1E, gives (30 + 28) / 2 = 29 and counts as dark; the light one, F5F5F7,
    // gives 246.
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128;
}

} // namespace detail

QFont font(int size, const QString& weight, bool display, Os os) {
    QFont f = font_of(display ? detail::display_family(os) : detail::ui_family(os), false);
    // A pixel size, unlike a point size, does not vary with the screen's logical DPI.
    f.setPixelSize(size);
    if (weight != QLatin1String("normal")) {
        f.setBold(true);
    }
    return f;
}

QFont log_font(Os os) {
    // On macOS the log uses the proportional interface family, as the rest of the window.
    QFont f = font_of(detail::mono_family(os), os != Os::MacOS);
    f.setPixelSize(11);
    return f;
}

QFont tab_font(bool selected, Os os) {
    return font(13, selected ? QStringLiteral("bold") : QStringLiteral("normal"), false, os);
}

void apply_font(QWidget* widget, const QFont& f) {
    // Skipping an equal font leaves the widget without one of its own, so it goes on inheriting
    // from its parents.
    if (widget->font() != f) {
        widget->setFont(f);
    }
}

void init_appearance(const QString& mode) {
    AppearanceState& s = state();
    if (!s.initialised) {
        // The application takes ownership of the style object.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setFont(font(13));
        // The desktop's own palette, before ours replaces it.
        s.desktop_dark = read_desktop_dark();
        s.initialised = true;
        watch_desktop();
    }
    // Outside the block above, so a repeated call still switches the mode. apply_scheme must come
    // last in any case, because the desktop read may have cleared the palette.
    s.mode = normalised_mode(mode);
    apply_scheme();
}

void set_appearance_mode(const QString& mode) {
    state().mode = normalised_mode(mode);
    apply_scheme();
}

QString appearance_mode() {
    return state().mode;
}

Scheme current_scheme() {
    const AppearanceState& s = state();
    if (s.mode == QLatin1String("dark")) {
        return Scheme::Dark;
    }
    if (s.mode == QLatin1String("light")) {
        return Scheme::Light;
    }
    // Reached only in "system" mode; with "light" chosen, a dark desktop changes nothing on
    // screen.
    return s.desktop_dark ? Scheme::Dark : Scheme::Light;
}

void desktop_changed(bool desktop_dark) {
    AppearanceState& s = state();
    s.desktop_dark = desktop_dark;
    // Puts our palette back after a desktop re-read, and follows the desktop in "system".
    apply_scheme();
}

} // namespace quarnel::ui::theme
