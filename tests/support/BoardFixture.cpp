/*
 * Converts boards between text and cells, judges them by plain exhaustive checks, and generates
 * random ones. StretchThrough is the base of the judging: RunThrough asks it along both axes,
 * HasRun puts that question to every cell, and CountMoves puts it to trial swaps made on copies.
 * Two generators draw from the random engine the caller passes and so advance it, while
 * StateDrawnFromSeed seeds through init_genrand instead.
 */
#include "tests/support/BoardFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/BoardFill.h"
#include "engine/mt19937ar.h"

// Malformed text ends the process with a message on stderr. A row is checked for length before its
// characters are read. Digits stand for themselves, so '3' becomes kind 3, and '0' is rejected
// because empty is written '.'.
void ParseBoard(const TBoardText& Text, TBoardKinds& Cells)
{
    for (int Row = 0; Row < BoardSize; ++Row) {
        if (Text[Row].size() != BoardSize) {
            std::fprintf(stderr, "board text row %d is not %d characters long\n", Row, BoardSize);
            std::abort();
        }
        for (int Col = 0; Col < BoardSize; ++Col) {
            const char Ch = Text[Row][Col];
            if (Ch == '.') {
                Cells[Row][Col] = EmptyKind;
            } else if (Ch >= '1' && Ch <= '0' + KindCount) {
                Cells[Row][Col] = Ch - '0';
            } else {
                std::fprintf(stderr, "board text has '%c' at row %d, column %d\n", Ch, Row, Col);
                std::abort();
            }
        }
    }
}

void LayBoard(TGameState& State, const TBoardText& Text)
{
    ParseBoard(Text, State.Cells);
    FillBoard(State.Marks, cmNormal);
}

// Each row ends in a newline, the last included. A value that is neither empty nor a valid kind
// prints as '?', which ParseBoard would refuse.
std::string BoardToText(const TBoardKinds& Cells)
{
    std::string Text;
    for (const auto& Row : Cells) {
        for (const std::int32_t Kind : Row)
            Text += Kind == EmptyKind ? '.' : (Kind >= 1 && Kind <= KindCount ? static_cast<char>('0' + Kind) : '?');
        Text += '\n';
    }
    return Text;
}

bool OnTheBoard(TCell C) { return C.Row >= 0 && C.Row < BoardSize && C.Col >= 0 && C.Col < BoardSize; }

namespace {

// Length of the stretch of equal kinds through C along (dRow, dCol), C included.
int StretchThrough(const TBoardKinds& Cells, TCell C, int dRow, int dCol)
{
    const std::int32_t Kind = Cells[C.Row][C.Col];
    int Length = 1;
    // Walks backwards, then forwards, stopping at the edge or at a different kind. With equal
    // kinds in columns 3 to 5 and C in column 4, each direction adds one to the initial 1, giving
    // 3. Empty cells compare like any kind, so three in line count too.
    for (int Sign : {-1, 1}) {
        TCell Next{C.Row + Sign * dRow, C.Col + Sign * dCol};
        while (OnTheBoard(Next) && Cells[Next.Row][Next.Col] == Kind) {
            ++Length;
            Next = {Next.Row + Sign * dRow, Next.Col + Sign * dCol};
        }
    }
    return Length;
}

} // namespace

bool RunThrough(const TBoardKinds& Cells, TCell C)
{
    return StretchThrough(Cells, C, 0, 1) >= 3 || StretchThrough(Cells, C, 1, 0) >= 3;
}

bool HasRun(const TBoardKinds& Cells)
{
    for (int Row = 0; Row < BoardSize; ++Row)
        for (int Col = 0; Col < BoardSize; ++Col)
            if (RunThrough(Cells, {Row, Col}))
                return true;
    return false;
}

// Works on a copy, so the caller's board stays unchanged. Only runs through the two swapped cells
// count; one elsewhere on the board does not.
bool SwapMakesRun(const TBoardKinds& Cells, TCell A, TCell B)
{
    TBoardKinds Swapped = Cells;
    std::swap(Swapped[A.Row][A.Col], Swapped[B.Row][B.Col]);
    return RunThrough(Swapped, A) || RunThrough(Swapped, B);
}

int CountMoves(const TBoardKinds& Cells)
{
    int Moves = 0;
    for (int Row = 0; Row < BoardSize; ++Row)
        for (int Col = 0; Col < BoardSize; ++Col) {
            // Looking only right and down tries each neighbouring pair once: columns 3 and 4 of a
            // row are swapped from column 3 alone.
            if (Col + 1 < BoardSize && SwapMakesRun(Cells, {Row, Col}, {Row, Col + 1}))
                ++Moves;
            if (Row + 1 < BoardSize && SwapMakesRun(Cells, {Row, Col}, {Row + 1, Col}))
                ++Moves;
        }
    return Moves;
}

// The result may lie off the board: left from column 0 gives column -1. An unlisted direction
// returns From itself.
TCell HintTarget(TCell From, THintDir HintDir)
{
    switch (HintDir) {
    case hdLeft: return {From.Row, From.Col - 1};
    case hdDown: return {From.Row + 1, From.Col};
    case hdRight: return {From.Row, From.Col + 1};
    case hdUp: return {From.Row - 1, From.Col};
    default: return From;
    }
}

bool IsFull(const TBoardKinds& Cells) { return CountEmpty(Cells) == 0; }

int CountEmpty(const TBoardKinds& Cells)
{
    int Empty = 0;
    for (const auto& Row : Cells)
        for (const std::int32_t Kind : Row)
            Empty += Kind == EmptyKind;
    return Empty;
}

int CountMarks(const TBoardMarks& Marks, TCellMark Mark)
{
    int Count = 0;
    for (const auto& Row : Marks)
        for (const TCellMark Each : Row)
            Count += Each == Mark;
    return Count;
}

void RandomBoardWithoutRuns(std::mt19937& Random, int KindCountUsed, TBoardKinds& Cells)
{
    std::uniform_int_distribution<int> AnyKind(1, KindCountUsed);
    for (int Row = 0; Row < BoardSize; ++Row)
        for (int Col = 0; Col < BoardSize; ++Col) {
            // Only the two cells to the left and the two above can close a run
            // with this one; with three kinds or more some kind is always free.
            std::int32_t Kind;
            // Reads only cells already filled in this pass, so old contents do not matter. With
            // two kinds this could loop forever: 1, 1 to the left and 2, 2 above leave nothing to
            // draw.
            do {
                Kind = AnyKind(Random);
            } while ((Col >= 2 && Cells[Row][Col - 1] == Kind && Cells[Row][Col - 2] == Kind) ||
                     (Row >= 2 && Cells[Row - 1][Col] == Kind && Cells[Row - 2][Col] == Kind));
            Cells[Row][Col] = Kind;
        }
}

void NearlyStuckBoard(std::mt19937& Random, int Changes, TBoardKinds& Cells)
{
    // Kind (A Row + B Col) mod M: neither a run nor a move anywhere.
    struct TStripes {
        int A, B, M;
    };
    static constexpr TStripes Patterns[] = {{1, 2, 7}, {3, 1, 7}, {1, 2, 4}, {2, 1, 4}, {1, 3, 5}, {2, 1, 5}};
    const TStripes& P = Patterns[std::uniform_int_distribution<int>(0, 5)(Random)];
    // Indexed by a remainder, so it needs at least as many entries as the largest modulus, 7. With
    // {1, 2, 7}, row 2, column 3 gives 8 mod 7 = 1 and takes Relabel[1].
    std::int32_t Relabel[KindCount];
    for (int Kind = 0; Kind < KindCount; ++Kind)
        Relabel[Kind] = Kind + 1;
    std::shuffle(std::begin(Relabel), std::end(Relabel), Random);
    for (int Row = 0; Row < BoardSize; ++Row)
        for (int Col = 0; Col < BoardSize; ++Col)
            Cells[Row][Col] = Relabel[(P.A * Row + P.B * Col) % P.M];

    std::uniform_int_distribution<int> AnyCell(0, BoardSize - 1);
    std::uniform_int_distribution<int> AnyKind(1, KindCount);
    for (int Change = 0; Change < Changes; ++Change) {
        const TCell At{AnyCell(Random), AnyCell(Random)};
        const std::int32_t Old = Cells[At.Row][At.Col];
        Cells[At.Row][At.Col] = AnyKind(Random);
        // A new run must pass through the changed cell, so checking there keeps the whole board
        // free of runs. Undone or same-kind draws still use up a change, so fewer than Changes
        // cells may differ.
        if (RunThrough(Cells, At))
            Cells[At.Row][At.Col] = Old;
    }
}

// Nothing here rejects runs, so the drawn board may contain them.
TGameState StateDrawnFromSeed(std::uint32_t Seed)
{
    TGameState State;
    init_genrand(Seed);
    for (auto& Row : State.Cells)
        for (std::int32_t& Kind : Row)
            Kind = DrawKind();
    return State;
}
