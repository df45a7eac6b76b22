/*
 * Paints a rectangle in the pen colour and a smaller one in the brush colour over it, leaving the
 * pen's width as outline; the setters schedule a repaint.
 */
#include "platform/widgets/TShape.h"

#include <QPainter>

TShape::TShape(QWidget* Parent) : QWidget(Parent) {}

void TShape::SetSquare(bool On)
{
    IsSquare = On;
    update();
}

void TShape::SetPenWidth(int Width)
{
    Pen = Width < 0 ? 0 : Width;
    update();
}

void TShape::SetPenColor(const QColor& Color)
{
    PenRgb = Color;
    update();
}

void TShape::SetBrushColor(const QColor& Color)
{
    BrushRgb = Color;
    update();
}

QRect TShape::ShapeRect() const
{
    QRect Box = rect();
    if (IsSquare) {
        const int Side = qMin(Box.width(), Box.height());
        // In a 40 x 30 control the side is 30 and the left edge (40 - 30) / 2 = 5.
        Box = QRect(Box.left() + (Box.width() - Side) / 2, Box.top() + (Box.height() - Side) / 2, Side, Side);
    }
    return Box;
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    const QRect Outer = ShapeRect();
    Painter.fillRect(Outer, PenRgb);
    Painter.fillRect(Outer.adjusted(Pen, Pen, -Pen, -Pen), BrushRgb);
}
