#include "SquareGrid.h"

#include <QPainter>

#include "Wrap32.h"

TSquareGrid Grid;

TSquareGrid::TSquareGrid() { Recalculate(); }

void TSquareGrid::SetCellSize(std::int32_t Value)
{
    if (Value <= 0)
        return;
    FCellSize = Value;
    Recalculate();
}

void TSquareGrid::SetLineWidth(std::int32_t Value)
{
    if (Value <= 0)
        return;
    FLineWidth = Value;
    Recalculate();
}

// The setters take any positive size, so the grid's pixel sums wrap as
// 32-bit integers rather than overflow.
std::int32_t TSquareGrid::Pitch() const { return WrapAdd(FCellSize, FLineWidth); }

void TSquareGrid::Recalculate()
{
    FHalfLineWidth = FLineWidth / 2;
    FWidth = WrapAdd(WrapMul(Pitch(), FColCount), FLineWidth);
    FHeight = WrapAdd(WrapMul(Pitch(), FRowCount), FLineWidth);
}

void TSquareGrid::DrawGrid(QPainter& DC, std::int32_t X, std::int32_t Y) const
{
    const QColor Pen = ToQColor(FPenColor);
    // A pen LineWidth wide centred on a line at c covers c - HalfLineWidth
    // and the LineWidth - 1 pixels after it: exactly the line's band.
    for (std::int32_t i = 0; i <= FRowCount; ++i) {
        const std::int32_t LineY = WrapAdd(WrapAdd(Y, FHalfLineWidth), WrapMul(i, Pitch()));
        DC.fillRect(X, WrapSub(LineY, FHalfLineWidth), FWidth, FLineWidth, Pen);
    }
    const std::int32_t Top = WrapAdd(Y, FHalfLineWidth);
    for (std::int32_t j = 0; j <= FColCount; ++j) {
        const std::int32_t LineX = WrapAdd(WrapAdd(X, FHalfLineWidth), WrapMul(j, Pitch()));
        DC.fillRect(WrapSub(LineX, FHalfLineWidth), Top, FLineWidth, FHeight, Pen);
    }
}

TRect TSquareGrid::CellRect(std::int32_t Col, std::int32_t Row) const
{
    const std::int32_t Left = WrapAdd(WrapMul(Pitch(), Col), FLineWidth);
    const std::int32_t Top = WrapAdd(WrapMul(Pitch(), Row), FLineWidth);
    return {Left, Top, WrapAdd(Left, FCellSize), WrapAdd(Top, FCellSize)};
}

TPoint TSquareGrid::PointToCell(std::int32_t X, std::int32_t Y) const
{
    if (X < 0 || X >= FWidth || Y < 0 || Y >= FHeight)
        return {-1, -1};
    // Both sides are non-negative here; unsigned division also stays sound
    // for a pitch so large that it no longer fits the signed range.
    const auto UnsignedPitch = static_cast<std::uint32_t>(Pitch());
    auto Column = static_cast<std::int32_t>(static_cast<std::uint32_t>(X) / UnsignedPitch);
    auto Row = static_cast<std::int32_t>(static_cast<std::uint32_t>(Y) / UnsignedPitch);
    if (Column >= FColCount)
        --Column;
    if (Row >= FRowCount)
        --Row;
    return {Column, Row};
}
