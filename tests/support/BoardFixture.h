#pragma once
// Boards written as eight lines of eight characters: '1'..'7' an animal
// kind, '.' an empty cell.
#include <array>
#include <ostream>
#include <string_view>

#include "VertialField.h"

using TBoardText = std::array<std::string_view, BoardSize>;

inline void SetBoard(TGameState& State, const TBoardText& Rows)
{
    for (int Row = 0; Row < BoardSize; ++Row)
        for (int Col = 0; Col < BoardSize; ++Col) {
            const char Ch = Rows[Row][Col];
            State.Cells[Row][Col] = Ch == '.' ? EmptyKind : Ch - '0';
            State.Marks[Row][Col] = cmNormal;
        }
}

inline void PrintTo(const TCell& Cell, std::ostream* Out) { *Out << "(" << Cell.Row << ", " << Cell.Col << ")"; }
