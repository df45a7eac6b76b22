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

bool TestPatterns(const TBoardKinds& B, TCell& Cell, THintDir& Dir)
{
    for (int R = 0; R < BoardSize; ++R)
        for (int C = 0; C < BoardSize; ++C) {
            const std::int32_t k = B[R][C];
            Cell = {R, C};
            // a, pair straight ahead
            if (C <= 4 && B[R][C + 2] == k && B[R][C + 3] == k) {
                Dir = hdRight;
                return true;
            }
            // b, pair beside the target, a row down
            if (R <= 6 && C <= 5 && B[R + 1][C + 1] == k && B[R + 1][C + 2] == k) {
                Dir = hdDown;
                return true;
            }
            // c, pair beside the target, a row up
            if (R >= 1 && C <= 5 && B[R - 1][C + 1] == k && B[R - 1][C + 2] == k) {
                Dir = hdUp;
                return true;
            }
            // d, target between the pair
            if (R >= 1 && R <= 6 && C <= 6 && B[R - 1][C + 1] == k && B[R + 1][C + 1] == k) {
                Dir = hdRight;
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

bool SearchNoMove(const TBoardKinds& Cells, TCell& Cell, THintDir& Dir)
{
    TBoardKinds Copy = Cells;
    for (int Turns = 0; Turns < 4; ++Turns) {
        if (Turns > 0)
            RotateBoard(Copy);
        TCell Found;
        THintDir FoundDir;
        if (TestPatterns(Copy, Found, FoundDir)) {
            Cell = Unturn(Found, Turns);
            Dir = Turns == 0 ? FoundDir : DirRemap[Turns - 1][FoundDir];
            return false;
        }
        Cell = Found; // with no move, the last cell visited, unconverted
    }
    return true;
}

bool TGameThread::NoMoveLeft(TCell& Cell, THintDir& Dir)
{
    FillBoard(Marks, cmNormal);
    if (!SearchNoMove(Cells, Cell, Dir))
        return false;
    FillBoard(Marks, cmSwept);
    return true;
}
