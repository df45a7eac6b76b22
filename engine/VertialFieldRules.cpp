// The board rules: new boards, runs, removal, falls, crediting and selection.
#include "engine/VertialField.h"

#include "engine/BoardFill.h"
#include "engine/Wrap32.h"
#include "engine/mt19937ar.h"
#include "platform/Clock.h"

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
        THintDir IgnoredDir;
        if (!NoMoveLeft(Ignored, IgnoredDir))
            break;
        // No move: throw the board away and build another from a fresh seed.
    }
    FillBoard(Marks, cmNormal);
}

bool TGameThread::FindRuns()
{
    FillBoard(Marks, cmNormal);
    const bool Across = MarkRunsAlong(0, 1);
    const bool Down = MarkRunsAlong(1, 0);
    return Across || Down;
}

// One pass over the board in reading order: every stretch of equal kinds
// along (StepRow, StepCol) is measured once, from its first cell, and marked
// when it is three or more long.
bool TGameThread::MarkRunsAlong(int StepRow, int StepCol)
{
    bool Found = false;
    FillBoard(Visited, false);
    for (int Row = 0; Row < BoardSize; ++Row)
        for (int Col = 0; Col < BoardSize; ++Col) {
            if (Visited[Row][Col])
                continue;
            Visited[Row][Col] = true;
            const std::int32_t Kind = Cells[Row][Col];
            int Length = 1;
            for (int R = Row + StepRow, C = Col + StepCol; R < BoardSize && C < BoardSize && Cells[R][C] == Kind;
                 R += StepRow, C += StepCol) {
                ++Length;
                Visited[R][C] = true;
            }
            if (Length >= 3) {
                Found = true;
                for (int Step = 0; Step < Length; ++Step)
                    Marks[Row + Step * StepRow][Col + Step * StepCol] = cmMatched;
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
    SwapDir = sdNone;
}

bool TGameThread::SetSwapDir(TCell P)
{
    const std::int32_t dRow = Selected.Row - P.Row;
    const std::int32_t dCol = Selected.Col - P.Col;
    if (dRow == 1 && dCol == 0)
        SwapDir = sdUp;
    else if (dRow == 0 && dCol == -1)
        SwapDir = sdRight;
    else if (dRow == -1 && dCol == 0)
        SwapDir = sdDown;
    else if (dRow == 0 && dCol == 1)
        SwapDir = sdLeft;
    else
        SwapDir = sdNone;
    return SwapDir != sdNone;
}

void TGameThread::ApplySelection(TCell P)
{
    if (!OnBoard(P))
        P = NoCell;
    if (SameCell(Selected, NoCell))
        Selected = P;
    else if (SameCell(P, Selected) || !SetSwapDir(P)) // the same cell again, or one no swap reaches
        ClearSelection();
}
