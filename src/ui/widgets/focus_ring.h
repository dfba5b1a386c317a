#pragma once

class QWidget;

// A ring in the look's focus colour around a control while it has the keyboard focus, drawn
// over the control's own picture. Boxes, sliders, entries and text panels of the Fusion style
// mark their focus too faintly to be seen in both appearances.

namespace quarnel::ui {

// Draws the ring on the control; a scrolling panel draws its picture on its viewport, which the
// ring then goes on.
void add_focus_ring(QWidget* control);

} // namespace quarnel::ui
