/*
 * Turns key codes into board commands and keeps the keyboard's cell, which stays inside the board
 * whether shown or hidden.
 */
#include "boardview/BoardKeys.h"

#include <algorithm>

#include <QtCore/qnamespace.h>

TBoardKeyCommand BoardKeyCommand(int Key)
{
    switch (Key) {
    case Qt::Key_Up: return {bkMove, -1, 0};
    case Qt::Key_Down: return {bkMove, 1, 0};
    case Qt::Key_Left: return {bkMove, 0, -1};
    case Qt::Key_Right: return {bkMove, 0, 1};
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: return {bkSelect};
    case Qt::Key_H: return {bkHint};
    case Qt::Key_P:
    case Qt::Key_Pause: return {bkPause};
    default: return {};
    }
}

void TBoardCursor::Move(std::int32_t StepRow, std::int32_t StepCol)
{
    FShown = true;
    // From row 0 a step of -1 gives -1, which clamps back to 0.
    FCell.Row = std::clamp(FCell.Row + StepRow, 0, BoardSize - 1);
    FCell.Col = std::clamp(FCell.Col + StepCol, 0, BoardSize - 1);
}

void TBoardCursor::MoveTo(TCell Cell)
{
    if (Cell.Row >= 0 && Cell.Row < BoardSize && Cell.Col >= 0 && Cell.Col < BoardSize)
        FCell = Cell;
}

void TBoardCursor::HideAt(TCell Cell)
{
    // Hidden even if MoveTo rejects the cell; the old place then serves the next key.
    FShown = false;
    MoveTo(Cell);
}
