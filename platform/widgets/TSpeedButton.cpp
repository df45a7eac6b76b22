#include "platform/widgets/TSpeedButton.h"

#include <QPainter>

#include "platform/widgets/FrameEdges.h"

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
        // The classic one-pixel bevel: sunken while pressed, raised under the pointer.
        FillFrameEdges(Painter, rect(), 1, Colours.color(QPalette::Dark), Colours.color(QPalette::Light));
        Caption.translate(1, 1);
    } else if (underMouse() && isEnabled()) {
        FillFrameEdges(Painter, rect(), 1, Colours.color(QPalette::Light), Colours.color(QPalette::Dark));
    }
    Painter.setFont(font());
    Painter.setPen(Colours.color(QPalette::ButtonText));
    Painter.drawText(Caption, Qt::AlignCenter, text());
}
