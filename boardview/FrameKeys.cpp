#include "boardview/FrameKeys.h"

#include "platform/GaugeMath.h"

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

namespace {

// BoardKeyOf's fields, compared where they stand rather than copied.
bool BoardsAlike(const TGameState& A, const TGameState& B)
{
    return A.Selected == B.Selected && BannerCode(A) == BannerCode(B) && A.Cells == B.Cells && A.Marks == B.Marks;
}

} // namespace

bool LooksAlike(const TGameState& A, const TGameState& B)
{
    // The engine asks at every turn that may end in a frame: the clock's
    // gauge first (an idle level's frames differ in nothing else), and the
    // boards in place, with no copy of them built.
    return TimePercentOf(A) == TimePercentOf(B) && FiguresKeyOf(A) == FiguresKeyOf(B) && BoardsAlike(A, B);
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
