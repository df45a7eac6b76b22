// Two states look alike exactly when their frame keys are equal: each field
// a key holds changed alone, and fields no key holds.
#include <gtest/gtest.h>

#include <functional>

#include "boardview/FrameKeys.h"
#include "tests/support/Boards.h"

namespace {

TGameState Playing()
{
    TGameState State;
    LayBoard(State, OnlyMoveAtTopLeft);
    State.Level = 3;
    State.Quota = 9;
    State.Score = 1400;
    State.TimeLimit = 60000;
    State.TimeLeft = 41234;
    State.Collected[2] = 4;
    return State;
}

// No case says whether its two states should look alike. Only the two answers are compared, so a
// case fails when LooksAlike and the frame keys disagree, whichever of them says the states are
// equal.
TEST(LooksAlike, IsTheFrameKeysEquality)
{
    struct TCase {
        const char* Name;
        std::function<void(TGameState&)> Change;
    };
    // The first case changes nothing and is the one where both states are the same throughout. The
    // cell case steps to the next kind and wraps round, so the cell always changes and still holds
    // a kind: 3 becomes 4, and KindCount becomes 1.
    const TCase Cases[] = {
        {"nothing", [](TGameState&) {}},
        {"the clock within a gauge step", [](TGameState& S) { S.TimeLeft -= 1; }},
        {"the clock by a gauge step", [](TGameState& S) { S.TimeLeft -= 600; }},
        {"the time limit", [](TGameState& S) { S.TimeLimit += 6000; }},
        {"the score", [](TGameState& S) { S.Score += 10; }},
        {"the level", [](TGameState& S) { S.Level += 1; }},
        {"the quota", [](TGameState& S) { S.Quota += 1; }},
        {"a kind's count", [](TGameState& S) { S.Collected[7] += 1; }},
        {"a cell", [](TGameState& S) { S.Cells[7][7] = S.Cells[7][7] % KindCount + 1; }},
        {"a mark", [](TGameState& S) { S.Marks[3][4] = cmMatched; }},
        {"the selection",
         [](TGameState& S) {
             S.Selected = {2, 5};
         }},
        {"a chain's banner",
         [](TGameState& S) {
             S.Chain = 2;
             S.Phase = gpCheckChain;
         }},
        {"the swap asked for", [](TGameState& S) { S.SwapDir = sdUp; }},
        {"the removed counts", [](TGameState& S) { S.Removed[1] = 3; }},
        {"the cells visited", [](TGameState& S) { S.Visited[1][1] = true; }},
    };
    const TGameState Before = Playing();
    for (const TCase& Case : Cases) {
        // A fresh copy for each case, so that one case's change doesn't carry over into the next.
        TGameState After = Before;
        Case.Change(After);
        EXPECT_EQ(LooksAlike(Before, After), FrameKeyOf(Before) == FrameKeyOf(After)) << Case.Name;
        // The order of the two states must not matter.
        EXPECT_EQ(LooksAlike(After, Before), LooksAlike(Before, After)) << Case.Name;
    }
}

} // namespace
