#include "boardview/OutlinedText.h"

#include <QPainter>
#include <QString>

#include "boardview/TColor.h"

namespace {

constexpr TColor RimColour = clWhite;
constexpr TColor InkColour = clBlack;

// The rim: the text moved to each diagonal at two pixels, walked round from
// the top-left, and the step back to the centre for the ink on top.
constexpr TPoint RimSteps[] = {{-2, -2}, {4, 0}, {0, 4}, {-4, 0}};
constexpr TPoint BackToCentre = {2, -2};

} // namespace

void DrawOutlinedText(QPainter& DC, const TRect& Board, const QString& Text)
{
    DC.save();
    TRect R = Board;
    DC.setPen(ToQColor(RimColour));
    for (const TPoint& Step : RimSteps) {
        R = OffsetRect(R, Step.X, Step.Y);
        DrawCenteredText(DC, R, Text);
    }
    DC.setPen(ToQColor(InkColour));
    R = OffsetRect(R, BackToCentre.X, BackToCentre.Y);
    DrawCenteredText(DC, R, Text);
    DC.restore();
}

void DrawCenteredText(QPainter& DC, const TRect& R, const QString& Text)
{
    DC.drawText(ToQRect(R), Qt::AlignCenter | Qt::TextSingleLine, Text);
}
