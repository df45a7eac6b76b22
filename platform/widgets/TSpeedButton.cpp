#include "TSpeedButton.h"

#include <QPainter>

namespace {

// The classic one-pixel bevel: light on the top and left, dark on the
// bottom and right when raised, the other way round when sunken. Filled as
// rectangles, so that on a dense screen each edge covers whole device pixels.
void DrawBevel(QPainter& Painter, const QRect& Box, const QColor& TopLeft, const QColor& BottomRight)
{
    Painter.fillRect(QRect(Box.left(), Box.top(), Box.width(), 1), TopLeft);
    Painter.fillRect(QRect(Box.left(), Box.top(), 1, Box.height()), TopLeft);
    Painter.fillRect(QRect(Box.left(), Box.bottom(), Box.width(), 1), BottomRight);
    Painter.fillRect(QRect(Box.right(), Box.top(), 1, Box.height()), BottomRight);
}

} // namespace

TSpeedButton::TSpeedButton(QWidget* Parent) : QToolButton(Parent)
{
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusPolicy(Qt::NoFocus);
    // Repainted as the pointer comes and goes, for the raised frame.
    setAttribute(Qt::WA_Hover);
}

void TSpeedButton::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    const QPalette& Colours = palette();
    const bool Pressed = isDown();
    QRect Caption = rect();
    if (Pressed) {
        DrawBevel(Painter, rect(), Colours.color(QPalette::Dark), Colours.color(QPalette::Light));
        Caption.translate(1, 1);
    } else if (underMouse() && isEnabled()) {
        DrawBevel(Painter, rect(), Colours.color(QPalette::Light), Colours.color(QPalette::Dark));
    }
    Painter.setFont(font());
    Painter.setPen(Colours.color(QPalette::ButtonText));
    Painter.drawText(Caption, Qt::AlignCenter, text());
}
