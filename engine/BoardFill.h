#pragma once
#include <type_traits>

#include "VertialField.h"

// Sets every cell of a board array to Value.
template <typename T>
void FillBoard(TBoard<T>& Board, std::type_identity_t<T> Value)
{
    for (auto& Row : Board)
        Row.fill(Value);
}
