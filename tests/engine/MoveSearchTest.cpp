// The move search: where it looks, what it reports, and that it agrees with
// trying every swap by hand.
#include <gtest/gtest.h>

#include <random>

#include "engine/BoardFill.h"
#include "engine/VertialField.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/Boards.h"

namespace {

class MoveSearch : public ::testing::Test {
protected:
    TGameThread Engine;

    void SetAllMarks(TCellMark Mark) { FillBoard(Engine.Marks, Mark); }
};

// The four shapes of an almost complete run the search tests at every cell,
// as they lie on the copy (each is also met in three more orientations):
// a, the pair straight ahead beyond the target cell; b, the pair beside the
// target cell one row down; c, the same one row up; d, the target cell
// between the pair.
struct TOnlyMoveCase {
    const char* Name;
    const TBoardText* Board;
    TCell Cell;
    THintDir Dir;
};

const TOnlyMoveCase OnlyMoveCases[] = {
    {"a, unturned", &OnlyMoveAtTopLeft, {0, 0}, hdRight},
    {"a, after one turn", &OnlyMoveAfterOneTurn, {6, 3}, hdUp},
    {"a, after two turns", &OnlyMoveAfterTwoTurns, {2, 3}, hdLeft},
    {"a, after three turns", &OnlyMoveAfterThreeTurns, {1, 5}, hdDown},
    {"d, unturned", &OnlyMoveBetweenAPair, {5, 6}, hdRight},
    {"c, after three turns: pair below the target, found last", &OnlyMoveFoundLast, {5, 0}, hdRight},
};

} // namespace

TEST(HintDirections, KeepTheirCodesAndNames)
{
    const struct {
        THintDir Dir;
        int Code;
        const char* Name;
    } Directions[] = {
        {hdNone, 0, "-"}, {hdLeft, 1, "LEFT"}, {hdDown, 2, "DOWN"}, {hdRight, 3, "RIGHT"}, {hdUp, 4, "UP"}};
    for (const auto& D : Directions) {
        EXPECT_EQ(int(D.Dir), D.Code);
        EXPECT_STREQ(DirNames[D.Dir], D.Name);
    }
}

TEST_F(MoveSearch, FindsTheOnlyMoveAndClearsTheMarks)
{
    for (const auto& Case : OnlyMoveCases) {
        SCOPED_TRACE(Case.Name);
        LayBoard(Engine, *Case.Board);
        ASSERT_EQ(CountMoves(Engine.Cells), 1) << "fixture should hold exactly one move";
        SetAllMarks(cmMatched);
        TBoardKinds Before = Engine.Cells;

        TCell Cell{-5, -5};
        THintDir Dir = hdNone;
        EXPECT_FALSE(Engine.NoMoveLeft(Cell, Dir));
        EXPECT_EQ(Cell, Case.Cell);
        EXPECT_EQ(Dir, Case.Dir) << "hint " << DirNames[Dir < 5 ? Dir : 0];
        EXPECT_EQ(CountMarks(Engine.Marks, cmNormal), 64);
        EXPECT_EQ(Before, Engine.Cells) << "the search changed the board";
    }
}

TEST_F(MoveSearch, HintGivesTheSameAnswerAndLeavesTheMarksAlone)
{
    for (const auto& Case : OnlyMoveCases) {
        SCOPED_TRACE(Case.Name);
        LayBoard(Engine, *Case.Board);
        // Marks the engine may have set for a removal in progress.
        SetAllMarks(cmNormal);
        Engine.Marks[3][3] = cmMatched;
        Engine.Marks[0][7] = cmRemoved;
        Engine.Marks[7][0] = cmSwept;
        TBoardMarks MarksBefore = Engine.Marks;

        TCell Cell{-5, -5};
        THintDir Dir = hdNone;
        EXPECT_FALSE(Engine.FindHint(Cell, Dir));
        EXPECT_EQ(Cell, Case.Cell);
        EXPECT_EQ(Dir, Case.Dir);
        EXPECT_EQ(MarksBefore, Engine.Marks);
    }
}

TEST_F(MoveSearch, BoardWithoutAMoveIsSweptAndReportsNoMove)
{
    LayBoard(Engine, NoMoveBoard);
    ASSERT_EQ(CountMoves(Engine.Cells), 0);
    TCell Cell{-5, -5};
    THintDir Dir{9};
    EXPECT_TRUE(Engine.NoMoveLeft(Cell, Dir));
    EXPECT_EQ(CountMarks(Engine.Marks, cmSwept), 64);
    // Callers ignore them, but they must not look like a move either.
    EXPECT_EQ(Dir, 9) << "the direction is not written when there is no move";
    EXPECT_EQ(Cell, (TCell{7, 7}));

    SetAllMarks(cmRemoved);
    EXPECT_TRUE(Engine.FindHint(Cell, Dir));
    EXPECT_EQ(CountMarks(Engine.Marks, cmRemoved), 64) << "a hint never sweeps the board";
}

TEST_F(MoveSearch, UnturnedScanComesBeforeAnyTurn)
{
    // Two moves: (6, 3) up, met only after one turn, and (7, 4) right in the
    // bottom row, met by the unturned scan.
    LayBoard(Engine, {"13572461", "24643572", "35724613", "46115724", "57216135", "61357246", "72411357", "13571411"});
    ASSERT_EQ(CountMoves(Engine.Cells), 2);
    TCell Cell;
    THintDir Dir;
    ASSERT_FALSE(Engine.NoMoveLeft(Cell, Dir));
    EXPECT_EQ(Cell, (TCell{7, 4}));
    EXPECT_EQ(Dir, hdRight);
}

TEST(MoveSearchRotation, QuarterTurnClockwiseAndFourTurnsAreTheStart)
{
    TBoardKinds Board;
    for (int R = 0; R < BoardSize; ++R)
        for (int C = 0; C < BoardSize; ++C)
            Board[R][C] = R * 8 + C;
    RotateBoard(Board);
    for (int R = 0; R < BoardSize; ++R)
        for (int C = 0; C < BoardSize; ++C)
            ASSERT_EQ(Board[C][7 - R], R * 8 + C)
                << "(" << R << ", " << C << ") must move to (" << C << ", " << 7 - R << ")";
    EXPECT_EQ(Board[0][7], 0) << "the top-left corner goes to the top-right";
    for (int Turn = 0; Turn < 3; ++Turn)
        RotateBoard(Board);
    for (int R = 0; R < BoardSize; ++R)
        for (int C = 0; C < BoardSize; ++C)
            ASSERT_EQ(Board[R][C], R * 8 + C);
}

// On full boards without runs the search must find a move exactly when some
// swap of neighbours makes a run, and the move it names must make one.
TEST_F(MoveSearch, AgreesWithTryingEverySwap)
{
    std::mt19937 Random(20240601U);
    int WithMove = 0;
    int WithoutMove = 0;
    for (int Round = 0; Round < 6000; ++Round) {
        // Random boards hold many moves; nearly stuck ones none or a few, at
        // random places, which tests the bounds of every shape.
        if (Round % 2 == 0)
            RandomBoardWithoutRuns(Random, 3 + Round / 2 % 5, Engine.Cells);
        else
            NearlyStuckBoard(Random, Round / 2 % 4, Engine.Cells);
        ASSERT_FALSE(HasRun(Engine.Cells)) << BoardToText(Engine.Cells);
        const int Moves = CountMoves(Engine.Cells);
        TCell Cell{-5, -5};
        THintDir Dir = hdNone;
        const bool NoMove = Engine.NoMoveLeft(Cell, Dir);
        ASSERT_EQ(NoMove, Moves == 0) << Moves << " swaps make a run on\n" << BoardToText(Engine.Cells);
        if (NoMove) {
            ++WithoutMove;
            continue;
        }
        ++WithMove;
        const TCell Target = HintTarget(Cell, Dir);
        ASSERT_TRUE(OnTheBoard(Cell) && OnTheBoard(Target)) << BoardToText(Engine.Cells);
        ASSERT_TRUE(SwapMakesRun(Engine.Cells, Cell, Target))
            << "reported (" << Cell.Row << ", " << Cell.Col << ") " << DirNames[Dir] << " on\n"
            << BoardToText(Engine.Cells);
    }
    // Both answers must have been tested often for the agreement to mean anything.
    EXPECT_GT(WithMove, 3000);
    EXPECT_GT(WithoutMove, 900);
}

// On any board, even with runs or empty cells, the animal named lands in a
// run of its own kind.
TEST_F(MoveSearch, ReportedMoveAlwaysCompletesARunOfTheMovedKind)
{
    std::mt19937 Random(77U);
    std::uniform_int_distribution<int> AnyKind(0, KindCount);
    int Reported = 0;
    for (int Round = 0; Round < 3000; ++Round) {
        for (auto& Row : Engine.Cells)
            for (auto& Kind : Row)
                Kind = AnyKind(Random);
        TCell Cell;
        THintDir Dir;
        if (Engine.NoMoveLeft(Cell, Dir))
            continue;
        ++Reported;
        const TCell Target = HintTarget(Cell, Dir);
        ASSERT_TRUE(OnTheBoard(Cell) && OnTheBoard(Target));
        TBoardKinds Swapped = Engine.Cells;
        std::swap(Swapped[Cell.Row][Cell.Col], Swapped[Target.Row][Target.Col]);
        ASSERT_TRUE(RunThrough(Swapped, Target))
            << "reported (" << Cell.Row << ", " << Cell.Col << ") " << DirNames[Dir] << " on\n"
            << BoardToText(Engine.Cells);
    }
    EXPECT_GT(Reported, 2000);
}
