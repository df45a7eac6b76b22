// The engine loop played on its own thread against a virtual clock, the
// test's thread serving its repaints: the phases each move goes through, the
// clock, the level-clear and time-up sequences, and every hand-over between
// the two threads around them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "boardview/FrameKeys.h"
#include "engine/VertialField.h"
#include "engine/mt19937ar.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/Boards.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/QueuedCalls.h"

// Googletest finds this by the argument's type when it prints a failed phase comparison, so it
// stands outside the unnamed namespaces below. Without it a wrong phase list would show as bare
// values.
void PrintTo(TGamePhase Phase, std::ostream* Out)
{
    // Indexed by the phase's value, so the names must keep the order of the enum. gpRebuild is
    // taken as the last phase; a value beyond it prints as "gp?" instead of reading past the
    // table.
    static const char* const Names[] = {"gpIdle",    "gpSwap",       "gpCheckSwap",  "gpSwapBack", "gpRemove", "gpFall",
                                        "gpFalling", "gpCheckChain", "gpCheckMoves", "gpNoMove",   "gpRebuild"};
    *Out << (Phase <= gpRebuild ? Names[Phase] : "gp?");
}

namespace {

// A seed and the animals it makes drop in next.
struct TSeed {
    std::uint32_t Value;
    // What the first DrawKind calls return after seeding with Value, in order. Lay checks them
    // before it relies on them.
    std::vector<std::int32_t> Draws;
};
// The three kinds fill the gap left by one run of three. With OnlyMoveAtTopLeft they land left to
// right in columns 1 to 3 of the top row, which becomes 3 1 1 2 2 4 6 1, a board that still holds
// a move.
const TSeed DropsOneOneTwo{107, {1, 1, 2}};
// The same gap filled with 1, 2, 1 gives the top row 3 1 2 1 2 4 6 1, and that board holds no
// move. The vertical-run test uses the seed too, because its last three animals can be told apart
// by row.
const TSeed DropsOneTwoOne{36, {1, 2, 1}};
// Two runs of three, so six draws: 4, 6, 5 refill columns 2 to 4 after the first run, then 1, 5, 1
// refill column 2 after the second.
const TSeed DropsCascade{167594, {4, 6, 5, 1, 5, 1}};

class EngineLoop : public ::testing::Test {
protected:
    TEngineHarness H;
    // Bound to the harness's engine, so H has to be declared before it: members are initialised in
    // the order of their declaration.
    TGameThread& Engine = H.Engine();

    // Lays a board on the suspended engine and seeds the generator so that
    // the animals to drop in are the seed's.
    void Lay(const TBoardText& Board, const TSeed& Seed)
    {
        LayBoard(Engine, Board);
        init_genrand(Seed.Value);
        // A trial run of the draws. If the generator or DrawKind changes, the test fails here with
        // the seed named, not later with a puzzling board. The assertion leaves Lay alone; the
        // calling test carries on.
        for (const std::int32_t Kind : Seed.Draws)
            ASSERT_EQ(DrawKind(), Kind) << "seed " << Seed.Value << " no longer draws what the test needs";
        // The check above used the draws up. Seeding again puts the generator back at the start,
        // so the engine's first drop gets Draws[0].
        init_genrand(Seed.Value);
    }

    // Clicks A, then B, while the first repaint is shown.
    void SwapAtFirstRepaint(TCell A, TCell B)
    {
        // This replaces a handler set earlier, so a test that needs more in its repaints either
        // writes the clicks into its own handler or wraps this one. The handler runs on the test's
        // thread while the engine waits for the repaint to end.
        H.OnRepaint = [this, A, B](const TGameState&) {
            if (H.Repaints == 1) {
                // The first click selects A, the second asks for the swap with its neighbour B.
                // The request then reads as Selected == A plus a direction, for instance {4, 4}
                // and sdRight for a second click on {4, 5}.
                Engine.SelectCell(A);
                Engine.SelectCell(B);
            }
        };
    }

    // Count is the total since the engine was first started, not a number of further frames; to
    // get n more, callers pass the current size plus n. More frames than asked for is no failure.
    bool ServeFrames(std::size_t Count)
    {
        return H.ServeUntil([&] { return H.Frames.size() >= Count; });
    }

    std::vector<TGamePhase> PhasesFrom(std::size_t First, std::size_t Count) const
    {
        std::vector<TGamePhase> Phases;
        // The range is cut at the last frame, so too few frames give a shorter vector and a plain
        // mismatch in the comparison, not a read past the end.
        for (std::size_t i = First; i < First + Count && i < H.Frames.size(); ++i)
            Phases.push_back(H.Frames[i].Phase);
        return Phases;
    }

    // Every normal turn charges the level clock with exactly the time that
    // passed from one frame to the next, its pause included; Credits[i] is
    // the time credited in the step that frame i shows.
    void ExpectClockCharges(std::size_t Count, const std::vector<std::int32_t>& Credits = {}) const
    {
        // Starts at 1 because each frame is compared with the one before it. A frame's time left
        // has already paid for the previous frame's pause: after a marked run shown at 239 with
        // 240 ms charged and 900 credited, the next frame shows 239 - 240 + 900 = 899.
        for (std::size_t i = 1; i < Count && i < H.Frames.size(); ++i) {
            // Credits may be shorter than the list of frames; the frames past its end count as
            // credited nothing.
            const std::int32_t Credit = i < Credits.size() ? Credits[i] : 0;
            const auto Passed = static_cast<std::int32_t>(H.FrameTimes[i] - H.FrameTimes[i - 1]);
            EXPECT_GT(Passed, 0) << "frame " << i;
            EXPECT_EQ(H.Frames[i].TimeLeft, H.Frames[i - 1].TimeLeft - Passed + Credit) << "frame " << i;
        }
    }

    // The level-clear set-up: one more run of three 1s clears level 1.
    void LayLevelAboutToClear()
    {
        Lay(OnlyMoveAtTopLeft, DropsOneOneTwo);
        // Collected is indexed by kind, and kinds start at 1.
        for (int Kind = 1; Kind <= KindCount; ++Kind)
            Engine.Collected[Kind] = 5;
        // The swap below brings three 1s together, and 2 + 3 = 5 puts kind 1 level with the
        // others. The level therefore clears when that run's cascade ends, and not before.
        Engine.Collected[1] = 2;
        SwapAtFirstRepaint({0, 0}, {0, 1});
    }

    // The time-up set-up: three idle milliseconds left.
    void LayClockAboutToRunOut()
    {
        Lay(OnlyMoveAtTopLeft, DropsOneOneTwo);
        // No swap is set up, so idle turns of one millisecond use the time up: the frames show 3,
        // 2, 1 and 0, and the sweep is frame 4.
        Engine.TimeLeft = 3;
    }
};

// True for the last repaint of either sequence. The engine has lowered the flags again by the time
// it is suspended, so a test has to look for them in the recorded frames, not in ReadState.
bool Flagged(const TGameState& S) { return S.LevelCleared || S.TimeUp; }

// "start the next level" -> "StartTheNextLevel"
std::string TestNameOf(const char* Words)
{
    // Googletest accepts only letters, digits and underscores in a parameter's name and refuses
    // duplicates. Two cases whose words differ just in spacing or punctuation would collide here.
    std::string Name;
    bool WordStart = true;
    for (const char* C = Words; *C; ++C) {
        // std::isalnum and std::toupper are undefined for negative values, which a plain char can
        // hold.
        const unsigned char Ch = static_cast<unsigned char>(*C);
        if (!std::isalnum(Ch)) {
            WordStart = true;
            continue;
        }
        Name += static_cast<char>(WordStart ? std::toupper(Ch) : Ch);
        WordStart = false;
    }
    return Name;
}

} // namespace

TEST_F(EngineLoop, SwapWithoutARunIsShownThenUndone)
{
    Lay(OnlyMoveAtTopLeft, DropsOneOneTwo);
    SwapAtFirstRepaint({4, 4}, {4, 5});
    Engine.Resume();
    ASSERT_TRUE(ServeFrames(5));
    const auto& F = H.Frames;
    EXPECT_EQ(F[0].Phase, gpIdle);
    // A frame names the phase that acts next, on the board as shown. So gpSwap still shows the old
    // board, gpCheckSwap the swapped one, gpSwapBack the swapped one again, and the closing gpIdle
    // the board put back. The frame numbers in the other tests follow the same reading.
    EXPECT_EQ(PhasesFrom(1, 4), (std::vector<TGamePhase>{gpSwap, gpCheckSwap, gpSwapBack, gpIdle}));

    EXPECT_EQ(F[1].Selected, (TCell{4, 4}));
    EXPECT_EQ(F[1].SwapDir, sdRight);
    EXPECT_TRUE(F[1].Cells == F[0].Cells) << "the request is taken up before anything moves";
    EXPECT_EQ(F[2].Cells[4][4], F[0].Cells[4][5]) << "the swap is shown";
    EXPECT_EQ(F[2].Cells[4][5], F[0].Cells[4][4]);
    EXPECT_TRUE(F[3].Cells == F[2].Cells);
    EXPECT_TRUE(F[4].Cells == F[0].Cells) << "and undone";
    EXPECT_EQ(F[4].Selected, NoCell);
    EXPECT_EQ(F[4].SwapDir, sdNone);
    // A swap that is undone leaves no trace: neither score nor chain nor a collected animal in any
    // of its frames, including those that show the board swapped.
    for (const auto& Frame : F) {
        EXPECT_EQ(Frame.Score, 0);
        EXPECT_EQ(Frame.Chain, 0);
        EXPECT_EQ(Frame.Collected[F[0].Cells[4][4]], 0);
    }
    ExpectClockCharges(5);
}

TEST_F(EngineLoop, HorizontalRunIsMarkedRemovedCreditedAndRefilled)
{
    Lay(OnlyMoveAtTopLeft, DropsOneOneTwo);
    // Moves the 1 in the corner to column 1, beside the 1s in columns 2 and 3. The 3 it changes
    // places with ends in the corner, outside the run.
    SwapAtFirstRepaint({0, 0}, {0, 1});
    Engine.Resume();
    ASSERT_TRUE(ServeFrames(9));
    const auto& F = H.Frames;
    EXPECT_EQ(PhasesFrom(1, 8), (std::vector<TGamePhase>{gpSwap, gpCheckSwap, gpRemove, gpFall, gpFalling, gpCheckChain,
                                                         gpCheckMoves, gpIdle}));
    // The run, marked for the 240 ms of gpRemove.
    EXPECT_EQ(CountMarks(F[3].Marks, cmMatched), 3);
    for (int Col = 1; Col <= 3; ++Col)
        EXPECT_EQ(F[3].Marks[0][Col], cmMatched) << "column " << Col;
    EXPECT_EQ(F[3].Selected, NoCell) << "a swap that made a run clears the selection";
    // Emptied and credited.
    EXPECT_EQ(CountEmpty(F[4].Cells), 3);
    // The emptied cells keep a mark of their own until the fall step has refilled them; frame 5
    // shows all 64 back at cmNormal.
    EXPECT_EQ(CountMarks(F[4].Marks, cmRemoved), 3);
    EXPECT_EQ(F[4].Collected[1], 3);
    EXPECT_EQ(F[4].Score, 350);
    // One fall step refills the top row with the seed's animals, the next changes nothing.
    TBoardKinds Expected;
    // The run lay in the top row, so nothing above it can fall and just columns 1 to 3 of that row
    // differ from the swapped board: 1, 1, 2 straight from the generator.
    ParseBoard({"31122461", "24613572", "35724613", "46135724", "57246135", "61357246", "72461357", "13572461"},
               Expected);
    EXPECT_TRUE(F[5].Cells == Expected) << BoardToText(F[5].Cells);
    EXPECT_EQ(CountMarks(F[5].Marks, cmNormal), 64);
    EXPECT_TRUE(F[8].Cells == Expected);
    EXPECT_EQ(F[8].Chain, 0);
    EXPECT_EQ(F[8].Score, 350);
    // The 900 stands at index 4, the frame that shows the run removed: time is credited in the
    // same step as the score and the collected animals.
    ExpectClockCharges(9, {0, 0, 0, 0, 900});
}

TEST_F(EngineLoop, VerticalRunNeedsThreeChangingFallSteps)
{
    Lay(VerticalRunBoard, DropsOneTwoOne);
    // Brings the 3 from column 5 into column 4, completing a run in rows 0 to 2 of that column.
    SwapAtFirstRepaint({2, 5}, {2, 4});
    Engine.Resume();
    ASSERT_TRUE(ServeFrames(11));
    const auto& F = H.Frames;
    // gpFalling repeats for as long as a step changes the board. Three cells are empty in one
    // column and each step lets in one animal at its top, so three steps are shown; the step after
    // them changes nothing and leads to gpCheckChain.
    EXPECT_EQ(PhasesFrom(1, 10), (std::vector<TGamePhase>{gpSwap, gpCheckSwap, gpRemove, gpFall, gpFalling, gpFalling,
                                                          gpFalling, gpCheckChain, gpCheckMoves, gpIdle}));
    for (int Row = 0; Row <= 2; ++Row)
        EXPECT_EQ(F[3].Marks[Row][4], cmMatched) << "row " << Row;
    EXPECT_EQ(CountEmpty(F[4].Cells), 3);
    EXPECT_EQ(CountEmpty(F[5].Cells), 2);
    EXPECT_EQ(CountEmpty(F[6].Cells), 1);
    EXPECT_EQ(CountEmpty(F[7].Cells), 0);
    // The first animal drawn has fallen furthest.
    EXPECT_EQ(F[10].Cells[0][4], 1);
    // Drawn in the order 1, 2, 1: the first was pushed down to row 2, the second to row 1, and the
    // third stays in row 0.
    EXPECT_EQ(F[10].Cells[1][4], 2);
    EXPECT_EQ(F[10].Cells[2][4], 1);
    EXPECT_EQ(F[10].Collected[3], 3);
    ExpectClockCharges(11, {0, 0, 0, 0, 900});
}

TEST_F(EngineLoop, CascadeCreditsEachStepWithItsChainMultiplier)
{
    Lay(CascadeBoard, DropsCascade);
    SwapAtFirstRepaint({2, 4}, {1, 4});
    Engine.Resume();
    ASSERT_TRUE(ServeFrames(15));
    const auto& F = H.Frames;
    // The first fall takes one step although the run lay in row 1, since a single step both lowers
    // the animals above and refills the top row. gpCheckChain then finds the run that fall made
    // and goes back to gpRemove; only a check that finds none goes on to gpCheckMoves.
    EXPECT_EQ(PhasesFrom(1, 14),
              (std::vector<TGamePhase>{gpSwap, gpCheckSwap, gpRemove, gpFall, gpFalling, gpCheckChain, gpRemove, gpFall,
                                       gpFalling, gpFalling, gpFalling, gpCheckChain, gpCheckMoves, gpIdle}));
    // The swap's run, at Chain 0.
    EXPECT_EQ(F[3].Chain, 0);
    for (int Col = 2; Col <= 4; ++Col)
        EXPECT_EQ(F[3].Marks[1][Col], cmMatched) << "column " << Col;
    EXPECT_EQ(F[4].Score, 350);
    EXPECT_EQ(F[4].Collected[2], 3);
    // The run the fall made, at Chain 1: double time and score.
    EXPECT_EQ(F[7].Chain, 1);
    for (int Row = 1; Row <= 3; ++Row)
        EXPECT_EQ(F[7].Marks[Row][2], cmMatched) << "row " << Row;
    // The second run earns 350 * 2 = 700 and, in the charges below, 900 * 2 = 1800 ms. The
    // multiplier is Chain + 1.
    EXPECT_EQ(F[8].Score, 350 + 700);
    EXPECT_EQ(F[8].Collected[5], 3);
    EXPECT_EQ(F[14].Chain, 0) << "the chain counter ends with its cascade";
    TBoardKinds Expected;
    // Column 2 tells the story from the top down: 1, 5, 1, 4. The 4 came in with the first refill
    // and sank three rows to row 3 when the 5s below it went; the 1, 5, 1 of the second refill lie
    // above it.
    ParseBoard({"13165461", "64577572", "35143613", "46435724", "57246135", "61357246", "72461357", "13572461"},
               Expected);
    EXPECT_TRUE(F[14].Cells == Expected) << BoardToText(F[14].Cells);
    // Index 4 is the first removal and index 8 the second; the fall and check frames between them
    // are charged without any credit.
    ExpectClockCharges(15, {0, 0, 0, 0, 900, 0, 0, 0, 1800});
}

TEST_F(EngineLoop, QuotaMetInTheMiddleOfACascadeClearsTheLevelOnlyAtItsEnd)
{
    Lay(CascadeBoard, DropsCascade);
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        Engine.Collected[Kind] = 5;
    Engine.Collected[2] = 2; // the swap's run of 2s meets the quota
    // Starts the two-step cascade: 2 + 3 = 5 of kind 2 meets the quota in the first removal, with
    // the run of 5s still to come.
    SwapAtFirstRepaint({2, 4}, {1, 4});
    Engine.Resume();
    ASSERT_TRUE(H.ServeUntilFrame(Flagged));
    const auto& F = H.Frames;
    ASSERT_GT(F.size(), 12U);
    EXPECT_EQ(PhasesFrom(1, 11),
              (std::vector<TGamePhase>{gpSwap, gpCheckSwap, gpRemove, gpFall, gpFalling, gpCheckChain, gpRemove, gpFall,
                                       gpFalling, gpFalling, gpFalling}));
    EXPECT_EQ(F[7].Chain, 1) << "the chain still runs after the quota was met";
    EXPECT_EQ(F[11].Level, 1);
    // 5 + 3 = 8: the second run is still counted for level 1, past the quota, and the counters are
    // not reset until the cascade is over.
    EXPECT_EQ(F[11].Collected[5], 8);
    EXPECT_TRUE(F.back().LevelCleared);
    EXPECT_EQ(F.back().Level, 2);
}

TEST_F(EngineLoop, BoardLeftWithoutAMoveIsSweptAndRebuiltWithoutCredit)
{
    // The board and the swap of the horizontal-run test; just the seed differs, and its animals
    // leave the board stuck.
    Lay(OnlyMoveAtTopLeft, DropsOneTwoOne);
    SwapAtFirstRepaint({0, 0}, {0, 1});
    Engine.Resume();
    ASSERT_TRUE(ServeFrames(11));
    const auto& F = H.Frames;
    EXPECT_EQ(PhasesFrom(1, 10), (std::vector<TGamePhase>{gpSwap, gpCheckSwap, gpRemove, gpFall, gpFalling,
                                                          gpCheckChain, gpCheckMoves, gpNoMove, gpRebuild, gpIdle}));
    // Frame 7 shows gpCheckMoves, the settled board that the search is about to find without a
    // move.
    EXPECT_EQ(CountMoves(F[7].Cells), 0) << BoardToText(F[7].Cells);
    EXPECT_EQ(CountMarks(F[8].Marks, cmSwept), 64) << "shown swept for 300 ms";
    EXPECT_EQ(CountEmpty(F[9].Cells), 64) << "shown empty for 150 ms";
    EXPECT_TRUE(IsFull(F[10].Cells));
    EXPECT_FALSE(HasRun(F[10].Cells));
    EXPECT_GT(CountMoves(F[10].Cells), 0);
    EXPECT_EQ(CountMarks(F[10].Marks, cmNormal), 64);
    // From the removal in frame 4 on, score and counters stand still. Sweeping 64 animals goes
    // through marks and empty cells much like a run does, and this is what shows that it earns
    // nothing.
    for (std::size_t i = 4; i <= 10; ++i) {
        EXPECT_EQ(F[i].Score, 350) << "frame " << i;
        EXPECT_EQ(F[i].Collected[1], 3) << "frame " << i;
        for (int Kind = 2; Kind <= KindCount; ++Kind)
            EXPECT_EQ(F[i].Collected[Kind], 0) << "frame " << i;
    }
    // The rebuild reads the clock for its seed: on the virtual clock that
    // read is a millisecond, passed before frame 10 and charged after it.
    ExpectClockCharges(11, {0, 0, 0, 0, 900, 0, 0, 0, 0, 0, 1});
}

TEST_F(EngineLoop, ClearedLevelRaisesItsFlagForExactlyOneRepaintThenSuspends)
{
    LayLevelAboutToClear();
    Engine.Resume();
    // Serves repaints until the flagged one has been shown, so the last recorded frame is the
    // sequence's final one.
    ASSERT_TRUE(H.ServeUntilFrame(Flagged));
    EXPECT_TRUE(Engine.Suspended()) << "suspended as soon as the final repaint is over";
    const auto& F = H.Frames;
    // Guards the indexes used below, which reach First + 1 + 8 = 16.
    ASSERT_GT(F.size(), 18U);
    EXPECT_EQ(PhasesFrom(1, 6),
              (std::vector<TGamePhase>{gpSwap, gpCheckSwap, gpRemove, gpFall, gpFalling, gpCheckChain}));

    // F[7] on is the sequence, already showing the next level's figures.
    const std::size_t First = 7;
    for (std::size_t i = First; i < F.size(); ++i) {
        EXPECT_EQ(F[i].LevelCleared, i + 1 == F.size()) << "frame " << i;
        EXPECT_FALSE(F[i].TimeUp);
        // The phase stays at gpCheckMoves for the whole sequence, so the first turn after the
        // resume looks for a move on the new board and then shows gpIdle.
        EXPECT_EQ(F[i].Phase, gpCheckMoves) << "frame " << i;
        EXPECT_EQ(F[i].Level, 2);
        EXPECT_EQ(F[i].Quota, 7);
        EXPECT_EQ(F[i].TimeLeft, 60000) << "the sequence is not charged";
        // 350 for the run that met the quota and 5000 for the cleared level.
        EXPECT_EQ(F[i].Score, 350 + 5000);
        for (int Kind = 1; Kind <= KindCount; ++Kind)
            EXPECT_EQ(F[i].Collected[Kind], 0) << "frame " << i << ": the sweep counts for nothing";
    }
    for (std::size_t i = 0; i < First; ++i)
        EXPECT_FALSE(F[i].LevelCleared) << "frame " << i;
    EXPECT_EQ(CountMarks(F[First].Marks, cmSwept), 64);
    EXPECT_EQ(CountEmpty(F[First + 1].Cells), 64);
    EXPECT_EQ(H.FrameTimes[First + 1] - H.FrameTimes[First], 300U) << "the sweep is shown for 300 ms";
    // One row of eight drops in per step: 56 cells are empty after the first, none after the
    // eighth.
    for (int Step = 1; Step <= 8; ++Step) {
        EXPECT_EQ(CountEmpty(F[First + 1 + Step].Cells), 64 - 8 * Step) << "the new board drops in row by row";
        EXPECT_EQ(H.FrameTimes[First + 1 + Step] - H.FrameTimes[First + Step], 30U);
    }

    const TGameState& Final = F.back();
    EXPECT_EQ(Final.TimeLeft, Final.TimeLimit);
    EXPECT_TRUE(IsFull(Final.Cells));
    EXPECT_FALSE(HasRun(Final.Cells));
    EXPECT_GT(CountMoves(Final.Cells), 0);
    // The flag belongs to the one repaint. The state itself already has it down while the engine
    // waits for the player.
    const TGameState After = Engine.ReadState();
    EXPECT_FALSE(After.LevelCleared);
    EXPECT_EQ(After.Phase, gpCheckMoves);
    EXPECT_EQ(After.TimeLeft, 60000);

    // Resumed, the next turn finds the move the sequence made sure of.
    const std::size_t Shown = F.size();
    // The engine suspended itself once, so a single Resume sets it going.
    Engine.Resume();
    ASSERT_TRUE(ServeFrames(Shown + 1));
    EXPECT_EQ(H.Frames[Shown].Phase, gpIdle);
    EXPECT_EQ(H.Frames[Shown].TimeLeft, 60000) << "the time spent suspended is not charged";
    EXPECT_TRUE(H.Frames[Shown].Cells == Final.Cells);
}

namespace {

// A seed after which the level-clear sequence's first new board holds no
// move, found by playing the sequence's steps on an engine of its own. The
// search starts at the first such seed, 23040, so that it is quick.
std::uint32_t SeedWhoseClearedLevelBoardIsStuck()
{
    // Never resumed: its steps are called directly from the test's thread. They draw from the same
    // generator as the engine under test, so the caller has to seed again afterwards.
    TGameThread Scratch;
    for (std::uint32_t Seed = 23040; Seed < 1000000; ++Seed) {
        init_genrand(Seed);
        // Drawn and thrown away because the sequence draws it before any animal. Without it every
        // later draw would be off by one and the seed found would give another board.
        DrawKind(); // the next level's bonus kind
        // Sweeping and removing the whole board first makes the outcome depend on the seed alone,
        // not on what the previous seed left behind.
        Scratch.SweepMarks();
        Scratch.RemoveMarked();
        while (Scratch.FallStep()) {
        }
        // Runs that form by chance in the new board are removed and refilled until none is left,
        // and these draws too have to match the sequence's own.
        while (Scratch.FindRuns()) {
            Scratch.RemoveMarked();
            while (Scratch.FallStep()) {
            }
        }
        TCell Cell;
        THintDir Dir;
        if (Scratch.NoMoveLeft(Cell, Dir))
            return Seed;
    }
    // Zero stands for no seed found; the search starts far above it, and the caller asserts on it.
    return 0;
}

} // namespace

TEST_F(EngineLoop, ClearedLevelSweepsAgainUntilTheNewBoardHoldsAMove)
{
    const std::uint32_t Seed = SeedWhoseClearedLevelBoardIsStuck();
    ASSERT_NE(Seed, 0U);
    // LayBoard and not Lay, since no draws are listed for this seed. The seeding has to come after
    // the search, which leaves the generator in another state.
    LayBoard(Engine, OnlyMoveAtTopLeft);
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        Engine.Collected[Kind] = 5;
    // Starting here means that no animal is drawn before the sequence begins. A swap and its
    // refill would use draws up and the stuck board would not come out.
    Engine.Phase = gpCheckChain; // the cascade ends in the first turn and the level is cleared
    init_genrand(Seed);
    Engine.Resume();
    ASSERT_TRUE(H.ServeUntilFrame(Flagged));
    std::vector<std::size_t> Sweeps;
    for (std::size_t i = 0; i < H.Frames.size(); ++i)
        if (CountMarks(H.Frames[i].Marks, cmSwept) == 64)
            Sweeps.push_back(i);
    ASSERT_EQ(Sweeps.size(), 2U);
    // The level is cleared before the first repaint, so the very first frame is already the sweep.
    EXPECT_EQ(Sweeps[0], 0U);
    EXPECT_EQ(CountMoves(H.Frames[Sweeps[1]].Cells), 0) << "the board swept again is the stuck one";
    EXPECT_TRUE(IsFull(H.Frames[Sweeps[1]].Cells));
    EXPECT_GT(CountMoves(H.Frames.back().Cells), 0);
    EXPECT_FALSE(HasRun(H.Frames.back().Cells));
    for (std::size_t i = 0; i + 1 < H.Frames.size(); ++i)
        EXPECT_FALSE(H.Frames[i].LevelCleared) << "frame " << i;
}

TEST_F(EngineLoop, TimeUpShowsAFreshBoardInItsFinalRepaintThenSuspends)
{
    LayClockAboutToRunOut();
    Engine.Resume();
    ASSERT_TRUE(H.ServeUntilFrame(Flagged));
    EXPECT_TRUE(Engine.Suspended());
    const auto& F = H.Frames;
    // Four idle frames, the sweep, the empty board and the final repaint. Unlike a cleared level,
    // the new board appears whole in one frame, not row by row.
    ASSERT_EQ(F.size(), 7U);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(F[i].TimeLeft, 3 - static_cast<std::int32_t>(i));
    EXPECT_EQ(CountMarks(F[4].Marks, cmSwept), 64);
    EXPECT_EQ(CountEmpty(F[5].Cells), 64);
    EXPECT_EQ(H.FrameTimes[5] - H.FrameTimes[4], 300U);
    EXPECT_GE(H.FrameTimes[6] - H.FrameTimes[5], 600U);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_FALSE(F[i].TimeUp) << "frame " << i;
    const TGameState& Final = F[6];
    EXPECT_TRUE(Final.TimeUp);
    EXPECT_FALSE(Final.LevelCleared);
    EXPECT_TRUE(IsFull(Final.Cells));
    EXPECT_FALSE(HasRun(Final.Cells));
    EXPECT_GT(CountMoves(Final.Cells), 0);
    EXPECT_EQ(CountMarks(Final.Marks, cmNormal), 64);
    EXPECT_EQ(Final.Level, 1);
    EXPECT_EQ(Final.Score, 0);
    EXPECT_FALSE(Engine.ReadState().TimeUp);
}

TEST_F(EngineLoop, RemovalInTheTurnAfterTheClockRanOutKeepsThePlayGoing)
{
    Lay(OnlyMoveAtTopLeft, DropsOneOneTwo);
    // Three turns of one millisecond bring 242 down to 239 by the time the run is shown marked,
    // and its 240 ms then leave -1. The next turn removes the run before time up can be declared,
    // and 900 ms bring the clock to 899.
    Engine.TimeLeft = 242; // the turn showing the marked run charges 240 and leaves -1
    SwapAtFirstRepaint({0, 0}, {0, 1});
    Engine.Resume();
    ASSERT_TRUE(ServeFrames(9));
    const auto& F = H.Frames;
    EXPECT_EQ(F[3].Phase, gpRemove);
    EXPECT_EQ(F[3].TimeLeft, 239);
    EXPECT_EQ(F[4].Phase, gpFall);
    EXPECT_EQ(F[4].TimeLeft, -1 + 900) << "the removal ran first and lifted the clock";
    EXPECT_EQ(F[8].Phase, gpIdle);
    for (const auto& Frame : F)
        EXPECT_FALSE(Frame.TimeUp);
}

namespace {

enum class TEnding { LevelCleared, TimeUp };
// Inside means from the repaint handler, while the engine still waits for that repaint; right
// after means once serving has returned. The engine may be at different points of suspending
// itself in the two cases.
enum class TPressAt { InsideTheFinalRepaint, RightAfterIt };

struct TPressCase {
    const char* Name;
    TEnding Ending;
    TPressAt At;
    bool NewGameFirst; // "CLICK TO PLAY" before "CLICK TO START"
};

const TPressCase PressCases[] = {
    {"start the next level inside the final repaint", TEnding::LevelCleared, TPressAt::InsideTheFinalRepaint, false},
    {"start the next level right after it", TEnding::LevelCleared, TPressAt::RightAfterIt, false},
    {"new game and start inside the final time-up repaint", TEnding::TimeUp, TPressAt::InsideTheFinalRepaint, true},
    {"new game and start right after it", TEnding::TimeUp, TPressAt::RightAfterIt, true},
    {"new game right after a cleared level", TEnding::LevelCleared, TPressAt::RightAfterIt, true},
};

// EngineLoop is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class PressAfterTheFinalRepaint : public EngineLoop, public ::testing::WithParamInterface<TPressCase> {};

} // namespace

TEST_P(PressAfterTheFinalRepaint, IsNeverLost)
{
    const TPressCase& Case = GetParam();
    if (Case.Ending == TEnding::LevelCleared)
        LayLevelAboutToClear();
    else
        LayClockAboutToRunOut();
    // The order matters: NewGame leaves the engine suspended on a fresh board, and the Resume
    // after it starts the play.
    auto Press = [this, &Case] {
        if (Case.NewGameFirst)
            Engine.NewGame();
        Engine.Resume();
    };
    if (Case.At == TPressAt::InsideTheFinalRepaint) {
        // The level-clear set-up already has its swap in OnRepaint, so that handler is kept and
        // called first. The time-up set-up leaves it empty, and calling an empty std::function
        // would throw, hence the check.
        auto Before = H.OnRepaint;
        H.OnRepaint = [Before, Press](const TGameState& Frame) {
            if (Before)
                Before(Frame);
            if (Flagged(Frame))
                Press();
        };
    }
    Engine.Resume();
    ASSERT_TRUE(H.ServeUntilFrame(Flagged));
    if (Case.At == TPressAt::RightAfterIt)
        Press();
    EXPECT_FALSE(Engine.Suspended());

    const std::size_t Shown = H.Frames.size();
    // Frame Shown is the first of the new play. Two more are asked for so that the last check can
    // see the clock running.
    ASSERT_TRUE(ServeFrames(Shown + 3)) << "the press was lost: the engine stayed suspended";
    const TGameState& Next = H.Frames[Shown];
    EXPECT_EQ(Next.Phase, gpIdle);
    EXPECT_EQ(Next.TimeLeft, 60000);
    EXPECT_FALSE(Flagged(Next));
    if (Case.NewGameFirst) {
        EXPECT_EQ(Next.Level, 1);
        EXPECT_EQ(Next.Score, 0);
        EXPECT_TRUE(IsFull(Next.Cells));
        EXPECT_FALSE(HasRun(Next.Cells));
    } else {
        EXPECT_EQ(Next.Level, 2);
    }
    EXPECT_LT(H.Frames[Shown + 2].TimeLeft, 60000) << "and plays on";
}

// The generator takes the test names from the words of the cases, so those words have to stay
// distinct once squeezed together.
INSTANTIATE_TEST_SUITE_P(Presses, PressAfterTheFinalRepaint, ::testing::ValuesIn(PressCases),
                         [](const auto& Info) { return TestNameOf(Info.param.Name); });

TEST_F(EngineLoop, TerminateWhileSuspendedTakesEffectOnlyAfterResume)
{
    LayClockAboutToRunOut();
    Engine.Resume();
    ASSERT_TRUE(H.ServeUntilFrame(Flagged));
    Engine.Terminate();
    EXPECT_TRUE(Engine.Suspended());
    EXPECT_TRUE(Engine.Terminated());
    // Copied before the resume, so that any turn played between here and the end of the engine
    // shows as a difference.
    const int Repaints = H.Repaints;
    Engine.Resume();
    // From here on the test uses H alone; Engine refers to what has just been destroyed.
    H.DestroyEngine();
    EXPECT_EQ(H.Repaints, Repaints) << "no turn runs once terminated";
}

namespace {

// The two sequences that end a level: its clear and time up.
struct TSequenceCase {
    const char* Name;
    bool LevelClear; // else time up
};
const TSequenceCase SequenceCases[] = {{"LevelClear", true}, {"TimeUp", false}};

class DestroyDuringASequence : public EngineLoop, public ::testing::WithParamInterface<TSequenceCase> {};

} // namespace

TEST_P(DestroyDuringASequence, FinishesTheSequenceAndEnds)
{
    if (GetParam().LevelClear)
        LayLevelAboutToClear();
    else
        LayClockAboutToRunOut();
    Engine.Resume();
    // The window closes while the sweep is shown.
    ASSERT_TRUE(H.ServeUntilFrame([](const TGameState& S) { return CountMarks(S.Marks, cmSwept) == 64; }));
    // The test's thread is the one that serves repaints, and the flagged frame is recorded during
    // this call. So the call has to go on serving them while it waits for the thread to end, or
    // both would stand still.
    H.DestroyEngine();
    ASSERT_FALSE(H.Frames.empty());
    EXPECT_TRUE(Flagged(H.Frames.back())) << "the sequence in progress is finished first";
}

INSTANTIATE_TEST_SUITE_P(Sequences, DestroyDuringASequence, ::testing::ValuesIn(SequenceCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(EngineLoop, TerminatedDuringACascadeEndsAfterTheTurn)
{
    Lay(CascadeBoard, DropsCascade);
    H.OnRepaint = [this](const TGameState& Frame) {
        if (H.Repaints == 1) {
            Engine.SelectCell({2, 4});
            Engine.SelectCell({1, 4});
        }
        // Called while the turn that shows the marked run is still under way. That turn ends
        // normally, but the removal belongs to the next one and never appears, so gpRemove stays
        // the last phase recorded.
        if (Frame.Phase == gpRemove)
            Engine.Terminate();
    };
    Engine.Resume();
    ASSERT_TRUE(H.ServeUntilFrame([](const TGameState& S) { return S.Phase == gpRemove; }));
    H.DestroyEngine();
    EXPECT_EQ(H.Frames.back().Phase, gpRemove) << "Terminated is seen at the top of the next turn";
}

// A new game started from inside the engine's own repaint, which the engine
// waits on: NewGame returns at once, and the engine parks after its turn.
TEST_F(EngineLoop, NewGameInsideARepaintReturnsAndTheEngineParksAfterTheTurn)
{
    Lay(OnlyMoveAtTopLeft, DropsOneOneTwo);
    bool NewGameReturned = false;
    H.OnRepaint = [&](const TGameState&) {
        if (H.Repaints == 2) {
            Engine.NewGame();
            // Reached only if NewGame came back. Had it waited for the turn to end, it would have
            // waited for the very repaint it was called from.
            NewGameReturned = true;
        }
    };
    Engine.Resume();
    ASSERT_TRUE(H.ServeUntil([&] { return NewGameReturned; }));
    EXPECT_TRUE(Engine.Suspended());
    // From outside, a second suspension waits for the engine to park.
    Engine.Suspend();
    // Suspensions are counted: one from NewGame and one from the Suspend above, less this Resume,
    // leaves one.
    Engine.Resume();
    EXPECT_TRUE(Engine.Suspended()) << "the new game's suspension still holds";
    const TGameState Fresh = Engine.ReadState();
    EXPECT_EQ(Fresh.Level, 1);
    EXPECT_EQ(Fresh.Score, 0);
    EXPECT_FALSE(Fresh.TimeUp);
}

TEST_F(EngineLoop, NewGameOnARunningEngineStopsItBetweenTurns)
{
    TQueuedCalls Queued;
    Lay(OnlyMoveAtTopLeft, DropsOneOneTwo);
    SwapAtFirstRepaint({0, 0}, {0, 1});
    Engine.Resume();
    ASSERT_TRUE(H.ServeUntilFrame([](const TGameState& S) { return S.Phase == gpRemove; }));
    // The engine goes on to ask for its next repaint (every call it queues is
    // one); NewGame must serve it while it waits for the turn to end, or
    // neither thread would move again.
    ASSERT_TRUE(Queued.WaitUntilQueued(H.Repaints + 1));
    // Stays put until this thread serves again, although the engine has already queued its next
    // repaint.
    const int Repaints = H.Repaints;
    Engine.NewGame();
    EXPECT_TRUE(Engine.Suspended());
    EXPECT_EQ(H.Repaints, Repaints + 1);
    // The turn that was under way had removed the run; its frame is the one NewGame served. The 3
    // animals it credited are gone from the fresh state read below.
    EXPECT_EQ(H.Frames.back().Phase, gpFall);
    const TGameState Fresh = Engine.ReadState();
    EXPECT_EQ(Fresh.Phase, gpIdle);
    EXPECT_EQ(Fresh.Level, 1);
    EXPECT_EQ(Fresh.Score, 0);
    EXPECT_EQ(Fresh.Collected[1], 0);
    EXPECT_EQ(Fresh.TimeLeft, 60000);
    EXPECT_TRUE(IsFull(Fresh.Cells));
    EXPECT_FALSE(HasRun(Fresh.Cells));
    EXPECT_EQ(CountMarks(Fresh.Marks, cmNormal), 64);

    Engine.Resume();
    const std::size_t Shown = H.Frames.size();
    ASSERT_TRUE(ServeFrames(Shown + 1));
    EXPECT_EQ(H.Frames[Shown].Phase, gpIdle);
    EXPECT_TRUE(H.Frames[Shown].Cells == Fresh.Cells);
}

TEST_F(EngineLoop, HintAndClicksDuringACascadeDoNotDisturbIt)
{
    Lay(OnlyMoveAtTopLeft, DropsOneOneTwo);
    TBoardMarks MarksBeforeHint;
    TBoardMarks MarksAfterHint;
    H.OnRepaint = [&](const TGameState& Frame) {
        if (H.Repaints == 1) {
            Engine.SelectCell({0, 0});
            Engine.SelectCell({0, 1});
        }
        if (Frame.Phase == gpRemove) {
            MarksBeforeHint = Frame.Marks;
            TCell Cell;
            THintDir Dir;
            // Runs on the test's thread while the engine waits in its repaint with a run marked
            // but not yet removed. A search that left its own marks on the shared state would
            // change which cells are removed next.
            Engine.FindHint(Cell, Dir);
            MarksAfterHint = Engine.ReadState().Marks;
        }
        // This play shows gpFalling once, in frame 5, so the two clicks are made once. The request
        // is kept through the checks and taken up from the idle frame 8, so frame 9 shows gpSwap.
        if (Frame.Phase == gpFalling) { // a swap requested while the board still falls
            Engine.SelectCell({5, 5});
            Engine.SelectCell({5, 6});
        }
    };
    Engine.Resume();
    ASSERT_TRUE(ServeFrames(10));
    const auto& F = H.Frames;
    EXPECT_EQ(MarksBeforeHint, MarksAfterHint);
    EXPECT_EQ(F[4].Phase, gpFall);
    EXPECT_EQ(CountMarks(F[4].Marks, cmRemoved), 3) << "the removal used the engine's own marks";
    EXPECT_EQ(PhasesFrom(5, 5), (std::vector<TGamePhase>{gpFalling, gpCheckChain, gpCheckMoves, gpIdle, gpSwap}));
    EXPECT_EQ(F[8].Selected, (TCell{5, 5}));
    EXPECT_EQ(F[9].Selected, (TCell{5, 5})) << "the request waits one idle turn at most";
    EXPECT_EQ(F[9].SwapDir, sdRight);
}

TEST(EngineLoopFrames, UnchangedFramesAreSkippedButTheirTurnsAreCharged)
{
    // The other tests use the default harness, which shows each turn. With false, a turn whose
    // frame would look the same is played and charged but not shown.
    TEngineHarness H(false);
    H.Engine().Resume();
    ASSERT_TRUE(H.ServeUntil([&] { return H.Frames.size() >= 6; }));
    const auto& F = H.Frames;
    EXPECT_EQ(F[0].TimeLeft, 60000);
    // One percent of 60000 is 600 ms, and the gauge rounds down: 59999 already reads 99%, and 98%
    // comes at 59399. Hence one early repaint and then steps of exactly 600.
    EXPECT_EQ(F[1].TimeLeft, 59999) << "the time gauge moved to 99%";
    for (std::size_t i = 1; i + 1 < F.size(); ++i) {
        EXPECT_EQ(F[i].Phase, gpIdle);
        EXPECT_EQ(F[i].TimeLeft - F[i + 1].TimeLeft, 600) << "one repaint per percent of the gauge";
        EXPECT_FALSE(FrameKeyOf(F[i]) == FrameKeyOf(F[i + 1]));
    }
}

// The player's pause, taken from the main thread while the engine runs, as
// the window's P is.
namespace {

// Far more than a turn or a sequence ever takes.
constexpr std::uint32_t PausedMs = 60000;
// The longest a turn runs on the virtual clock: its sleep and a tick or two.
constexpr std::int32_t LongestTurnMs = 302;

enum class TPlay { Untouched, OneRun, Cascade, NoMoveAfterTheRun };

struct TPauseCase {
    const char* Name;
    TPlay Play;
    // A plain function pointer, so the conditions in the table can be lambdas only as long as they
    // capture nothing.
    bool (*Reached)(const TGameState&);
};

const TPauseCase PauseCases[] = {
    {"idle", TPlay::Untouched, [](const TGameState& S) { return S.Phase == gpIdle; }},
    {"the swap before its check", TPlay::OneRun, [](const TGameState& S) { return S.Phase == gpCheckSwap; }},
    {"the run marked", TPlay::OneRun, [](const TGameState& S) { return S.Phase == gpRemove; }},
    {"a fall", TPlay::OneRun, [](const TGameState& S) { return S.Phase == gpFalling; }},
    {"a chain", TPlay::Cascade, [](const TGameState& S) { return S.Chain > 0; }},
    {"the sweep for want of a move", TPlay::NoMoveAfterTheRun, [](const TGameState& S) { return S.Phase == gpNoMove; }},
    {"the rebuild", TPlay::NoMoveAfterTheRun, [](const TGameState& S) { return S.Phase == gpRebuild; }},
};

class PauseInAPhase : public EngineLoop, public ::testing::WithParamInterface<TPauseCase> {
protected:
    void LayPlay(TPlay Play)
    {
        switch (Play) {
        case TPlay::Untouched: Lay(OnlyMoveAtTopLeft, DropsOneOneTwo); break;
        case TPlay::OneRun:
            Lay(OnlyMoveAtTopLeft, DropsOneOneTwo);
            SwapAtFirstRepaint({0, 0}, {0, 1});
            break;
        case TPlay::Cascade:
            Lay(CascadeBoard, DropsCascade);
            SwapAtFirstRepaint({2, 4}, {1, 4});
            break;
        case TPlay::NoMoveAfterTheRun:
            // The same play as OneRun but for the seed, whose animals leave the board without a
            // move.
            Lay(OnlyMoveAtTopLeft, DropsOneTwoOne);
            SwapAtFirstRepaint({0, 0}, {0, 1});
            break;
        }
    }
};

} // namespace

TEST_P(PauseInAPhase, HoldsTheLevelWithoutChargingItsClock)
{
    LayPlay(GetParam().Play);
    Engine.Resume();
    ASSERT_TRUE(H.ServeUntilFrame(GetParam().Reached));
    ASSERT_TRUE(Engine.Pause());
    EXPECT_TRUE(Engine.Paused());
    // Read after Pause has returned, not before: the turn in progress is finished first, and it
    // may still charge the clock or credit a run.
    const TGameState Held = Engine.ReadState();
    const int Repaints = H.Repaints;
    H.VirtualClock().Advance(PausedMs);
    // False means that no repaint was waiting to be served, so the engine's thread queued nothing
    // while the time moved on.
    EXPECT_FALSE(TThread::CheckSynchronize()) << "a paused engine plays no turn";
    EXPECT_EQ(H.Repaints, Repaints);
    EXPECT_EQ(Engine.ReadState().TimeLeft, Held.TimeLeft);

    const std::size_t Shown = H.Frames.size();
    Engine.Unpause();
    EXPECT_FALSE(Engine.Paused());
    ASSERT_TRUE(ServeFrames(Shown + 2)) << "the level goes on";
    const TGameState& Next = H.Frames[Shown];
    // A lower bound only, since a removal in the resumed turn can add time. Had the 60000 ms of
    // the pause been charged, the clock would be far below it.
    EXPECT_GE(Next.TimeLeft, Held.TimeLeft - LongestTurnMs) << "the time paused was charged";
    EXPECT_EQ(Next.Level, Held.Level);
}

INSTANTIATE_TEST_SUITE_P(Phases, PauseInAPhase, ::testing::ValuesIn(PauseCases),
                         [](const auto& Info) { return TestNameOf(Info.param.Name); });

namespace {

class PauseInASequence : public EngineLoop, public ::testing::WithParamInterface<TSequenceCase> {};

} // namespace

// P before every frame of the sequence: each holds it where it stands, and
// the one that meets the final repaint leaves the engine suspended for its
// panel, to be started by the panel's button and not by the next P.
TEST_P(PauseInASequence, HoldsItAtEveryFrameAndLeavesTheEndToThePanel)
{
    TQueuedCalls Queued;
    if (GetParam().LevelClear)
        LayLevelAboutToClear();
    else
        LayClockAboutToRunOut();
    Engine.Resume();
    ASSERT_TRUE(H.ServeUntilFrame([](const TGameState& S) { return CountMarks(S.Marks, cmSwept) == 64; }));
    // The time left as the sweep shows it; the sweeps and the final repaint are compared with it
    // after all the pauses.
    const std::int32_t SequenceClock = H.Frames.back().TimeLeft;
    // Every frame of the longest sequence, a repeated sweep included, and some.
    constexpr int MostFrames = 100;
    int Holds = 0;
    for (; Holds < MostFrames; ++Holds) {
        // The engine waits for its next repaint, unserved.
        ASSERT_TRUE(Queued.WaitUntilQueued(H.Repaints + 1));
        const int Repaints = H.Repaints;
        // Pause serves the waiting repaint itself and then holds the engine. It returns false when
        // that repaint was the final one, because the engine has then suspended itself.
        if (!Engine.Pause())
            break;
        EXPECT_EQ(H.Repaints, Repaints + 1) << "held right after the frame it was showing";
        EXPECT_FALSE(Flagged(H.Frames.back())) << "a paused sequence ended";
        H.VirtualClock().Advance(PausedMs);
        EXPECT_FALSE(TThread::CheckSynchronize());
        Engine.Unpause();
    }
    // The sweep was served before the loop. Time up leaves the empty board to be held and then its
    // final repaint; a cleared level has the empty board, eight drop steps and at least one more
    // frame before its last.
    EXPECT_GE(Holds, GetParam().LevelClear ? 10 : 1) << "the sweep, the empty board and the drop's steps";
    ASSERT_TRUE(Flagged(H.Frames.back()));
    EXPECT_EQ(H.Frames.back().LevelCleared, GetParam().LevelClear);
    EXPECT_TRUE(Engine.Suspended()) << "the level runs behind its panel";
    EXPECT_FALSE(Engine.Paused());
    for (const TGameState& Frame : H.Frames) {
        if (CountMarks(Frame.Marks, cmSwept) == 64 || Flagged(Frame)) {
            EXPECT_EQ(Frame.TimeLeft, SequenceClock) << "the sequence is not charged, paused or not";
        }
    }

    // Neither P nor a click ends the panel's suspension; its button does.
    EXPECT_FALSE(Engine.Pause());
    Engine.Unpause();
    EXPECT_TRUE(Engine.Suspended());
    const std::size_t Shown = H.Frames.size();
    // A cleared level already stands at level 2 with a full clock, and a Resume is enough. After
    // time up NewGame has to set the clock and the level first.
    if (!GetParam().LevelClear)
        Engine.NewGame();
    Engine.Resume();
    ASSERT_TRUE(ServeFrames(Shown + 1));
    EXPECT_EQ(H.Frames[Shown].TimeLeft, 60000);
    EXPECT_EQ(H.Frames[Shown].Level, GetParam().LevelClear ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Sequences, PauseInASequence, ::testing::ValuesIn(SequenceCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });
