/*
 * Passes paint, mouse-release and key events on to handlers set by the owner. A handler may be
 * unset, and is tested before its call, as calling an empty std::function throws.
 */
#include "platform/widgets/TPaintBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TPaintBox::TPaintBox(QWidget* Parent) : QWidget(Parent)
{
    // It covers its whole area on every paint: nothing below needs erasing.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBox::SetOnPaint(TPaintHandler Handler) { OnPaint = std::move(Handler); }

void TPaintBox::SetOnMouseUp(TMouseUpHandler Handler) { OnMouseUp = std::move(Handler); }

void TPaintBox::SetOnKeyDown(TKeyDownHandler Handler) { OnKeyDown = std::move(Handler); }

void TPaintBox::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    if (OnPaint)
        OnPaint(Painter);
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* Event)
{
    if (OnMouseUp) {
        // The position comes in fractions of a pixel; toPoint rounds it to the nearest whole one.
        const QPoint At = Event->position().toPoint();
        OnMouseUp(Event->button(), Event->modifiers(), At.x(), At.y());
    }
}

void TPaintBox::keyPressEvent(QKeyEvent* Event)
{
    if (OnKeyDown && OnKeyDown(Event->key(), Event->modifiers()))
        return;
    QWidget::keyPressEvent(Event);
}
