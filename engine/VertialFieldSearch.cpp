// The move search: four shapes of an almost complete run, tested on a copy of
// the board that is turned a quarter at a time to cover every direction.
#include "VertialField.h"

#include "BoardFill.h"

namespace {

constexpr int Last = BoardSize - 1;

// Where a cell found on the copy after Turns quarter turns lies on the real board.
TCell Unturn(const TCell& Found, int Turns)
{
    switch (Turns) {
    case 1: return {Last - Found.Col, Found.Row};
    case 2: return {Last - Found.Row, Last - Found.Col};
    case 3: return {Found.Col, Last - Found.Row};
    default: return Found;
    }
}

} // namespace

bool TestPatterns(const TBoardKinds& B, TCell& Cell, std::uint8_t& Dir)
{
    for (int R = 0; R < BoardSize; ++R)
        for (int C = 0; C < BoardSize; ++C) {
            const std::int32_t k = B[R][C];
            Cell = {R, C};
            if (C <= 4 && B[R][C + 2] == k && B[R][C + 3] == k) {
                Dir = 3;
                return true;
            }
            if (R <= 6 && C <= 5 && B[R + 1][C + 1] == k && B[R + 1][C + 2] == k) {
                Dir = 2;
                return true;
            }
            if (R >= 1 && C <= 5 && B[R - 1][C + 1] == k && B[R - 1][C + 2] == k) {
                Dir = 4;
                return true;
            }
            if (R >= 1 && R <= 6 && C <= 6 && B[R - 1][C + 1] == k && B[R + 1][C + 1] == k) {
                Dir = 3;
                return true;
            }
        }
    return false;
}

void RotateBoard(TBoardKinds& Board)
{
    TBoardKinds Turned;
    for (int R = 0; R < BoardSize; ++R)
        for (int C = 0; C < BoardSize; ++C)
            Turned[C][Last - R] = Board[R][C];
    Board = Turned;
}

bool SearchNoMove(const TBoardKinds& Cells, TCell& Cell, std::uint8_t& Dir)
{
    TBoardKinds Copy = Cells;
    for (int Turns = 0; Turns < 4; ++Turns) {
        if (Turns > 0)
            RotateBoard(Copy);
        TCell Found;
        std::uint8_t FoundDir;
        if (TestPatterns(Copy, Found, FoundDir)) {
            Cell = Unturn(Found, Turns);
            Dir = Turns == 0 ? FoundDir : DirRemap[Turns - 1][FoundDir];
            return false;
        }
        Cell = Found; // with no move, the last cell visited, unconverted
    }
    return true;
}

bool TGameThread::NoMoveLeft(TCell& Cell, std::uint8_t& Dir)
{
    FillBoard(Marks, cmNormal);
    if (!SearchNoMove(Cells, Cell, Dir))
        return false;
    FillBoard(Marks, cmSwept);
    return true;
}
