#pragma once
// The banner's text routines: one line centred in a rectangle, and the same
// in black with a white rim.
#include "boardview/GridTypes.h"

class QPainter;
class QString;

// Text centred on Board in the painter's font: black, with a white rim of
// two pixels (four white copies at the diagonal offsets below it).
void DrawOutlinedText(QPainter& DC, const TRect& Board, const QString& Text);
// One line of text centred both ways in R, in the painter's font and pen,
// on a transparent background.
void DrawCenteredText(QPainter& DC, const TRect& R, const QString& Text);
