/*
 * Draws push buttons by hand in the neon and stop colours. Each public style function fills a
 * NeonStyle and hands it to apply_style, which installs a NeonPainter as event filter on the
 * button. The painter is a child of its button with a fixed object name, so it is destroyed with
 * the button and can be found again without a registry. Paint events then end in the filter, which
 * reads the button's state afresh each time.
 */
#include "ui/widgets/neon_widgets.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <utility>

namespace quarnel::ui {

namespace {

// Paints a button in the primary style. A style sheet cannot draw a 1.5-pixel border, so the
// button is drawn here, with the colours of the scheme in force at paint time.
class NeonPainter : public QObject {
public:
    NeonPainter(QPushButton* button, NeonStyle style) : QObject(button), style_(std::move(style)) {
        setObjectName(QLatin1String(NAME));
    }

    static constexpr char NAME[] = "quarnel_neon_painter";

    // Null for a button without this style. The cast also rejects a child that merely carries the
    // same name.
    static NeonPainter* of(const QPushButton* button) {
        return dynamic_cast<NeonPainter*>(
            button->findChild<QObject*>(QLatin1String(NAME), Qt::FindDirectChildrenOnly));
    }

    const NeonStyle& style() const { return style_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) {
            return QObject::eventFilter(watched, event);
        }
        paint(*static_cast<QPushButton*>(watched));
        // True ends the event here, so QPushButton does not paint its own look over this one.
        return true;
    }

private:
    void paint(QPushButton& button) const {
        QPainter painter(&button);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool enabled = button.isEnabled();
        const bool hovered = enabled && button.underMouse();
        const bool pressed = enabled && button.isDown();

        // A pen is centred on its path, so half the border would otherwise be cut off at the
        // widget's edge. A width of 1.5 moves the frame in by 0.75 on each side.
        const double inset = style_.border_width / 2.0;
        const QRectF frame = QRectF(button.rect()).adjusted(inset, inset, -inset, -inset);
        QPainterPath path;
        path.addRoundedRect(frame, style_.corner_radius, style_.corner_radius);

        QColor fill = theme::color(hovered || pressed ? style_.hover_fill : style_.fill);
        QColor border = theme::color(style_.border);
        QColor text = theme::color(style_.text);
        if (!enabled) {
            // A job is running: the button stays readable but visibly out of reach.
            fill.setAlphaF(0.45);
            border.setAlphaF(0.45);
            text.setAlphaF(0.75);
        }
        painter.fillPath(path, fill);
        painter.setPen(QPen(border, style_.border_width));
        painter.drawPath(path);

        if (button.hasFocus() && button.focusPolicy() != Qt::NoFocus) {
            // Solid and bright enough to be seen on the fill of both appearances.
            painter.setPen(QPen(QColor(255, 255, 255, 220), 2.0));
            // The focus ring sits 1.5 + 3.0 = 4.5 pixels inside the frame, and its radius shrinks
            // by the same amount to keep the curves parallel.
            const double pad = style_.border_width + 3.0;
            painter.drawRoundedRect(frame.adjusted(pad, pad, -pad, -pad),
                                    style_.corner_radius - pad, style_.corner_radius - pad);
        }

        painter.setPen(text);
        painter.setFont(button.font());
        painter.drawText(button.rect(), Qt::AlignCenter | Qt::TextShowMnemonic, button.text());
    }

    NeonStyle style_;
};

} // namespace

namespace {

QPushButton* apply_style(QPushButton* button, NeonStyle style) {
    if (button == nullptr) {
        return button;
    }
    // A second call replaces the first style instead of painting twice.
    if (NeonPainter* old = NeonPainter::of(button)) {
        button->removeEventFilter(old);
        delete old;
    }
    // Copied, not moved: height and font are still read below.
    auto* painter = new NeonPainter(button, style);
    button->installEventFilter(painter);
    button->setFixedHeight(style.height);
    button->setFont(style.font);
    // Makes Qt repaint when the mouse enters or leaves, so that the painter looks at underMouse()
    // again.
    button->setAttribute(Qt::WA_Hover);
    button->setCursor(Qt::PointingHandCursor);
    button->update();
    return button;
}

} // namespace

QPushButton* style_neon_primary_button(QPushButton* button, int height) {
    NeonStyle style;
    style.height = height;
    style.font = theme::font(16, QStringLiteral("bold"));
    return apply_style(button, style);
}

QPushButton* style_stop_button(QPushButton* button, int height) {
    NeonStyle style;
    style.height = height;
    style.font = theme::font(16, QStringLiteral("bold"));
    style.fill = theme::STOP_FILL;
    style.hover_fill = theme::STOP_HOVER;
    style.border = theme::STOP_BORDER;
    return apply_style(button, style);
}

const NeonStyle* neon_style(const QPushButton* button) {
    if (button == nullptr) {
        return nullptr;
    }
    // The result points into the painter, so it holds only until the button is styled again or
    // destroyed.
    const NeonPainter* painter = NeonPainter::of(button);
    return painter != nullptr ? &painter->style() : nullptr;
}

} // namespace quarnel::ui
