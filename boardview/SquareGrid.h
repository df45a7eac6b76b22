#pragma once
// A rectangle of square cells separated by grid lines of one width, as drawn
// on screen: where a cell lies, which cell lies under a point, and the lines.
// It knows nothing of the game. Along each axis the pixels run: a line band of
// LineWidth, a cell of CellSize, a line band, ..., a closing line band.
#include <cstdint>

#include "boardview/GridTypes.h"
#include "boardview/TColor.h"

class QPainter;

class TSquareGrid {
public:
    TSquareGrid();

    // Both setters ignore a value of 0 or below.
    void SetCellSize(std::int32_t Value);
    void SetLineWidth(std::int32_t Value);

    std::int32_t CellSize() const { return FCellSize; }
    std::int32_t LineWidth() const { return FLineWidth; }
    std::int32_t ColCount() const { return FColCount; }
    std::int32_t RowCount() const { return FRowCount; }
    std::int32_t HalfLineWidth() const { return FHalfLineWidth; }
    std::int32_t Width() const { return FWidth; }
    std::int32_t Height() const { return FHeight; }

    TColor PenColor() const { return FPenColor; }
    void SetPenColor(TColor Value) { FPenColor = Value; }
    // Kept for the owner. Solid lines never show it, so drawing does not use it.
    TColor BrushColor() const { return FBrushColor; }
    void SetBrushColor(TColor Value) { FBrushColor = Value; }

    // Draws every line with the grid's top-left corner at (X, Y): the
    // horizontal lines from top to bottom, then the vertical ones from left
    // to right. A line is drawn as a pen of LineWidth centred on its band's
    // centre line, its end point excluded.
    void DrawGrid(QPainter& DC, std::int32_t X, std::int32_t Y) const;
    // A cell's interior, relative to the grid's corner; no range check.
    TRect CellRect(std::int32_t Col, std::int32_t Row) const;
    // The cell under a point relative to the grid's corner: X is the column,
    // Y the row, (-1, -1) outside the grid. A cell owns the line band above
    // and left of it; the closing bands belong to the last row and column.
    TPoint PointToCell(std::int32_t X, std::int32_t Y) const;

private:
    void Recalculate();
    std::int32_t Pitch() const;

    std::int32_t FCellSize = 24;
    std::int32_t FLineWidth = 2;
    std::int32_t FColCount = 8;
    std::int32_t FRowCount = 8;
    std::int32_t FHalfLineWidth = 0;
    std::int32_t FWidth = 0;
    std::int32_t FHeight = 0;
    TColor FPenColor = clBlack;
    TColor FBrushColor = clWhite;
};

// The board's one grid. It exists before any window is created and until
// after the last one is gone.
extern TSquareGrid Grid;
