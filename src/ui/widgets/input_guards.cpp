/*
 * Two event filters that keep unintended input from a control: one swallows presses on a button
 * for a short time after hold_off_presses(), the other keeps the wheel from a control without
 * focus. Each filter is a child of its control and is destroyed with it.
 */
#include "ui/widgets/input_guards.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>

namespace quarnel::ui {

namespace {

// The second press of a double click arrives as MouseButtonDblClick, not as MouseButtonPress, so
// it has to be listed too.
bool presses_button(const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    default:
        return false;
    }
}

class PressHoldOff : public QObject {
public:
    // The class has no Q_OBJECT, so findChild() can tell it from other child objects only by this
    // name.
    static constexpr char NAME[] = "quarnel_press_hold_off";

    explicit PressHoldOff(QAbstractButton* button) : QObject(button) {
        setObjectName(QLatin1String(NAME));
        button->installEventFilter(this);
    }

    void start() { since_.start(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (presses_button(event) && holding()) {
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Invalid until the first start(). With an interval of 400 ms, a press after 250 ms is
    // swallowed and one after 400 ms goes through.
    bool holding() const {
        return since_.isValid() &&
               since_.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval();
    }

    QElapsedTimer since_;
};

class WheelOnlyWhenFocused : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel && !static_cast<QWidget*>(watched)->hasFocus()) {
            // Ignored and not delivered: the application hands the wheel to the parents.
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Reuses the button's filter when there is one, so a repeated call restarts the interval instead
// of stacking filters.
void hold_off_presses(QAbstractButton* button) {
    auto* hold_off = button->findChild<PressHoldOff*>(QLatin1String(PressHoldOff::NAME),
                                                      Qt::FindDirectChildrenOnly);
    if (hold_off == nullptr) {
        hold_off = new PressHoldOff(button);
    }
    hold_off->start();
}

void wheel_only_when_focused(QWidget* control) {
    // Under WheelFocus the wheel itself would give the control focus and so get past the filter;
    // StrongFocus keeps focus by Tab and click.
    if (control->focusPolicy() == Qt::WheelFocus) {
        control->setFocusPolicy(Qt::StrongFocus);
    }
    control->installEventFilter(new WheelOnlyWhenFocused(control));
}

} // namespace quarnel::ui
