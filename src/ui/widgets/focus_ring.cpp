#include "ui/widgets/focus_ring.h"

#include "ui/look/theme.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPen>
#include <QWidget>

namespace quarnel::ui {

namespace {

constexpr double RING_WIDTH = 2.0;
constexpr double RING_RADIUS = 5.0;

class FocusRing : public QObject {
public:
    FocusRing(QWidget* control, QWidget* canvas)
        : QObject(control), control_(control), canvas_(canvas) {
        control_->installEventFilter(this);
        if (canvas_ != control_) {
            canvas_->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == control_ &&
            (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
            canvas_->update();
        }
        if (watched != canvas_ || event->type() != QEvent::Paint || !control_->hasFocus()) {
            return QObject::eventFilter(watched, event);
        }
        // The control paints itself first, through every other filter of the canvas (a
        // scrolling panel paints its viewport from one); the ring goes over it.
        canvas_->removeEventFilter(this);
        QCoreApplication::sendEvent(canvas_, event);
        canvas_->installEventFilter(this);
        QPainter painter(canvas_);
        painter.setRenderHint(QPainter::Antialiasing);
        // A control marked as the one in the way keeps its warning colour while focused.
        const bool marked = control_->property("problem").toBool();
        painter.setPen(QPen(theme::color(marked ? theme::WARNING : theme::FOCUS_RING), RING_WIDTH));
        painter.setBrush(Qt::NoBrush);
        const double inset = RING_WIDTH / 2.0;
        painter.drawRoundedRect(QRectF(canvas_->rect()).adjusted(inset, inset, -inset, -inset),
                                RING_RADIUS, RING_RADIUS);
        return true;
    }

private:
    QWidget* control_;
    QWidget* canvas_;
};

} // namespace

void add_focus_ring(QWidget* control) {
    auto* panel = qobject_cast<QAbstractScrollArea*>(control);
    new FocusRing(control, panel != nullptr ? panel->viewport() : control);
}

} // namespace quarnel::ui
