#pragma once
#include "VertialField.h"

// Sets every cell of an 8 by 8 board array to Value.
template <typename T, typename V>
void FillBoard(T (&Board)[BoardSize][BoardSize], V Value)
{
    for (auto& Row : Board)
        for (auto& Cell : Row)
            Cell = Value;
}
