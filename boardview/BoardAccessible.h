#pragma once
// The board as a screen reader reads it: a table of 8 x 8 cells, each named
// by its animal and its place ("monkey, row 3, column 5", and "selected" or
// "matched"), with the keyboard cursor's cell focused while the board has
// the focus. A cell's press action does what a left click on it does.
#include <functional>

#include <QString>

#include "engine/VertialField.h"

class QWidget;

struct TBoardReader {
    std::function<TGameState()> State;
    // The cell the keyboard is on.
    std::function<TCell()> Cursor;
    // What a left click on the cell does.
    std::function<void(TCell)> Press;
};

// From now on Box reads as the board through Reader.
void MakeBoardAccessible(QWidget& Box, TBoardReader Reader);
// Tells a screen reader of the cells whose names differ between two shown states.
void ReportCellChanges(QWidget& Box, const TGameState& Before, const TGameState& After);
// Tells it that the cursor's cell has the focus now.
void ReportCursorCell(QWidget& Box, TCell Cell);

QString CellName(const TGameState& State, TCell Cell);
