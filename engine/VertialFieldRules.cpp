// The board rules: new boards, runs, removal, falls, crediting and selection.
#include "VertialField.h"

#include "BoardFill.h"
#include "Clock.h"
#include "Wrap32.h"
#include "mt19937ar.h"

namespace {

bool OnBoard(const TCell& C) { return C.Row >= 0 && C.Row < BoardSize && C.Col >= 0 && C.Col < BoardSize; }

} // namespace

void TGameThread::NewBoard()
{
    for (;;) {
        init_genrand(Clock().GetTickCount());
        FillBoard(Cells, EmptyKind);
        for (int Row = 0; Row < BoardSize; ++Row)
            for (int Col = 0; Col < BoardSize; ++Col)
                Cells[Row][Col] = DrawKind();
        while (FindRuns()) {
            RemoveMarked();
            while (FallStep()) {
            }
        }
        TCell Ignored;
        std::uint8_t IgnoredDir;
        if (!NoMoveLeft(Ignored, IgnoredDir))
            break;
        // No move: throw the board away and build another from a fresh seed.
    }
    FillBoard(Marks, cmNormal);
}

bool TGameThread::FindRuns()
{
    bool Found = false;
    FillBoard(Marks, cmNormal);
    FillBoard(Visited, false);
    for (int Row = 0; Row < BoardSize; ++Row)
        for (int Col = 0; Col < BoardSize; ++Col) {
            if (Visited[Row][Col])
                continue;
            Visited[Row][Col] = true;
            const std::int32_t Kind = Cells[Row][Col];
            int Length = 1;
            for (int Next = Col + 1; Next < BoardSize && Cells[Row][Next] == Kind; ++Next) {
                ++Length;
                Visited[Row][Next] = true;
            }
            if (Length >= 3) {
                Found = true;
                for (int Run = Col; Run < Col + Length; ++Run)
                    Marks[Row][Run] = cmMatched;
            }
        }
    FillBoard(Visited, false);
    for (int Row = 0; Row < BoardSize; ++Row)
        for (int Col = 0; Col < BoardSize; ++Col) {
            if (Visited[Row][Col])
                continue;
            Visited[Row][Col] = true;
            const std::int32_t Kind = Cells[Row][Col];
            int Length = 1;
            for (int Next = Row + 1; Next < BoardSize && Cells[Next][Col] == Kind; ++Next) {
                ++Length;
                Visited[Next][Col] = true;
            }
            if (Length >= 3) {
                Found = true;
                for (int Run = Row; Run < Row + Length; ++Run)
                    Marks[Run][Col] = cmMatched;
            }
        }
    return Found;
}

void TGameThread::RemoveMarked()
{
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        Removed[Kind] = 0;
    for (int Row = 0; Row < BoardSize; ++Row)
        for (int Col = 0; Col < BoardSize; ++Col) {
            const TCellMark Mark = Marks[Row][Col];
            if (Mark != cmMatched && Mark != cmSwept)
                continue;
            const std::int32_t Kind = Cells[Row][Col];
            // A sweep can meet a board in the middle of a fall: empty cells count nowhere.
            if (Kind >= 1 && Kind <= KindCount)
                ++Removed[Kind];
            Cells[Row][Col] = EmptyKind;
            Marks[Row][Col] = cmRemoved;
        }
}

bool TGameThread::FallStep()
{
    FillBoard(Marks, cmNormal);
    int Changes = 0;
    for (int Row = BoardSize - 2; Row >= 0; --Row)
        for (int Col = 0; Col < BoardSize; ++Col)
            if (Cells[Row + 1][Col] == EmptyKind) {
                Cells[Row + 1][Col] = Cells[Row][Col];
                Cells[Row][Col] = EmptyKind;
                ++Changes;
            }
    for (int Col = 0; Col < BoardSize; ++Col)
        if (Cells[0][Col] == EmptyKind) {
            Cells[0][Col] = DrawKind();
            ++Changes;
        }
    return Changes > 0;
}

void TGameThread::SweepMarks() { FillBoard(Marks, cmSwept); }

void TGameThread::CreditRemoval()
{
    const std::int32_t Multiplier = WrapAdd(Chain, 1);
    for (int Kind = 1; Kind <= KindCount; ++Kind) {
        Collected[Kind] = WrapAdd(Collected[Kind], Removed[Kind]);
        TimeLeft = WrapAdd(TimeLeft, WrapMul(WrapMul(Removed[Kind], 300), Multiplier));
        // Per removal, not per animal: seven times this for every removal.
        Score = WrapAdd(Score, WrapMul(WrapMul(Level, 50), Multiplier));
    }
}

void TGameThread::ClearSelection()
{
    Selected = NoCell;
    SwapDir = 0;
}

bool TGameThread::SetSwapDir(TCell P)
{
    const std::int32_t dRow = Selected.Row - P.Row;
    const std::int32_t dCol = Selected.Col - P.Col;
    if (dRow == 1 && dCol == 0)
        SwapDir = 1;
    else if (dRow == 0 && dCol == -1)
        SwapDir = 2;
    else if (dRow == -1 && dCol == 0)
        SwapDir = 3;
    else if (dRow == 0 && dCol == 1)
        SwapDir = 4;
    else
        SwapDir = 0;
    return SwapDir != 0;
}

void TGameThread::ApplySelection(TCell P)
{
    if (!OnBoard(P))
        P = NoCell;
    if (SameCell(Selected, NoCell))
        Selected = P;
    else if (SameCell(P, Selected))
        ClearSelection();
    else if (!SetSwapDir(P))
        ClearSelection();
}
