#pragma once
// The board as a screen reader reads it: a grid of 8 x 8 table cells, each
// named by its animal and its place ("monkey, row 3, column 5", and
// "selected" or "matched") as the screen shows it ("covered" while paused), with the keyboard
// cursor's cell focused while the board has the focus. A cell's press
// action does what a left click on it does.
//
// The board offers the table interface but is a group, not a table: a
// screen reader reads a whole row of a table whenever the focus moves to
// another row, and on a board a vertical move is to reach one cell, as a
// horizontal move does.
#include <functional>
#include <optional>

#include <QString>

#include "boardview/FrameKeys.h"
#include "engine/VertialField.h"

class QWidget;

struct TBoardReader {
    // The board as the screen shows it: the frame composed last, which may
    // lag the engine's state by a frame; none while nothing of it shows.
    std::function<std::optional<TBoardKey>()> Shown;
    // The cell the keyboard is on.
    std::function<TCell()> Cursor;
    // What a left click on the cell does.
    std::function<void(TCell)> Press;
};

// From now on Box reads as the board through Reader.
void MakeBoardAccessible(QWidget& Box, TBoardReader Reader);
// Tells a screen reader of the cells whose names differ between two shown
// states, and of the cells selected or no longer selected.
void ReportCellChanges(QWidget& Box, const TGameState& Before, const TGameState& After);
// Tells it that the cursor's cell has the focus now.
void ReportCursorCell(QWidget& Box, TCell Cell);

// A cell's name on Board, or "covered" and its place on none.
QString CellName(const std::optional<TBoardKey>& Board, TCell Cell);
