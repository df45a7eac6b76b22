#pragma once
// Where a button release on the board points, in the engine's terms.
#include <cstdint>

#include "engine/VertialField.h"

class TSquareGrid;

// The cell under a pixel of the board, row first as the engine takes it;
// NoCell off the board.
TCell CellAtPoint(const TSquareGrid& Grid, std::int32_t X, std::int32_t Y);
