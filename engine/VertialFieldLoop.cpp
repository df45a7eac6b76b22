// The engine loop: one phase step per turn, a repaint hand-over, a sleep set
// by the phase reached, and the turn's time charged to the level clock.
#include "engine/VertialField.h"

#include "engine/Wrap32.h"
#include "platform/Clock.h"

std::uint32_t SleepAfter(TGamePhase Phase)
{
    switch (Phase) {
    case gpRemove: return 240;
    case gpFall:
    case gpFalling:
    case gpCheckChain:
    case gpCheckMoves: return 30;
    case gpNoMove: return 300;
    case gpRebuild: return 150;
    default: return 1;
    }
}

void TGameThread::DoIdle()
{
    if (SwapDir != 0)
        Phase = gpSwap;
}

void TGameThread::DoSwap()
{
    if (Phase == gpSwap) {
        SwappedCell = Selected;
        SwappedDir = SwapDir;
    }
    if (SwappedDir != 0) {
        const TCell Other = NeighbourCell(SwappedCell, SwappedDir);
        std::swap(Cells[SwappedCell.Row][SwappedCell.Col], Cells[Other.Row][Other.Col]);
    }
    if (Phase == gpSwap) {
        Phase = gpCheckSwap;
    } else {
        ClearSelection();
        Phase = gpIdle;
    }
}

void TGameThread::DoCheckRuns()
{
    const bool Runs = FindRuns();
    if (Phase == gpCheckSwap) {
        Chain = 0;
        if (Runs)
            ClearSelection();
        Phase = Runs ? gpRemove : gpSwapBack;
        return;
    }
    if (Runs) {
        Chain = WrapAdd(Chain, 1);
        ClearSelection();
        Phase = gpRemove;
    } else {
        Chain = 0;
        CheckLevelCleared();
        Phase = gpCheckMoves;
    }
}

void TGameThread::DoRemove()
{
    RemoveMarked();
    CreditRemoval();
    Phase = gpFall;
}

void TGameThread::DoFall() { Phase = FallStep() ? gpFalling : gpCheckChain; }

void TGameThread::DoCheckMoves()
{
    TCell Cell;
    THintDir Dir;
    Phase = NoMoveLeft(Cell, Dir) ? gpNoMove : gpIdle;
}

void TGameThread::DoNoMove()
{
    RemoveMarked();
    Phase = gpRebuild;
}

void TGameThread::DoRebuild()
{
    NewBoard();
    Phase = gpIdle;
}

void TGameThread::RunPhaseStep()
{
    switch (Phase) {
    case gpIdle: DoIdle(); break;
    case gpSwap:
    case gpSwapBack: DoSwap(); break;
    case gpCheckSwap:
    case gpCheckChain: DoCheckRuns(); break;
    case gpRemove: DoRemove(); break;
    case gpFall:
    case gpFalling: DoFall(); break;
    case gpCheckMoves: DoCheckMoves(); break;
    case gpNoMove: DoNoMove(); break;
    case gpRebuild: DoRebuild(); break;
    }
}

void TGameThread::Execute()
{
    // Each turn starts at the tick the last one's charge ended on, so that no
    // millisecond between two turns goes uncharged. After a suspension or a
    // sequence, neither of which is play time, the next turn reads it afresh.
    bool Chained = false;
    std::uint32_t TurnEnd = 0;
    for (;;) {
        if (SuspensionPoint())
            Chained = false;
        if (Terminated())
            return;
        const std::uint32_t T0 = Chained ? TurnEnd : Clock().GetTickCount();
        ClearWake(); // the step below sees every click made so far
        bool Cleared;
        bool OutOfTime;
        TGamePhase Reached;
        {
            std::lock_guard Guard(StateLock);
            RunPhaseStep();
            TimeUp = TimeLeft < 0;
            Cleared = LevelCleared;
            OutOfTime = TimeUp;
            Reached = Phase;
        }
        if (Cleared) {
            LevelClearSequence();
            Chained = false; // not charged: the sequence is not play time
            continue;
        }
        if (OutOfTime) {
            TimeUpSequence();
            Chained = false;
            continue;
        }
        if (!ShowThenWaitWhileNothingCanChange(T0))
            Clock().Sleep(SleepAfter(Reached));
        TurnEnd = ChargeClock(T0);
        Chained = true;
    }
}

bool TGameThread::ShowThenWaitWhileNothingCanChange(std::uint32_t T0)
{
    // Until the deadline, every 1-ms idle turn would run a step that changes
    // nothing and skip its unchanged frame: one wait charges the same time.
    // A request that came during the step keeps the 1-ms turn, and so does a
    // wake-up within the turn's first millisecond (a click in the repaint).
    bool Show;
    std::uint32_t WaitMs = 0;
    {
        std::lock_guard Guard(StateLock);
        Show = TakeFrameIfChangedLocked();
        if (RepaintTarget && Phase == gpIdle && SwapDir == 0)
            WaitMs = RepaintTarget->MsUntilItLooksDifferent(*this);
    }
    const std::uint32_t Deadline = T0 + WaitMs;
    if (WaitMs == 0) {
        if (Show)
            Synchronize(&RepaintThunk, this);
        return false;
    }
    // The frame's repaint ends while the engine waits: only a click, a close
    // or the deadline wakes it, not the repaint's end as well.
    const std::uint32_t End = Show ? SynchronizeThenWaitForWake(&RepaintThunk, this, Deadline) : WaitForWake(Deadline);
    return End != T0;
}

std::uint32_t TGameThread::ChargeClock(std::uint32_t T0)
{
    const std::uint32_t Now = Clock().GetTickCount();
    const std::uint32_t Elapsed = Now - T0; // unsigned: a counter wrap does no harm
    std::lock_guard Guard(StateLock);
    TimeLeft = WrapSub(TimeLeft, Elapsed);
    return Now;
}

void TGameThread::RepaintThunk(void* Self) { static_cast<TGameThread*>(Self)->RepaintMainForm(); }

void TGameThread::RepaintMainForm()
{
    if (RepaintTarget)
        RepaintTarget->RepaintMainForm();
}

void TGameThread::HoldWhilePaused()
{
    {
        std::lock_guard Guard(StateLock);
        if (!PauseRequested)
            return;
    }
    // The main thread counts the pause's suspension right after asking for
    // it: met before that, the engine stops at the next frame instead.
    SuspensionPoint();
}

void TGameThread::HandOverFrame()
{
    HoldWhilePaused();
    {
        std::lock_guard Guard(StateLock);
        LastFrame = *this;
        HaveLastFrame = true;
    }
    Synchronize(&RepaintThunk, this);
}

bool TGameThread::TakeFrameIfChangedLocked()
{
    if (HaveLastFrame && RepaintTarget && !RepaintTarget->LooksDifferent(LastFrame, *this))
        return false;
    LastFrame = *this;
    HaveLastFrame = true;
    return true;
}

void TGameThread::SweepAndShow(std::uint32_t SleepMs)
{
    {
        std::lock_guard Guard(StateLock);
        SweepMarks();
    }
    HandOverFrame();
    Clock().Sleep(SleepMs);
}

void TGameThread::FallAndShow()
{
    for (;;) {
        {
            std::lock_guard Guard(StateLock);
            if (!FallStep())
                return;
        }
        Clock().Sleep(30);
        HandOverFrame();
    }
}

void TGameThread::LevelClearSequence()
{
    {
        std::lock_guard Guard(StateLock);
        LevelCleared = false;
    }
    for (;;) {
        SweepAndShow(300);
        {
            std::lock_guard Guard(StateLock);
            RemoveMarked();
        }
        HandOverFrame();
        FallAndShow();
        for (;;) {
            {
                std::lock_guard Guard(StateLock);
                if (!FindRuns())
                    break;
                RemoveMarked();
            }
            Clock().Sleep(30);
            HandOverFrame();
            FallAndShow();
        }
        std::lock_guard Guard(StateLock);
        TCell Cell;
        THintDir Dir;
        if (!NoMoveLeft(Cell, Dir))
            break;
    }
    RaiseFlagThenSuspend(&TGameState::LevelCleared);
}

void TGameThread::TimeUpSequence()
{
    {
        std::lock_guard Guard(StateLock);
        TimeUp = false;
    }
    SweepAndShow(300);
    {
        std::lock_guard Guard(StateLock);
        RemoveMarked();
    }
    HandOverFrame();
    Clock().Sleep(300);
    {
        std::lock_guard Guard(StateLock);
        NewBoard();
    }
    Clock().Sleep(300);
    RaiseFlagThenSuspend(&TGameState::TimeUp);
}

namespace {
struct TFlagRepaint {
    TGameThread* Engine;
    std::mutex* Lock;
    bool TGameState::*Flag;
    std::uint32_t* FlagRepaints;
    void (*Repaint)(void*);
};
} // namespace

void TGameThread::RaiseFlagThenSuspend(bool TGameState::*Flag)
{
    HoldWhilePaused();
    {
        std::lock_guard Guard(StateLock);
        this->*Flag = true;
        LastFrame = *this;
        HaveLastFrame = true;
    }
    // The flag is lowered on the main thread as the repaint ends, and the
    // engine counts as suspended from that moment: a button the window shows
    // in this repaint can be pressed at once and is never lost.
    TFlagRepaint Context{this, &StateLock, Flag, &FlagRepaints, &RepaintThunk};
    SynchronizeThenSuspend(
        [](void* Raw) {
            auto& C = *static_cast<TFlagRepaint*>(Raw);
            ++*C.FlagRepaints;
            C.Repaint(C.Engine);
            std::lock_guard Guard(*C.Lock);
            C.Engine->*C.Flag = false;
        },
        &Context);
}
