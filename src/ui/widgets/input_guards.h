#pragma once

class QAbstractButton;
class QWidget;

// Guards against input that reaches a control the user did not aim at.

namespace quarnel::ui {

// For one double-click interval from now, the button ignores the mouse and the keys that press
// it. Called when the button takes the place of another (Export and Stop share one spot), so
// the second half of a double click meant for the other does nothing. Clicks made from code
// are not affected.
void hold_off_presses(QAbstractButton* button);

// The control takes the wheel only while it has the keyboard focus (the user has clicked or
// tabbed into it); otherwise the wheel goes on to what holds it, so scrolling a page never
// changes a setting by passing over it. The wheel alone no longer gives it the focus.
void wheel_only_when_focused(QWidget* control);

} // namespace quarnel::ui
