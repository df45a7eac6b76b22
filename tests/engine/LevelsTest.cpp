// New games and levels: what a fresh game holds, how each level starts, and
// when a level counts as cleared.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "engine/VertialField.h"
#include "engine/mt19937ar.h"
#include "platform/Clock.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/VirtualClock.h"

namespace {

// Both NewGame tests check through this one helper. The EXPECT macros don't stop at the first
// mismatch, so a single run lists each field that is off.
void ExpectFreshGame(const TGameThread& Engine)
{
    EXPECT_EQ(Engine.Level, 1);
    EXPECT_EQ(Engine.Quota, 5);
    EXPECT_EQ(Engine.TimeLimit, 60000);
    EXPECT_EQ(Engine.TimeLeft, 60000);
    EXPECT_EQ(Engine.Score, 0);
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        EXPECT_EQ(Engine.Collected[Kind], 0) << "kind " << Kind;
    EXPECT_FALSE(Engine.LevelCleared);
    EXPECT_FALSE(Engine.TimeUp);
    EXPECT_EQ(Engine.Phase, gpIdle);
    EXPECT_EQ(Engine.Chain, 0);
    EXPECT_EQ(Engine.Selected, NoCell);
    EXPECT_EQ(Engine.SwapDir, sdNone);
    // The bonus kind is drawn at random, so only its range can be checked here.
    EXPECT_GE(Engine.BonusKind, 1);
    EXPECT_LE(Engine.BonusKind, 7);
    EXPECT_TRUE(IsFull(Engine.Cells));
    EXPECT_FALSE(HasRun(Engine.Cells));
    EXPECT_GT(CountMoves(Engine.Cells), 0);
    EXPECT_EQ(CountMarks(Engine.Marks, cmNormal), 64);
    EXPECT_TRUE(Engine.Suspended());
}

} // namespace

TEST(NewGame, CreatedEngineHoldsAFreshGameAndIsSuspended)
{
    TGameThread Engine;
    ExpectFreshGame(Engine);
}

TEST(NewGame, ResetsEverythingAPlayedGameChanged)
{
    TGameThread Engine;
    Engine.Level = 7;
    Engine.Quota = 17;
    Engine.TimeLeft = -40;
    Engine.Score = 123456;
    Engine.Collected[3] = 9;
    Engine.LevelCleared = true;
    Engine.TimeUp = true;
    Engine.Phase = gpFalling;
    Engine.Chain = 3;
    // Two neighbouring cells are picked in turn, so the selection and swap request have to be
    // reset along with the plain fields set above.
    Engine.SelectCell({2, 2});
    Engine.SelectCell({2, 3});
    Engine.SweepMarks();
    Engine.RemoveMarked();
    Engine.NewGame();
    ExpectFreshGame(Engine);
}

TEST(NewGame, DrawsTheBonusKindRightAfterTheBoard)
{
    // A seed whose first 64 draws make a settled board with a move, so that
    // the board takes exactly those and the bonus kind is the 65th draw.
    std::uint32_t Seed = 1;
    // 64 kinds for the 8 by 8 board, then one for the bonus.
    std::int32_t Draws[65];
    for (;; ++Seed) {
        std::mt19937 Reference(Seed);
        for (auto& Kind : Draws)
            Kind = static_cast<std::int32_t>(Reference() % 7U) + 1;
        TBoardKinds Board;
        for (int i = 0; i < 64; ++i)
            Board[i / 8][i % 8] = Draws[i];
        if (!HasRun(Board) && CountMoves(Board) > 0)
            break;
    }
    // The clock's reading serves as the seed, so the engine built below draws the same stream as
    // Reference. The clock has to be installed before the constructor runs, because that is where
    // the board is drawn.
    TVirtualClock VirtualClock(Seed);
    SetClock(&VirtualClock);
    TGameThread Engine;
    SetClock(nullptr);
    // The last cell holds the 64th draw, which shows that no draw was skipped or repeated before
    // the bonus.
    EXPECT_EQ(Engine.Cells[7][7], Draws[63]);
    EXPECT_EQ(Engine.BonusKind, Draws[64]);
}

struct TLevelStartCase {
    std::int32_t LevelsStarted;
    std::int32_t Quota;
    std::int32_t Bonus; // added to the score; 0 for the first level
};

// The quota is 5 + 2 * LevelsStarted, capped at 25: 9 gives 23, while 10 and 40 both give 25. The
// bonus is 4000 + 1000 * LevelsStarted without a cap, so 40 gives 44000, except that 0 earns
// nothing.
const TLevelStartCase LevelStartCases[] = {
    {0, 5, 0},      {1, 7, 5000},    {2, 9, 6000},    {4, 13, 8000},   {5, 15, 9000},
    {9, 23, 13000}, {10, 25, 14000}, {11, 25, 15000}, {12, 25, 16000}, {40, 25, 44000},
};

TEST(StartLevel, SetsQuotaClockAndLevelBonus)
{
    TGameThread Engine;
    for (const auto& Case : LevelStartCases) {
        SCOPED_TRACE(Case.LevelsStarted);
        Engine.Level = Case.LevelsStarted;
        Engine.Score = 777;
        Engine.TimeLeft = 5;
        Engine.TimeLimit = 5;
        for (int Kind = 1; Kind <= KindCount; ++Kind)
            Engine.Collected[Kind] = 40;
        // Reseeding in each round makes the bonus kind the first draw of seed 99, whatever the
        // earlier rounds consumed.
        init_genrand(99U);
        Engine.StartLevel();
        EXPECT_EQ(Engine.Level, Case.LevelsStarted + 1);
        EXPECT_EQ(Engine.Quota, Case.Quota);
        EXPECT_EQ(Engine.TimeLimit, 60000);
        EXPECT_EQ(Engine.TimeLeft, 60000);
        EXPECT_EQ(Engine.Score, 777 + Case.Bonus);
        // Starting the first level clears nothing, so the flag stays false only for 0.
        EXPECT_EQ(Engine.LevelCleared, Case.LevelsStarted > 0);
        for (int Kind = 1; Kind <= KindCount; ++Kind)
            EXPECT_EQ(Engine.Collected[Kind], 0) << "kind " << Kind;
        EXPECT_EQ(Engine.BonusKind, static_cast<std::int32_t>(std::mt19937(99U)() % 7U) + 1);
    }
}

// Level 1 earns 5000: INT32_MAX - 1000 + 5000 is 4000 past the maximum, and the first step past it
// lands on INT32_MIN, leaving 3999.
TEST(StartLevel, LevelBonusWrapsAt32Bits)
{
    TGameThread Engine;
    Engine.Level = 1;
    Engine.Score = INT32_MAX - 1000;
    Engine.StartLevel();
    EXPECT_EQ(Engine.Score, INT32_MIN + 3999);
}

TEST(CheckLevelCleared, EveryKindMustReachTheQuota)
{
    TGameThread Engine;
    ASSERT_EQ(Engine.Quota, 5);
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        Engine.Collected[Kind] = 30;
    // One kind a single animal short must hold the level back, however far the others exceed the
    // quota.
    Engine.Collected[7] = 4;
    Engine.CheckLevelCleared();
    EXPECT_EQ(Engine.Level, 1);
    EXPECT_FALSE(Engine.LevelCleared);
    EXPECT_EQ(Engine.Collected[1], 30);

    // Exactly the quota is enough. The check then starts the next level itself, hence the new
    // quota of 7 and the zeroed counts.
    Engine.Collected[7] = 5;
    Engine.CheckLevelCleared();
    EXPECT_EQ(Engine.Level, 2);
    EXPECT_TRUE(Engine.LevelCleared);
    EXPECT_EQ(Engine.Quota, 7);
    EXPECT_EQ(Engine.Collected[1], 0);
}
