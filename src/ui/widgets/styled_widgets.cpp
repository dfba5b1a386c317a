/*
 * Creates widgets that carry a "role" property for the style sheet to select on, along with the
 * few settings a style sheet does not cover here. Each factory parents its widget to the given
 * parent, which then owns it.
 */
#include "ui/widgets/styled_widgets.h"

#include "ui/look/theme.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quarnel::ui {

QLabel* make_label(QWidget* parent, const char* role, const QFont& font) {
    auto* label = new QLabel(parent);
    label->setProperty("role", QLatin1String(role));
    theme::apply_font(label, font);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QFrame* make_card(QWidget* parent) {
    auto* card = new QFrame(parent);
    card->setProperty("role", QStringLiteral("card"));
    return card;
}

// column must not be null: it receives the body's layout, which belongs to the body.
QScrollArea* make_scroll_body(QWidget* parent, QVBoxLayout** column) {
    auto* scroll = new QScrollArea(parent);
    scroll->setProperty("role", QStringLiteral("scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes to the controls inside; the body itself scrolls to show the one focused.
    scroll->setFocusPolicy(Qt::NoFocus);
    // Created without a parent, because setWidget below makes the scroll area its owner.
    auto* body = new QWidget;
    body->setProperty("role", QStringLiteral("scrollbody"));
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(0);
    scroll->setWidget(body);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget, which turns the body's background filling on.
    body->setAutoFillBackground(false);
    *column = layout;
    return scroll;
}

QPushButton* make_accent_button(QWidget* parent, int height) {
    auto* button = new QPushButton(parent);
    button->setProperty("role", QStringLiteral("accent"));
    button->setFixedHeight(height);
    theme::apply_font(button, theme::font(13, QStringLiteral("bold")));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Doubles each ampersand: "A & B" becomes "A && B", which a button draws as "A & B".
QString literal_button_text(QString text) {
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace quarnel::ui
