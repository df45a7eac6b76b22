// The idle engine's wait: the deadline it waits for, against the frame key it
// stands in for; the same scripted games played with 1-ms idle turns and with
// the waiting engine, frame by frame; and clicks, closes and suspensions that
// arrive in the middle of a long wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "boardview/FrameKeys.h"
#include "engine/VertialField.h"
#include "engine/mt19937ar.h"
#include "platform/TThread.h"
#include "tests/support/Boards.h"
#include "tests/support/EngineHarness.h"

namespace {

TGameState IdleState(std::int32_t TimeLimit, std::int32_t TimeLeft)
{
    TGameState State;
    LayBoard(State, OnlyMoveAtTopLeft);
    State.TimeLimit = TimeLimit;
    State.TimeLeft = TimeLeft;
    return State;
}

} // namespace

TEST(IdleDeadline, IsTheFirstChargeThatChangesTheFrameOrRunsTheTimeOut)
{
    // Brute force: walking TimeLeft up from 0, the first change below L is
    // one step away when L - 1 looks different, else one further than for L - 1.
    const std::int32_t Limits[] = {-5, 0, 1, 2, 3, 7, 99, 100, 101, 199, 250, 999, 1001, 60000, 61234};
    for (const std::int32_t Limit : Limits) {
        const std::int32_t Highest = (Limit > 0 ? 2 * Limit : 0) + 5; // above the limit too
        std::uint32_t Expected = 1;                                   // from 0 the next charge runs the time out
        for (std::int32_t Left = 0; Left <= Highest; ++Left) {
            if (Left > 0)
                Expected = LooksAlike(IdleState(Limit, Left - 1), IdleState(Limit, Left)) ? Expected + 1 : 1;
            ASSERT_EQ(MsUntilClockShows(IdleState(Limit, Left)), Expected) << "limit " << Limit << ", left " << Left;
        }
    }
}

TEST(IdleDeadline, HoldsFarAboveTheLimit)
{
    // The gauge shows 100 % until TimeLeft falls below the limit; the charge
    // that takes it there is the deadline, and one less changes nothing.
    const std::int32_t Lefts[] = {60001, 123456, 2147483647};
    for (const std::int32_t Left : Lefts) {
        const TGameState State = IdleState(60000, Left);
        const std::uint32_t Ms = MsUntilClockShows(State);
        EXPECT_EQ(Ms, static_cast<std::uint32_t>(Left) - 60000U + 1U) << Left;
        EXPECT_TRUE(LooksAlike(State, IdleState(60000, static_cast<std::int32_t>(Left - (Ms - 1)))));
        EXPECT_FALSE(LooksAlike(State, IdleState(60000, static_cast<std::int32_t>(Left - Ms))));
    }
}

namespace {

struct TClick {
    std::uint32_t At; // ms after the engine is first resumed
    TCell Cell;
};

struct TGameScript {
    const char* Name;
    void (*Lay)(TGameThread& Engine);
    std::uint32_t Seed;
    std::vector<TClick> Clicks;
    std::uint32_t CloseAt; // 0: played until the time is up
    bool ClearsALevel;
};

void PrintTo(const TGameScript& Script, std::ostream* Out) { *Out << Script.Name; }

void LayOneMoveBoard(TGameThread& Engine) { LayBoard(Engine, OnlyMoveAtTopLeft); }

void LayLevelOneMoveFromClear(TGameThread& Engine)
{
    LayBoard(Engine, OnlyMoveAtTopLeft);
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        Engine.Collected[Kind] = 5;
    Engine.Collected[1] = 2; // the one move's run of 1s meets the quota
}

void LayClockAboveTheLimit(TGameThread& Engine)
{
    LayBoard(Engine, OnlyMoveAtTopLeft);
    Engine.TimeLeft = 61234;
}

void LayLastMilliseconds(TGameThread& Engine)
{
    LayBoard(Engine, OnlyMoveAtTopLeft);
    Engine.TimeLeft = 650;
}

const TGameScript Scripts[] = {
    {"a swap with a run after a long idle, clicks during the removal, idle until the time is up",
     LayOneMoveBoard,
     107,
     {{2500, {0, 0}}, {2503, {0, 1}}, {2600, {5, 5}}, {2601, {5, 6}}},
     0,
     false},
    {"selections and a swap without a run amid long waits, closed in the middle of a wait",
     LayOneMoveBoard,
     107,
     {{1234, {4, 4}}, {4321, {4, 4}}, {7000, {4, 4}}, {7001, {4, 5}}},
     15555,
     false},
    {"clicks on the ticks the gauge steps and right after",
     LayOneMoveBoard,
     107,
     {{1, {2, 2}}, {601, {2, 2}}, {1201, {3, 3}}, {1202, {3, 3}}},
     3000,
     false},
    {"a level cleared after a long idle, then idle in the next level, closed in a wait",
     LayLevelOneMoveFromClear,
     107,
     {{3000, {0, 0}}, {3001, {0, 1}}},
     20000,
     true},
    {"more time than the limit, idle until the time is up", LayClockAboveTheLimit, 107, {}, 0, false},
    {"the last milliseconds, with a click on the tick the time runs out",
     LayLastMilliseconds,
     107,
     {{651, {1, 1}}},
     0,
     false},
};

struct TPlayed {
    std::vector<TGameState> Frames;
    std::vector<std::uint32_t> FrameTimes;
    TGameState Final;
    std::uint64_t Turns;
};

// Plays the script on the virtual clock, with unchanged frames skipped; the
// clicks land on the engine's thread as the time passes their ticks.
TPlayed Play(const TGameScript& Script, bool WaitWhileIdle)
{
    TEngineHarness H(false);
    TGameThread& Engine = H.Engine();
    H.IdleWaits = WaitWhileIdle;
    Script.Lay(Engine);
    init_genrand(Script.Seed);
    const std::uint32_t Start = H.VirtualClock().Now();
    for (const TClick& Click : Script.Clicks)
        H.VirtualClock().At(Start + Click.At, [&Engine, Cell = Click.Cell] { Engine.SelectCell(Cell); });
    if (Script.CloseAt != 0)
        H.VirtualClock().At(Start + Script.CloseAt, [&Engine] { Engine.Terminate(); });
    H.OnRepaint = [&Engine](const TGameState& Frame) {
        if (Frame.LevelCleared)
            Engine.Resume(); // "CLICK TO START" at once
    };
    Engine.Resume();
    while (!Engine.Terminated() && (H.Frames.empty() || !H.Frames.back().TimeUp))
        TThread::CheckSynchronize(1);
    Engine.Suspend(); // the turn in progress ends, and nothing runs after it
    return {H.Frames, H.FrameTimes, Engine.ReadState(), H.VirtualClock().SleepCount()};
}

void ExpectSameState(const TGameState& Stepped, const TGameState& Waited, const std::string& What)
{
    EXPECT_TRUE(FrameKeyOf(Stepped) == FrameKeyOf(Waited)) << What;
    EXPECT_EQ(Stepped.TimeLeft, Waited.TimeLeft) << What;
    EXPECT_EQ(Stepped.TimeLimit, Waited.TimeLimit) << What;
    EXPECT_EQ(Stepped.Phase, Waited.Phase) << What;
    EXPECT_EQ(Stepped.SwapDir, Waited.SwapDir) << What;
    EXPECT_EQ(Stepped.Chain, Waited.Chain) << What;
    EXPECT_EQ(Stepped.LevelCleared, Waited.LevelCleared) << What;
    EXPECT_EQ(Stepped.TimeUp, Waited.TimeUp) << What;
    EXPECT_EQ(Stepped.BonusKind, Waited.BonusKind) << What;
}

class ScriptedGame : public ::testing::TestWithParam<TGameScript> {};

std::string NameOf(const char* Words)
{
    std::string Name;
    bool WordStart = true;
    for (const char* C = Words; *C; ++C) {
        const bool Letter = (*C >= 'a' && *C <= 'z') || (*C >= 'A' && *C <= 'Z') || (*C >= '0' && *C <= '9');
        if (!Letter) {
            WordStart = true;
            continue;
        }
        Name += WordStart && *C >= 'a' && *C <= 'z' ? static_cast<char>(*C - 'a' + 'A') : *C;
        WordStart = false;
    }
    return Name;
}

} // namespace

TEST_P(ScriptedGame, ShowsTheSameFramesAtTheSameTicksWithOrWithoutTheWait)
{
    const TPlayed Stepped = Play(GetParam(), false);
    const TPlayed Waited = Play(GetParam(), true);
    ASSERT_EQ(Stepped.Frames.size(), Waited.Frames.size());
    for (std::size_t i = 0; i < Stepped.Frames.size(); ++i) {
        ExpectSameState(Stepped.Frames[i], Waited.Frames[i], "frame " + std::to_string(i));
        EXPECT_EQ(Stepped.FrameTimes[i], Waited.FrameTimes[i]) << "frame " << i;
    }
    ExpectSameState(Stepped.Final, Waited.Final, "final state");
    const bool Cleared = std::any_of(Waited.Frames.begin(), Waited.Frames.end(),
                                     [](const TGameState& Frame) { return Frame.LevelCleared; });
    EXPECT_EQ(Cleared, GetParam().ClearsALevel);
    EXPECT_EQ(Waited.Frames.back().TimeUp, GetParam().CloseAt == 0) << "played to its end";
    EXPECT_LT(Waited.Turns * 10, Stepped.Turns) << "the waiting engine slept its idle stretches in few turns";
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptedGame, ::testing::ValuesIn(Scripts),
                         [](const auto& Info) { return NameOf(Info.param.Name); });

namespace {

// The engine idle on the one-move board, its waits held until it is woken.
class HeldWait : public ::testing::Test {
protected:
    TEngineHarness H{false};
    TGameThread& Engine = H.Engine();
    TCountingClock& Clock = H.VirtualClock();

    void SetUp() override
    {
        LayBoard(Engine, OnlyMoveAtTopLeft);
        Clock.HoldWaits(true);
    }

    // Serves repaints until the engine sits in a held wait.
    void ServeUntilHeld()
    {
        while (!Clock.InHeldWait())
            TThread::CheckSynchronize(1);
    }

    // Resumes the engine, lets its waits run to their deadlines until it has
    // shown Frames frames, and returns the deadline of the wait it then sits in.
    std::uint32_t RunIntoTheWaitAfter(std::size_t Frames)
    {
        Engine.Resume();
        for (ServeUntilHeld(); H.Frames.size() < Frames;) {
            const int Held = Clock.HeldWaits();
            Clock.AdvanceToDeadline();
            while (Clock.HeldWaits() == Held) // then it sits in the next one
                TThread::CheckSynchronize(1);
        }
        return Clock.WaitForHeldWait();
    }
};

} // namespace

TEST_F(HeldWait, ClickStartsTheSwapAtTheTickItCameOn)
{
    // The first click lands in a repaint, before the wait: that turn keeps its 1 ms.
    H.OnRepaint = [this](const TGameState&) {
        if (H.Repaints == 2)
            Engine.SelectCell({0, 0});
    };
    const std::uint32_t Deadline = RunIntoTheWaitAfter(3);
    const TGameState Selected = H.Frames[2];
    ASSERT_EQ(Selected.Selected, (TCell{0, 0}));
    EXPECT_EQ(H.FrameTimes[2], H.FrameTimes[1] + 1);
    EXPECT_EQ(Deadline, H.FrameTimes[2] + MsUntilClockShows(Selected));
    EXPECT_EQ(Deadline - H.FrameTimes[2], 599U) << "59998 ms left: 99 % until 59399";

    Clock.Advance(250); // 250 ms into the turn
    Engine.SelectCell({0, 1});
    // The turn starting on the click's tick takes the request up (gpSwap
    // looks like the frame before it); the next shows the animals exchanged.
    ASSERT_TRUE(H.ServeUntilFrame([](const TGameState& S) { return S.Phase == gpCheckSwap; }));
    EXPECT_EQ(H.Frames.size(), 4U) << "woken once, by the click";
    EXPECT_EQ(H.FrameTimes.back(), H.FrameTimes[2] + 250 + 1);
    EXPECT_EQ(H.Frames.back().TimeLeft, Selected.TimeLeft - 251) << "the wait is charged to its last millisecond";
    EXPECT_EQ(H.Frames.back().Cells[0][1], Selected.Cells[0][0]);
}

TEST_F(HeldWait, CloseEndsTheEngineWithoutWaitingOutTheDeadline)
{
    const std::uint32_t Deadline = RunIntoTheWaitAfter(2);
    Clock.Advance(100);
    H.DestroyEngine(); // a close that waited for the deadline would never return: the held clock stays put
    EXPECT_EQ(H.Frames.size(), 2U);
    EXPECT_LT(Clock.Now(), Deadline);
}

TEST_F(HeldWait, SuspendHoldsTheEngineAndTheTimeSuspendedIsNotCharged)
{
    RunIntoTheWaitAfter(2);
    const TGameState Shown = H.Frames[1];
    Clock.Advance(100);
    Engine.Suspend();
    EXPECT_TRUE(Engine.Suspended());
    EXPECT_FALSE(Clock.InHeldWait()) << "the suspension ended the wait";
    EXPECT_EQ(Engine.ReadState().TimeLeft, Shown.TimeLeft - 100) << "charged up to the suspension";

    const std::uint64_t Waits = Clock.WaitCount();
    Clock.Advance(5000); // time passes while suspended
    EXPECT_FALSE(TThread::CheckSynchronize(0)) << "a suspended engine hands nothing over";
    EXPECT_EQ(Clock.WaitCount(), Waits);
    EXPECT_EQ(Engine.ReadState().TimeLeft, Shown.TimeLeft - 100);

    const std::uint32_t Resumed = Clock.Now();
    Engine.Resume();
    ServeUntilHeld();
    const std::uint32_t Deadline = Clock.WaitForHeldWait();
    const TGameState Next = Engine.ReadState();
    EXPECT_EQ(Next.TimeLeft, Shown.TimeLeft - 100) << "the first turn after the resume is not charged yet";
    EXPECT_EQ(Deadline, Resumed + MsUntilClockShows(Next)) << "its turn starts at the resume";
}

TEST_F(HeldWait, NewGameEndsTheWaitAndPreparesTheGame)
{
    RunIntoTheWaitAfter(2);
    Engine.NewGame();
    EXPECT_TRUE(Engine.Suspended());
    EXPECT_FALSE(Clock.InHeldWait());
    const TGameState Fresh = Engine.ReadState();
    EXPECT_EQ(Fresh.TimeLeft, 60000);
    EXPECT_EQ(Fresh.Level, 1);
    EXPECT_EQ(H.Frames.size(), 2U);
}
