#pragma once
// Window layouts give font sizes as character heights in pixels, the way the
// classic forms did, through a "fontHeight" property on each widget that sets
// its own size; Designer's font element only knows points.
class QWidget;

// Applies the pixel heights of Root and of every widget below it, each font
// narrowed where a stand-in needs it to keep the layouts' widths.
void ApplyLayoutFontHeights(QWidget* Root);
