#include "TSpeedButton.h"

TSpeedButton::TSpeedButton(QWidget* Parent) : QToolButton(Parent)
{
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusPolicy(Qt::NoFocus);
}
