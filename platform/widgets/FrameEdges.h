#pragma once
// Frames drawn along a rectangle's inside. Its four edges, each Width
// logical pixels thick, drawn as filled strips: a filled logical pixel
// covers every device pixel under it at any scale, where a one-pixel pen
// would cover only some of them.
#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRect>

// The top and left edges in TopLeft, the bottom and right ones in
// BottomRight (painted last, so they own the two corners they share).
inline void FillFrameEdges(QPainter& Painter, const QRect& Box, int Width, const QColor& TopLeft,
                           const QColor& BottomRight)
{
    Painter.fillRect(QRect(Box.left(), Box.top(), Box.width(), Width), TopLeft);
    Painter.fillRect(QRect(Box.left(), Box.top(), Width, Box.height()), TopLeft);
    Painter.fillRect(QRect(Box.left(), Box.bottom() + 1 - Width, Box.width(), Width), BottomRight);
    Painter.fillRect(QRect(Box.right() + 1 - Width, Box.top(), Width, Box.height()), BottomRight);
}

// The dotted frame that marks the control the keyboard is on, one pixel
// wide along the inside of Box.
inline void DrawFocusFrame(QPainter& Painter, const QRect& Box, const QColor& Colour)
{
    Painter.setPen(QPen(Colour, 1, Qt::DotLine));
    Painter.drawRect(Box.adjusted(0, 0, -1, -1));
}
