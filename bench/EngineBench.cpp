// The engine's hot operations and whole levels on the virtual clock.
// Run: build/bench/brambooly_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "engine/VertialField.h"
#include "platform/Clock.h"
#include "platform/TThread.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/Boards.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/VirtualClock.h"

namespace {

// A row and a column of eight 1s crossing, on a board of kinds 2..7.
constexpr TBoardText CrossingRunsBoard{"24614624", "35715735", "46216246", "57317357",
                                       "11111111", "73513573", "24614624", "35715735"};

void BM_FindRuns(benchmark::State& State, const TBoardText* Board)
{
    TGameThread Engine;
    LayBoard(Engine, *Board);
    for (auto _ : State)
        benchmark::DoNotOptimize(Engine.FindRuns());
}
BENCHMARK_CAPTURE(BM_FindRuns, SettledBoard, &OnlyMoveAtTopLeft);
BENCHMARK_CAPTURE(BM_FindRuns, CrossingRuns, &CrossingRunsBoard);

void BM_NoMoveLeft(benchmark::State& State, const TBoardText* Board)
{
    TGameThread Engine;
    LayBoard(Engine, *Board);
    TCell Cell;
    THintDir Dir;
    for (auto _ : State)
        benchmark::DoNotOptimize(Engine.NoMoveLeft(Cell, Dir));
}
BENCHMARK_CAPTURE(BM_NoMoveLeft, OnlyMoveFoundLast, &OnlyMoveFoundLast);
BENCHMARK_CAPTURE(BM_NoMoveLeft, NoMove, &NoMoveBoard);

// From an emptied board (a sweep) or a column short of three (a vertical
// run), FallStep until it changes nothing.
void BM_FallStepWholeRefill(benchmark::State& State, int EmptiedRows)
{
    TGameThread Engine;
    LayBoard(Engine, OnlyMoveAtTopLeft);
    TBoardKinds Emptied = Engine.Cells;
    for (int Row = 0; Row < EmptiedRows; ++Row)
        for (int Col = 0; Col < BoardSize; ++Col)
            if (EmptiedRows == BoardSize || Col == 3)
                Emptied[BoardSize - 1 - Row][Col] = EmptyKind;
    long Steps = 0;
    for (auto _ : State) {
        Engine.Cells = Emptied;
        while (Engine.FallStep())
            ++Steps;
        ++Steps;
    }
    State.counters["steps"] = benchmark::Counter(static_cast<double>(Steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_FallStepWholeRefill, WholeBoard, BoardSize);
BENCHMARK_CAPTURE(BM_FallStepWholeRefill, VerticalRunOfThree, 3);

void BM_NewBoard(benchmark::State& State)
{
    TVirtualClock VirtualClock(1);
    SetClock(&VirtualClock);
    {
        TGameThread Engine;
        for (auto _ : State) {
            VirtualClock.Sleep(1); // a new tick, a new seed
            Engine.NewBoard();
        }
    }
    SetClock(nullptr);
}
BENCHMARK(BM_NewBoard);

// One whole level on the engine thread, the benchmark's thread serving the
// repaints: either the player idles until the time is up (unchanged frames
// skipped, as in the game, or every frame handed over), or plays the hint
// at every rest until the level is cleared.
enum class TLevelPlay { IdleUntilTimeUp, IdleEveryFrame, HintsUntilCleared };

void BM_WholeLevel(benchmark::State& State, TLevelPlay Play)
{
    TEngineHarness H(Play == TLevelPlay::IdleEveryFrame);
    H.RecordFrames = false;
    TGameThread& Engine = H.Engine();
    bool Ended = false;
    H.OnRepaint = [&](const TGameState& Frame) {
        if (Frame.LevelCleared || Frame.TimeUp) {
            Ended = true;
            return;
        }
        if (Play == TLevelPlay::HintsUntilCleared && Frame.Phase == gpIdle && Frame.TimeLeft >= 0) {
            TCell Cell;
            THintDir Dir;
            if (!Engine.FindHint(Cell, Dir)) {
                Engine.SelectCell(NoCell);
                Engine.SelectCell(Cell);
                Engine.SelectCell(HintTarget(Cell, Dir));
            }
        }
    };
    const std::uint64_t SleepsBefore = H.VirtualClock().SleepCount();
    const int RepaintsBefore = H.Repaints;
    for (auto _ : State) {
        Engine.NewGame();
        Ended = false;
        Engine.Resume();
        while (!Ended)
            if (!TThread::CheckSynchronize(10000)) {
                State.SkipWithError("the engine went quiet");
                return;
            }
    }
    State.counters["turns"] = benchmark::Counter(static_cast<double>(H.VirtualClock().SleepCount() - SleepsBefore),
                                                 benchmark::Counter::kAvgIterations);
    State.counters["repaints"] =
        benchmark::Counter(static_cast<double>(H.Repaints - RepaintsBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_WholeLevel, IdleUntilTimeUp, TLevelPlay::IdleUntilTimeUp)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeLevel, IdleEveryFrame, TLevelPlay::IdleEveryFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeLevel, HintsUntilCleared, TLevelPlay::HintsUntilCleared)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
