// Single phase steps on a suspended engine: what each step does to the board
// and which phase it goes to. The loop around them is tested in EngineLoopTest.
#include <gtest/gtest.h>

#include "engine/VertialField.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/Boards.h"

namespace {

// Runs the engine's phases one at a time with no loop around them. A test lays a board, then
// either clicks cells or sets Phase and Chain by hand, and Step runs a single RunPhaseStep and
// returns the phase it led to. The Engine of the fixture carries board, marks and selection from
// one Step to the next, so the order of the calls is part of each test.
class PhaseSteps : public ::testing::Test {
protected:
    TGameThread Engine;

    TGamePhase Step()
    {
        Engine.RunPhaseStep();
        return Engine.Phase;
    }
};

} // namespace

TEST_F(PhaseSteps, SwapBackUndoesTheSwapPerformedEvenAfterFurtherClicks)
{
    LayBoard(Engine, OnlyMoveAtTopLeft);
    TBoardKinds Start = Engine.Cells;
    Engine.SelectCell({4, 4});
    Engine.SelectCell({4, 5});
    ASSERT_EQ(Step(), gpSwap);
    ASSERT_EQ(Step(), gpCheckSwap);
    EXPECT_EQ(Engine.Cells[4][4], Start[4][5]);
    EXPECT_EQ(Engine.Cells[4][5], Start[4][4]);

    // The player aims a new swap elsewhere before the engine swaps back.
    Engine.SelectCell({4, 4});
    Engine.SelectCell({0, 0});
    Engine.SelectCell({0, 1});
    // A swap back that followed the current selection would exchange {0, 0} and {0, 1} and leave
    // {4, 4} and {4, 5} swapped; comparing the whole board with Start catches both.
    ASSERT_EQ(Step(), gpSwapBack);
    ASSERT_EQ(Step(), gpIdle);
    EXPECT_EQ(Start, Engine.Cells) << BoardToText(Engine.Cells);
    EXPECT_EQ(Engine.Selected, NoCell);
    EXPECT_EQ(Engine.SwapDir, sdNone);
}

TEST_F(PhaseSteps, RequestCancelledBeforeTheSwapSwapsNothing)
{
    LayBoard(Engine, OnlyMoveAtTopLeft);
    TBoardKinds Start = Engine.Cells;
    Engine.SelectCell({0, 0});
    Engine.SelectCell({0, 1});
    ASSERT_EQ(Step(), gpSwap);
    Engine.SelectCell({0, 0}); // deselect: the request is gone
    ASSERT_EQ(Step(), gpCheckSwap);
    // The swap back still runs although nothing was exchanged, so it must undo nothing either.
    ASSERT_EQ(Step(), gpSwapBack);
    ASSERT_EQ(Step(), gpIdle);
    EXPECT_EQ(Start, Engine.Cells) << BoardToText(Engine.Cells);
}

TEST_F(PhaseSteps, ChainCountsOnlyWithinOneCascade)
{
    // The only run is the three 1s that start the last string.
    LayBoard(Engine, {"24624624", "35735735", "46246246", "57357357", "62462462", "73573573", "24624624", "11135735"});
    Engine.SelectCell({3, 3});
    Engine.Phase = gpCheckSwap;
    // Starting from 5 makes the reset to 0 visible.
    Engine.Chain = 5;
    ASSERT_EQ(Step(), gpRemove);
    EXPECT_EQ(Engine.Chain, 0) << "runs of the player's swap are removed with Chain 0";
    EXPECT_EQ(Engine.Selected, NoCell);

    // gpRemove was reached but not run, so the same run is still there for each further check to
    // find, and Chain goes from 0 to 1 to 2.
    Engine.Phase = gpCheckChain;
    Engine.SelectCell({3, 3});
    ASSERT_EQ(Step(), gpRemove);
    EXPECT_EQ(Engine.Chain, 1);
    EXPECT_EQ(Engine.Selected, NoCell);
    Engine.Phase = gpCheckChain;
    ASSERT_EQ(Step(), gpRemove);
    EXPECT_EQ(Engine.Chain, 2);

    LayBoard(Engine, OnlyMoveAtTopLeft);
    Engine.Phase = gpCheckChain;
    Engine.SelectCell({3, 3});
    ASSERT_EQ(Step(), gpCheckMoves);
    EXPECT_EQ(Engine.Chain, 0);
    EXPECT_EQ(Engine.Selected, (TCell{3, 3})) << "a selection made during a cascade survives its end";
}

TEST_F(PhaseSteps, BoardWithoutAMoveIsSweptEmptiedAndRebuiltWithoutCredit)
{
    LayBoard(Engine, NoMoveBoard);
    Engine.Phase = gpCheckMoves;
    const std::int32_t Score = Engine.Score;
    const std::int32_t TimeLeft = Engine.TimeLeft;
    ASSERT_EQ(Step(), gpNoMove);
    EXPECT_EQ(CountMarks(Engine.Marks, cmSwept), 64);
    ASSERT_EQ(Step(), gpRebuild);
    EXPECT_EQ(CountEmpty(Engine.Cells), 64);
    EXPECT_EQ(CountMarks(Engine.Marks, cmRemoved), 64);
    ASSERT_EQ(Step(), gpIdle);
    EXPECT_TRUE(IsFull(Engine.Cells));
    EXPECT_FALSE(HasRun(Engine.Cells));
    EXPECT_GT(CountMoves(Engine.Cells), 0);
    EXPECT_EQ(Engine.Score, Score);
    EXPECT_EQ(Engine.TimeLeft, TimeLeft);
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        EXPECT_EQ(Engine.Collected[Kind], 0);

    // A board that holds a move goes straight to gpIdle, with no cell marked.
    LayBoard(Engine, OnlyMoveAtTopLeft);
    Engine.Phase = gpCheckMoves;
    ASSERT_EQ(Step(), gpIdle);
    EXPECT_EQ(CountMarks(Engine.Marks, cmNormal), 64);
}
