// The engine's hot paths allocate nothing: every step, search and hand-over
// works on the fixed arrays of the game state and on the stack. This binary
// replaces the global operator new to count every allocation made anywhere.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "BoardFixture.h"
#include "Boards.h"
#include "EngineHarness.h"
#include "VertialField.h"

namespace {
// The count is atomic because the last test allocates and reads it from more than one thread. Its
// constant initialisation means it is ready before any start-up code that allocates.
std::atomic<long> Allocations{0};

void* CountedAllocation(std::size_t Size)
{
    Allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the code would take for a failure, so a request for zero
    // bytes asks for one.
    if (void* Block = std::malloc(Size ? Size : 1))
        return Block;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t Size) { return CountedAllocation(Size); }
void* operator new[](std::size_t Size) { return CountedAllocation(Size); }
// Every block comes from malloc, so all the delete forms must be replaced together with new and
// hand it back to free.
void operator delete(void* Block) noexcept { std::free(Block); }
void operator delete[](void* Block) noexcept { std::free(Block); }
void operator delete(void* Block, std::size_t) noexcept { std::free(Block); }
void operator delete[](void* Block, std::size_t) noexcept { std::free(Block); }

namespace {

// Counts allocations on any thread while Fn runs. Frees do not lower the result, so a block taken
// and released at once still shows.
template <typename TFn>
long AllocationsDuring(TFn&& Fn)
{
    const long Before = Allocations.load();
    Fn();
    return Allocations.load() - Before;
}

} // namespace

TEST(Allocations, CountingWorks)
{
    // Without this check, a counter that never moved would let every expected zero below pass.
    EXPECT_EQ(AllocationsDuring([] { delete new int(1); }), 1);
}

TEST(Allocations, RulesSearchAndLevelsAllocateNothing)
{
    TGameThread Engine;
    TCell Cell;
    THintDir Dir;
    LayBoard(Engine, OnlyMoveFoundLast);
    EXPECT_EQ(AllocationsDuring([&] { Engine.NoMoveLeft(Cell, Dir); }), 0) << "NoMoveLeft";
    EXPECT_EQ(AllocationsDuring([&] { Engine.FindHint(Cell, Dir); }), 0) << "FindHint";
    EXPECT_EQ(AllocationsDuring([&] { Engine.FindRuns(); }), 0) << "FindRuns";
    // The sweep marks all 64 cells, so the removal empties the board and the loop has to refill it
    // completely before FallStep returns false.
    EXPECT_EQ(AllocationsDuring([&] {
                  Engine.SweepMarks();
                  Engine.RemoveMarked();
                  Engine.CreditRemoval();
                  while (Engine.FallStep()) {
                  }
              }),
              0)
        << "sweep, removal, credit and falls";
    EXPECT_EQ(AllocationsDuring([&] {
                  Engine.SelectCell({3, 3});
                  Engine.SelectCell({3, 4});
                  Engine.ReadState();
              }),
              0)
        << "selection and reading the state";
    EXPECT_EQ(AllocationsDuring([&] { Engine.NewBoard(); }), 0) << "NewBoard";
    EXPECT_EQ(AllocationsDuring([&] {
                  Engine.StartLevel();
                  Engine.CheckLevelCleared();
                  Engine.NewGame();
              }),
              0)
        << "levels and new games";
}

TEST(Allocations, PhaseStepsAllocateNothing)
{
    TGameThread Engine;
    LayBoard(Engine, CascadeBoard);
    Engine.SelectCell({2, 4});
    Engine.SelectCell({1, 4});
    // A whole cascade, step by step, then a board without a move swept and rebuilt.
    EXPECT_EQ(AllocationsDuring([&] {
                  // The step comes before the test, so an engine that is still in gpIdle gets to
                  // act on the selected swap.
                  do
                      Engine.RunPhaseStep();
                  while (Engine.Phase != gpIdle);
              }),
              0);
    LayBoard(Engine, NoMoveBoard);
    Engine.Phase = gpCheckMoves;
    EXPECT_EQ(AllocationsDuring([&] {
                  do
                      Engine.RunPhaseStep();
                  while (Engine.Phase != gpIdle);
              }),
              0);
}

TEST(Allocations, EngineThreadPlaysALevelToItsEndWithoutAllocating)
{
    TEngineHarness H;
    H.RecordFrames = false;
    TGameThread& Engine = H.Engine();
    LayBoard(Engine, OnlyMoveAtTopLeft);
    // Kind 1 starts three short of the others, so removing one run of three 1s brings it level: 2
    // + 3 = 5.
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        Engine.Collected[Kind] = 5;
    Engine.Collected[1] = 2;
    long AtFirstRepaint = 0;
    // -1 means that no frame with a cleared level has been seen yet; ServeUntil waits for it to
    // turn non-negative.
    long AtFinalRepaint = -1;
    H.OnRepaint = [&](const TGameState& Frame) {
        // The baseline is taken at the first repaint, which keeps thread start-up out of the
        // count, and before the two clicks that ask for the swap.
        if (H.Repaints == 1) {
            AtFirstRepaint = Allocations.load();
            Engine.SelectCell({0, 0});
            Engine.SelectCell({0, 1});
        }
        if (Frame.LevelCleared)
            AtFinalRepaint = Allocations.load();
    };
    // Resumed last, so the engine thread starts with the board, the counts and the callback
    // already in place.
    Engine.Resume();
    // A swap, its run removed and credited, the fall, the level-clear sequence
    // with its new board, and every repaint hand-over on the way.
    ASSERT_TRUE(H.ServeUntil([&] { return AtFinalRepaint >= 0; }));
    // Shows that real play lay between the two readings; a difference of zero over a few frames
    // would prove little.
    EXPECT_GT(H.Repaints, 15);
    EXPECT_EQ(AtFinalRepaint - AtFirstRepaint, 0);
}
