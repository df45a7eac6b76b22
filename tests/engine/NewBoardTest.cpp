// New boards: settled, holding a move, taken from the tick counter's seed,
// and built again from the next tick when they hold no move.
#include <gtest/gtest.h>

#include <random>

#include "engine/BoardFill.h"
#include "engine/VertialField.h"
#include "platform/Clock.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/VirtualClock.h"

namespace {

class NewBoard : public ::testing::Test {
protected:
    TGameThread Engine;

    // Builds a board on a virtual clock starting at Tick; returns the last
    // tick read, the seed of the board that was kept.
    std::uint32_t BuildAt(std::uint32_t Tick)
    {
        TVirtualClock VirtualClock(Tick);
        SetClock(&VirtualClock);
        Engine.NewBoard();
        SetClock(nullptr);
        return VirtualClock.Peek();
    }
};

// The 64 kinds a seed's first draws put on the board, row by row.
void FirstDraws(std::uint32_t Seed, TBoardKinds& Cells)
{
    std::mt19937 Reference(Seed);
    for (auto& Row : Cells)
        for (auto& Kind : Row)
            Kind = static_cast<std::int32_t>(Reference() % 7U) + 1;
}

} // namespace

TEST_F(NewBoard, IsFullSettledHoldsAMoveAndCreditsNothing)
{
    for (std::uint32_t Tick = 1; Tick <= 300; ++Tick) {
        Engine.TimeLeft = 1234;
        Engine.Score = 5678;
        for (int Kind = 1; Kind <= KindCount; ++Kind)
            Engine.Collected[Kind] = Kind;
        FillBoard(Engine.Marks, cmSwept);

        BuildAt(Tick);
        ASSERT_TRUE(IsFull(Engine.Cells)) << "tick " << Tick << "\n" << BoardToText(Engine.Cells);
        ASSERT_FALSE(HasRun(Engine.Cells)) << "tick " << Tick << "\n" << BoardToText(Engine.Cells);
        ASSERT_GT(CountMoves(Engine.Cells), 0) << "tick " << Tick << "\n" << BoardToText(Engine.Cells);
        ASSERT_EQ(CountMarks(Engine.Marks, cmNormal), 64);
        ASSERT_EQ(Engine.TimeLeft, 1234);
        ASSERT_EQ(Engine.Score, 5678);
        for (int Kind = 1; Kind <= KindCount; ++Kind)
            ASSERT_EQ(Engine.Collected[Kind], Kind);
    }
}

TEST_F(NewBoard, SameTickGivesTheSameBoard)
{
    BuildAt(900000U);
    TBoardKinds First = Engine.Cells;
    BuildAt(900001U);
    EXPECT_FALSE(Engine.Cells == First);
    BuildAt(900000U);
    EXPECT_TRUE(Engine.Cells == First);
}

TEST_F(NewBoard, SettledFirstDrawsAreKeptAsDrawnRowByRow)
{
    TBoardKinds Draws;
    std::uint32_t Seed = 1;
    for (;; ++Seed) {
        FirstDraws(Seed, Draws);
        if (!HasRun(Draws) && CountMoves(Draws) > 0)
            break;
    }
    EXPECT_EQ(BuildAt(Seed), Seed) << "a board with a move is kept: one tick read";
    EXPECT_TRUE(Engine.Cells == Draws) << "seed " << Seed << ": expected\n"
                                       << BoardToText(Draws) << "got\n"
                                       << BoardToText(Engine.Cells);
}

TEST_F(NewBoard, BoardWithoutAMoveIsBuiltAgainFromTheNextTick)
{
    // Find a tick whose board is thrown away: building then reads the clock again.
    std::uint32_t Tick = 1;
    std::uint32_t Kept = 0;
    for (; Tick < 400000; ++Tick) {
        Kept = BuildAt(Tick);
        if (Kept != Tick)
            break;
    }
    ASSERT_NE(Kept, Tick) << "no board without a move within the ticks tried";
    EXPECT_GT(Kept, Tick);
    TBoardKinds Rebuilt = Engine.Cells;
    EXPECT_EQ(BuildAt(Kept), Kept);
    EXPECT_TRUE(Engine.Cells == Rebuilt) << "the board kept is the one of the last seed";
}
