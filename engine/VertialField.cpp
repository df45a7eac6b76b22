// The engine object: its tables, the main thread's entries, new games and levels.
#include "engine/VertialField.h"

#include "engine/Wrap32.h"
#include "engine/mt19937ar.h"
#include "platform/GaugeMath.h"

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

TBoardKey BoardKeyOf(const TGameState& State)
{
    TBoardKey Key{};
    Key.Cells = State.Cells;
    Key.Marks = State.Marks;
    Key.Selected = State.Selected;
    Key.Banner = BannerCode(State);
    return Key;
}

std::int32_t TimePercentOf(const TGameState& State) { return GaugePercent(State.TimeLeft, 0, State.TimeLimit); }

TFiguresKey FiguresKeyOf(const TGameState& State)
{
    TFiguresKey Key{};
    Key.Quota = State.Quota;
    Key.Level = State.Level;
    Key.Score = State.Score;
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        Key.Collected[Kind] = State.Collected[Kind];
    return Key;
}

TFrameKey FrameKeyOf(const TGameState& State)
{
    TFrameKey Key{};
    Key.Board = BoardKeyOf(State);
    Key.Figures = FiguresKeyOf(State);
    Key.TimePercent = TimePercentOf(State);
    return Key;
}

std::uint32_t MsUntilClockShows(const TGameState& State)
{
    // A charge of n leaves TimeLeft - n. The gauge leaves its percentage once
    // that falls below the least progress still showing it; time is up once it
    // falls below 0, which that least progress never is, so the gauge's step
    // comes first or together with it.
    if (State.TimeLeft < 0)
        return 1;
    const std::int64_t Least = GaugeLeastProgress(TimePercentOf(State), 0, State.TimeLimit);
    return static_cast<std::uint32_t>(State.TimeLeft - Least + 1);
}

TGameThread::TGameThread() : TThread(true) { NewGame(); }

TGameThread::~TGameThread() { TerminateAndWait(); }

void TGameThread::SetRepaintTarget(TRepaintTarget* Target) { RepaintTarget = Target; }

bool TRepaintTarget::LooksDifferent(const TGameState& Last, const TGameState& State) const
{
    return !(FrameKeyOf(Last) == FrameKeyOf(State));
}

std::uint32_t TRepaintTarget::MsUntilItLooksDifferent(const TGameState& State) const
{
    return MsUntilClockShows(State);
}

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
