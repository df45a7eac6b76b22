#include "boardview/BoardInput.h"

#include "boardview/SquareGrid.h"

TCell CellAtPoint(const TSquareGrid& Grid, std::int32_t X, std::int32_t Y)
{
    // The grid answers column first; the engine's cells are row first.
    const TPoint P = Grid.PointToCell(X, Y);
    return {P.Y, P.X};
}
