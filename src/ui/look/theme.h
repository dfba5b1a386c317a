#pragma once

#include "common/os.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QWidget;

// The look the whole interface shares: colour tokens as light/dark pairs, corner radii, font
// families per operating system, the font constructors and the process-wide appearance.
//
// Colours reach widgets through one application style sheet and one palette, both built from
// the tokens for the scheme in force; switching the appearance rebuilds both, so every widget
// recolours at once. Widgets name their part of the sheet with the "role" property.

namespace quarnel::ui::theme {

// A token: the colour shown in light mode and the one shown in dark mode.
struct ColorPair {
    const char* light;
    const char* dark;
};

inline constexpr ColorPair BODY_BG{"#EFEFF4", "#0F0F10"};
inline constexpr ColorPair SCROLL_BG{"#F5F5F7", "#161618"};
inline constexpr ColorPair CARD_BG{"#FFFFFF", "#252528"};
inline constexpr ColorPair TEXT_PRIMARY{"#1D1D1F", "#F5F5F7"};
inline constexpr ColorPair TEXT_SECONDARY{"#48484A", "#AEAEB2"};
inline constexpr ColorPair TEXT_MUTED{"#6E6E73", "#8E8E93"};
inline constexpr ColorPair NEON_BLUE{"#3B82F6", "#3B82F6"};
inline constexpr ColorPair NEON_HOVER{"#4F8FF7", "#5B9BFA"};
inline constexpr ColorPair NEON_BORDER{"#60A5FA", "#60A5FA"};
inline constexpr ColorPair ACCENT{"#3B82F6", "#3B82F6"};
inline constexpr ColorPair ACCENT_HOVER{"#4F8FF7", "#5B9BFA"};
inline constexpr ColorPair TAB_SELECTED{"#2563EB", "#2563EB"};
inline constexpr ColorPair TAB_UNSELECTED{"#E5E5EA", "#3A3A3C"};
inline constexpr ColorPair TAB_SELECTED_TEXT{"#FFFFFF", "#FFFFFF"};
inline constexpr ColorPair LOG_BG{"#F2F2F7", "#1A1A1C"};
inline constexpr ColorPair BORDER{"#D1D1D6", "#3A3A3C"};
// The Stop button that stands in for Export while a job runs.
inline constexpr ColorPair STOP_FILL{"#E5484D", "#D93D42"};
inline constexpr ColorPair STOP_HOVER{"#EC5D62", "#E5484D"};
inline constexpr ColorPair STOP_BORDER{"#F08A8D", "#F08A8D"};
// The ring around the control that has the keyboard focus: the text colour, which stands out
// against every fill of both modes.
inline constexpr ColorPair FOCUS_RING{"#1D1D1F", "#F5F5F7"};
// The border of an entry whose text cannot be used.
inline constexpr ColorPair WARNING{"#D93D42", "#F0787C"};
// The primary button's text: white in both modes.
inline constexpr ColorPair NEON_TEXT{"#FFFFFF", "#FFFFFF"};

// Corner radii in pixels.
inline constexpr int CORNER_LG = 16;
inline constexpr int CORNER_MD = 12;
inline constexpr int CORNER_SM = 10;
inline constexpr int CORNER_NEON = 14;

enum class Scheme { Light, Dark };

// The member of the pair that the scheme shows.
QColor color(const ColorPair& pair, Scheme scheme);
// The member for the scheme in force.
QColor color(const ColorPair& pair);

namespace detail {

QString ui_family(Os os);
QString display_family(Os os);
QString mono_family(Os os);
// Families to try after the named one when it is not installed: some that carry Hangul
// (monospaced ones for the log), then the system's own default.
QStringList fallback_families(bool monospace);

// The Fusion-based "blue theme" palette of a scheme: accent and highlight are ACCENT.
QPalette blue_palette(Scheme scheme);
// The application style sheet: every token-coloured part of every widget, for a scheme.
QString style_sheet(Scheme scheme);
// Whether a desktop palette is a dark one (its window colour is dark).
bool palette_is_dark(const QPalette& palette);

} // namespace detail

// A font of the interface family (the display family when display is on), in pixels. Any
// weight other than "normal" makes it bold.
QFont font(int size, const QString& weight = QStringLiteral("normal"), bool display = false,
           Os os = current_os());
// The log panels' font: the log family, 11 pixels.
QFont log_font(Os os = current_os());
// A tab label's font: 13 pixels, bold when selected.
QFont tab_font(bool selected = false, Os os = current_os());

// Gives the widget the font unless it already has it from its parents: the application's
// font is the 13-pixel interface font, which most widgets use.
void apply_font(QWidget* widget, const QFont& font);

// Sets the Fusion style with the blue theme and the appearance mode ("system", "light" or
// "dark"; anything else means "system"). Call once, after the application object exists and
// before the first widget; later switches go through set_appearance_mode.
void init_appearance(const QString& mode = QStringLiteral("system"));
// Switches the appearance mode at run time; every widget recolours at once.
void set_appearance_mode(const QString& mode);
// The mode in force: "system", "light" or "dark".
QString appearance_mode();
// The scheme on screen: the fixed one, or the desktop's in "system" mode.
Scheme current_scheme();
// Tells the theme what the desktop looks like now. Called when the desktop's light/dark
// setting changes; in "system" mode the interface follows at once.
void desktop_changed(bool desktop_dark);

} // namespace quarnel::ui::theme
