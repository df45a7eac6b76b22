// The engine object: its tables, the main thread's entries, new games and levels.
#include "engine/VertialField.h"

#include "engine/Wrap32.h"
#include "engine/mt19937ar.h"

const char* const DirNames[5] = {"-", "LEFT", "DOWN", "RIGHT", "UP"};

const THintDir DirRemap[3][5] = {
    {hdNone, hdDown, hdRight, hdUp, hdLeft},
    {hdNone, hdRight, hdUp, hdLeft, hdDown},
    {hdNone, hdUp, hdLeft, hdDown, hdRight},
};

const std::int32_t LevelQuotas[11] = {5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25};
const std::int32_t LevelTimes[11] = {60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60};

bool SameCell(const TCell& A, const TCell& B) { return A.Row == B.Row && A.Col == B.Col; }

TCell NeighbourCell(TCell C, TSwapDir d)
{
    switch (d) {
    case sdUp: --C.Row; break;
    case sdRight: ++C.Col; break;
    case sdDown: ++C.Row; break;
    case sdLeft: --C.Col; break;
    default: break;
    }
    return C;
}

std::int32_t BannerCode(const TGameState& State)
{
    if (State.Phase == gpNoMove)
        return NoMoveBanner;
    return State.Chain > 0 ? WrapAdd(State.Chain, 1) : NoBanner;
}

TGameThread::TGameThread() : TThread(true) { NewGame(); }

TGameThread::~TGameThread() { TerminateAndWait(); }

void TGameThread::SetRepaintTarget(TRepaintTarget* Target) { RepaintTarget = Target; }

TGameState TGameThread::ReadState() const
{
    std::lock_guard Guard(StateLock);
    return *this;
}

void TGameThread::SelectCell(TCell P)
{
    {
        std::lock_guard Guard(StateLock);
        ApplySelection(P);
    }
    Wake(); // an idle engine shows the selection, or takes up the swap, at once
}

bool TGameThread::FindHint(TCell& Cell, THintDir& Dir)
{
    // The engine's own search marks the board for its sweep; a hint must not
    // disturb marks the engine set for a removal in progress, so it searches
    // without marking.
    std::lock_guard Guard(StateLock);
    return SearchNoMove(Cells, Cell, Dir);
}

void TGameThread::NewGame()
{
    if (!Suspended())
        Suspend();
    std::lock_guard Guard(StateLock);
    NewGameLocked();
}

bool TGameThread::Pause()
{
    if (Suspended())
        return false;
    {
        std::lock_guard Guard(StateLock);
        PauseRequested = true;
    }
    // Counted as any suspension from outside, so that Resume, destruction
    // and a close end it as they end any other; the engine parks for it
    // between turns or, because of the request, inside a sequence.
    const std::uint32_t Flags = FlagRepaints;
    Suspend();
    if (FlagRepaints == Flags)
        return true;
    // The sequence ended while the engine came to its stop: the suspension
    // it took for the window's panel was folded into this one, which is
    // therefore the panel's now, to be ended by the panel's button.
    std::lock_guard Guard(StateLock);
    PauseRequested = false;
    return false;
}

void TGameThread::Unpause()
{
    {
        std::lock_guard Guard(StateLock);
        if (!PauseRequested)
            return;
        PauseRequested = false;
    }
    Resume();
}

bool TGameThread::Paused() const
{
    std::lock_guard Guard(StateLock);
    return PauseRequested;
}

void TGameThread::NewGameLocked()
{
    ClearSelection();
    Phase = gpIdle;
    Chain = 0;
    NewBoard();
    Level = 0;
    StartLevel();
    Score = 0;
    TimeUp = false;
    HaveLastFrame = false;
}

void TGameThread::StartLevel()
{
    const int Index = Level > 10 ? 10 : Level;
    Quota = LevelQuotas[Index];
    TimeLimit = LevelTimes[Index] * 1000;
    TimeLeft = TimeLimit;
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        Collected[Kind] = 0;
    BonusKind = DrawKind();
    Level = WrapAdd(Level, 1);
    LevelCleared = Level > 1;
    if (LevelCleared) {
        Score = WrapAdd(Score, WrapMul(Level, 1000));
        Score = WrapAdd(Score, WrapMul(TimeLeft, 50) / 1000);
    }
}

void TGameThread::CheckLevelCleared()
{
    std::int32_t Least = Collected[1];
    for (int Kind = 2; Kind <= KindCount; ++Kind)
        if (Collected[Kind] < Least)
            Least = Collected[Kind];
    if (Least >= Quota)
        StartLevel();
}
