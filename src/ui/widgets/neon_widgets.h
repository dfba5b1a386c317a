#pragma once

#include "ui/look/theme.h"

#include <QFont>

class QPushButton;

// The primary (export) button's look.

namespace quarnel::ui {

// What style_neon_primary_button gives a button.
struct NeonStyle {
    int height = 46;
    int corner_radius = theme::CORNER_NEON;
    QFont font;
    theme::ColorPair fill = theme::NEON_BLUE;
    theme::ColorPair hover_fill = theme::NEON_HOVER;
    double border_width = 1.5;
    theme::ColorPair border = theme::NEON_BORDER;
    theme::ColorPair text = theme::NEON_TEXT;
};

// Gives the button the primary style: its height, radius 14, font(16, bold), the neon fill and
// hover fill, a 1.5-pixel neon border and white text. Text, action and layout stay as they
// were. Returns the same button.
QPushButton* style_neon_primary_button(QPushButton* button, int height = 46);

// The Stop button: the primary button's shape and font, in the stop colours.
QPushButton* style_stop_button(QPushButton* button, int height = 46);

// The primary style of a button, or nothing when it has none.
const NeonStyle* neon_style(const QPushButton* button);

} // namespace quarnel::ui
