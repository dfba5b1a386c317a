#pragma once

#include <QFont>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// Plain widgets that take their colours from a role of the application's style sheet.

namespace quarnel::ui {

// A plain-text label with a colour role ("primary", "secondary", "muted") and a font.
QLabel* make_label(QWidget* parent, const char* role, const QFont& font);
// A white (or dark) card with rounded corners.
QFrame* make_card(QWidget* parent);
// A vertically scrolling body; its content goes into the returned column.
QScrollArea* make_scroll_body(QWidget* parent, QVBoxLayout** column);
// A button in the accent colours, bold, of the given height.
QPushButton* make_accent_button(QWidget* parent, int height);

// A text as a button shows it written: '&' is no keyboard mnemonic.
QString literal_button_text(QString text);

} // namespace quarnel::ui
