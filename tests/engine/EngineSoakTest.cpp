// A bot plays many complete games on the engine thread against the virtual
// clock, as the game runs it (unchanged frames skipped), and checks at every
// repaint what must always hold. It mixes hint moves, swaps that make no run,
// clicks outside the board and clicks during cascades, some made inside the
// repaint and some from the serving thread while the engine runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>

#include "BoardFixture.h"
#include "EngineHarness.h"
#include "TThread.h"
#include "VertialField.h"

namespace {

#if defined(__SANITIZE_THREAD__)
constexpr int GamesToPlay = 2; // ThreadSanitizer makes a turn some thirty times slower
#else
constexpr int GamesToPlay = 12;
#endif
// How often the bot plays the hint when the board is at rest, game by game:
// from games that clear several levels to games that barely move.
constexpr int HintPercents[] = {60, 5, 15, 10};
// Beyond this much play in one game the bot stops moving, so that every game ends.
constexpr std::uint32_t LongestGameMs = 3 * 60 * 1000;

struct TSoakCounts {
    int Games = 0;
    int Repaints = 0;
    int HintMoves = 0;
    int SwapsWithoutRun = 0;
    int ClicksOutside = 0;
    int ClicksInCascades = 0;
    int HintsInCascades = 0;
    int ClicksBetweenRepaints = 0;
    int LevelsCleared = 0;
    int HighestLevel = 0;
};

class TSoakBot {
public:
    TSoakBot(TEngineHarness& Harness, std::uint32_t Seed) : H(Harness), Engine(Harness.Engine()), Random(Seed) {}

    void StartGame(int Game)
    {
        HintPercent = HintPercents[Game % 4];
        GameStart = H.VirtualClock().Now();
        HavePrevious = false;
        SawLevelCleared = SawTimeUp = false;
        ++Counts.Games;
    }

    // Inside a repaint: the engine waits, the frame is what the window shows.
    void See(const TGameState& Frame)
    {
        ++Counts.Repaints;
        CheckInvariants(Frame);
        if (Frame.LevelCleared)
            SawLevelCleared = true;
        else if (Frame.TimeUp)
            SawTimeUp = true;
        else if (Frame.Phase == gpIdle)
            ActAtRest(Frame);
        else if (Frame.Phase >= gpRemove && Frame.Phase <= gpCheckChain)
            ActDuringCascade(Frame);
        Previous = Frame;
        HavePrevious = true;
    }

    // On the serving thread while the engine runs: a paint the window system
    // asked for, and now and then a click or a hint.
    void ActBetweenRepaints()
    {
        CheckPaintOutsideARepaint(Engine.ReadState());
        if (Percent() >= 3)
            return;
        ++Counts.ClicksBetweenRepaints;
        if (Percent() < 50) {
            TCell Cell;
            THintDir Dir;
            Engine.FindHint(Cell, Dir);
        } else {
            Engine.SelectCell({Coordinate(Random) - 1, Coordinate(Random) - 1}); // sometimes just off the board
        }
    }

    bool SawLevelCleared = false;
    bool SawTimeUp = false;
    TSoakCounts Counts;

private:
    int Percent() { return std::uniform_int_distribution<int>(0, 99)(Random); }
    TCell AnyCell() { return {OnBoard(Random), OnBoard(Random)}; }

    // What a paint may see at any moment: values the engine has written.
    static void CheckPaintOutsideARepaint(const TGameState& F)
    {
        for (int Row = 0; Row < BoardSize; ++Row)
            for (int Col = 0; Col < BoardSize; ++Col) {
                ASSERT_GE(F.Cells[Row][Col], 0);
                ASSERT_LE(F.Cells[Row][Col], KindCount);
                ASSERT_GE(F.Marks[Row][Col], cmNormal);
                ASSERT_LE(F.Marks[Row][Col], cmSwept);
            }
        ASSERT_LE(F.Phase, gpRebuild);
        ASSERT_TRUE(F.Selected == NoCell || OnTheBoard(F.Selected));
        if (F.SwapDir != sdNone) {
            ASSERT_TRUE(OnTheBoard(NeighbourCell(F.Selected, F.SwapDir))) << "a click arrived half-written";
        }
    }

    void CheckInvariants(const TGameState& F)
    {
        ASSERT_LE(F.Phase, gpRebuild);
        for (int Row = 0; Row < BoardSize; ++Row)
            for (int Col = 0; Col < BoardSize; ++Col) {
                ASSERT_GE(F.Cells[Row][Col], 0);
                ASSERT_LE(F.Cells[Row][Col], KindCount);
                ASSERT_GE(F.Marks[Row][Col], cmNormal);
                ASSERT_LE(F.Marks[Row][Col], cmSwept);
            }
        ASSERT_TRUE(F.Selected == NoCell || OnTheBoard(F.Selected));
        ASSERT_LE(F.SwapDir, sdLeft);
        if (F.SwapDir != sdNone) {
            ASSERT_TRUE(OnTheBoard(F.Selected) && OnTheBoard(NeighbourCell(F.Selected, F.SwapDir)));
        }
        ASSERT_GE(F.Chain, 0);
        ASSERT_GE(F.Level, 1);
        ASSERT_EQ(F.Quota, 2 * (F.Level < 11 ? F.Level : 11) + 3);
        ASSERT_EQ(F.TimeLimit, 60000);
        ASSERT_GE(F.BonusKind, 1);
        ASSERT_LE(F.BonusKind, KindCount);
        ASSERT_FALSE(F.LevelCleared && F.TimeUp);
        if (F.LevelCleared || F.TimeUp || (F.Phase == gpIdle && F.TimeLeft >= 0)) {
            // A settled board: the one play resumes on.
            ASSERT_TRUE(IsFull(F.Cells)) << BoardToText(F.Cells);
            ASSERT_FALSE(HasRun(F.Cells)) << BoardToText(F.Cells);
            ASSERT_GT(CountMoves(F.Cells), 0) << BoardToText(F.Cells);
            ASSERT_EQ(CountMarks(F.Marks, cmNormal), 64);
        }
        if (F.Phase == gpIdle && F.TimeLeft >= 0) {
            ASSERT_EQ(F.Chain, 0);
        }
        if (F.LevelCleared) {
            ASSERT_EQ(F.TimeLeft, F.TimeLimit);
        }
        if (!HavePrevious)
            return;
        ASSERT_GE(F.Score, Previous.Score) << "the score fell within a game";
        ASSERT_GE(F.Level, Previous.Level);
        if (F.Level > Previous.Level) {
            ASSERT_EQ(F.Level, Previous.Level + 1);
            for (int Kind = 1; Kind <= KindCount; ++Kind)
                ASSERT_EQ(F.Collected[Kind], 0) << "counts are reset at each level";
            if (F.Level > Counts.HighestLevel)
                Counts.HighestLevel = F.Level;
        } else {
            for (int Kind = 1; Kind <= KindCount; ++Kind)
                ASSERT_GE(F.Collected[Kind], Previous.Collected[Kind]);
        }
    }

    void ActAtRest(const TGameState& F)
    {
        if (F.TimeLeft < 0)
            return; // the time-up sweep keeps whatever phase it met
        const bool StillPlaying = H.VirtualClock().Now() - GameStart < LongestGameMs;
        const int Roll = Percent();
        if (Roll < HintPercent && StillPlaying)
            PlayHint(F);
        else if (Roll < HintPercent + 8)
            SwapWithoutRun(F);
        else if (Roll < HintPercent + 14)
            ClickOutside();
        else if (Roll < HintPercent + 18)
            Engine.SelectCell(AnyCell());
    }

    void PlayHint(const TGameState& F)
    {
        TCell Cell;
        THintDir Dir;
        ASSERT_FALSE(Engine.FindHint(Cell, Dir)) << "no hint on a board with a move\n" << BoardToText(F.Cells);
        const TCell Target = HintTarget(Cell, Dir);
        ASSERT_TRUE(SwapMakesRun(F.Cells, Cell, Target)) << "hint makes no run\n" << BoardToText(F.Cells);
        Engine.SelectCell(NoCell); // clears a selection left from before, which would turn the first click into a swap
        Engine.SelectCell(Cell);
        Engine.SelectCell(Target);
        ++Counts.HintMoves;
    }

    void SwapWithoutRun(const TGameState& F)
    {
        for (int Try = 0; Try < 20; ++Try) {
            const TCell A = AnyCell();
            const TCell B = NeighbourCell(A, static_cast<TSwapDir>(1 + Percent() % 4));
            if (!OnTheBoard(B) || SwapMakesRun(F.Cells, A, B))
                continue;
            Engine.SelectCell(NoCell);
            Engine.SelectCell(A);
            Engine.SelectCell(B);
            ++Counts.SwapsWithoutRun;
            return;
        }
    }

    void ClickOutside()
    {
        static constexpr TCell Outside[] = {{-1, 3}, {8, 0}, {3, 8}, {-1, -1}, {100, -7}, {7, 8}, {8, 7}};
        const TCell At = Outside[Percent() % 7];
        Engine.SelectCell(AnyCell());
        Engine.SelectCell(At);
        ASSERT_EQ(Engine.ReadState().Selected, NoCell) << "a click outside the board selected a cell";
        ++Counts.ClicksOutside;
    }

    void ActDuringCascade(const TGameState& F)
    {
        const int Roll = Percent();
        if (Roll < 10) {
            Engine.SelectCell(AnyCell());
            ++Counts.ClicksInCascades;
        } else if (Roll < 15) {
            TCell Cell;
            THintDir Dir;
            Engine.FindHint(Cell, Dir);
            const TGameState After = Engine.ReadState();
            ASSERT_EQ(After.Marks, F.Marks) << "a hint changed the engine's marks";
            ++Counts.HintsInCascades;
        }
    }

    TEngineHarness& H;
    TGameThread& Engine;
    std::mt19937 Random;
    std::uniform_int_distribution<int> OnBoard{0, BoardSize - 1};
    std::uniform_int_distribution<int> Coordinate{0, BoardSize + 1};
    int HintPercent = 30;
    std::uint32_t GameStart = 0;
    bool HavePrevious = false;
    TGameState Previous{};
};

} // namespace

TEST(EngineSoak, BotPlaysWholeGamesAndEveryRepaintHolds)
{
    TEngineHarness H(false);
    H.RecordFrames = false;
    TSoakBot Bot(H, 20240607U);
    H.OnRepaint = [&Bot](const TGameState& Frame) { Bot.See(Frame); };
    TGameThread& Engine = H.Engine();

    for (int Game = 0; Game < GamesToPlay; ++Game) {
        if (Game > 0)
            Engine.NewGame(); // "CLICK TO PLAY" on the game-over screen
        Bot.StartGame(Game);
        Engine.Resume();
        for (;;) {
            ASSERT_TRUE(TThread::CheckSynchronize(10000)) << "the engine went quiet in game " << Game;
            if (::testing::Test::HasFatalFailure())
                return;
            if (Bot.SawLevelCleared || Bot.SawTimeUp) {
                ASSERT_TRUE(Engine.Suspended()) << "not suspended after the final repaint";
            }
            if (Bot.SawTimeUp)
                break;
            if (Bot.SawLevelCleared) {
                Bot.SawLevelCleared = false;
                ++Bot.Counts.LevelsCleared;
                Engine.Resume(); // "CLICK TO START"
                continue;
            }
            Bot.ActBetweenRepaints();
        }
    }
    const TSoakCounts& C = Bot.Counts;
    const unsigned long long Turns = H.VirtualClock().SleepCount();
    std::printf("soak: %d games, %llu turns (sleeps), %d repaints checked, %d levels cleared (highest level %d), "
                "%d hint moves, %d swaps without a run, %d clicks outside, %d clicks and %d hints during cascades, "
                "%d clicks between repaints\n",
                C.Games, Turns, C.Repaints, C.LevelsCleared, C.HighestLevel, C.HintMoves, C.SwapsWithoutRun,
                C.ClicksOutside, C.ClicksInCascades, C.HintsInCascades, C.ClicksBetweenRepaints);
    ::testing::Test::RecordProperty("Games", C.Games);
    ::testing::Test::RecordProperty("Turns", static_cast<int>(Turns));
    // Every kind of action must have come up often enough to mean something.
    EXPECT_EQ(C.Games, GamesToPlay);
    EXPECT_GT(C.LevelsCleared, 0);
    EXPECT_GT(C.HintMoves, 20 * GamesToPlay);
    EXPECT_GT(C.SwapsWithoutRun, 5 * GamesToPlay);
    EXPECT_GT(C.ClicksOutside, 5 * GamesToPlay);
    EXPECT_GT(C.ClicksInCascades, 5 * GamesToPlay);
    EXPECT_GT(C.HintsInCascades, 2 * GamesToPlay);
    EXPECT_GT(C.ClicksBetweenRepaints, 5 * GamesToPlay);
}
