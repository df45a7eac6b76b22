#pragma once
// The window layouts fix every colour the game shows, the way the classic
// forms did: the desktop's colour scheme and widget style must not reach
// them. A dark scheme would otherwise turn black captions white on the white
// panels, and the ranking list into a dark slab.
#include <QPalette>

class QWidget;

// The classic system colours the layouts were drawn against (window text
// black, list background white, a blue highlight), the same whether the
// window is active or not.
QPalette ClassicPalette();

// Gives Root a palette in which every role is set: the colours its layout
// sets itself, the classic ones for all others. Its children inherit the
// roles they do not set, so nothing is left to the desktop. Call after the
// layout has been loaded.
void PinLayoutPalette(QWidget* Root);
