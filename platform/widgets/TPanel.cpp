/*
 * Keeps the colour in the palette's Window entry, which the automatic background fill paints
 * before paintEvent.
 */
#include "platform/widgets/TPanel.h"

TPanel::TPanel(QWidget* Parent) : QWidget(Parent) { setAutoFillBackground(true); }

QColor TPanel::Color() const { return palette().color(QPalette::Window); }

void TPanel::SetColor(const QColor& Color)
{
    QPalette Colours = palette();
    Colours.setColor(QPalette::Window, Color);
    setPalette(Colours);
}
