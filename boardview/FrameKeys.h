#pragma once
// What the player sees of a game state, as keys: two states with equal keys
// look alike on the screen. The window, the painter and the tests' stand-in
// for the window decide with these what changed; no Qt, so that the engine's
// tests decide as the window does.
#include <cstdint>

#include "engine/VertialField.h"

// What the board area of a frame depends on: two states with equal board
// keys compose the same board, whatever their figures.
struct TBoardKey {
    TBoardKinds Cells;
    TBoardMarks Marks;
    TCell Selected;
    std::int32_t Banner;
    friend bool operator==(const TBoardKey&, const TBoardKey&) = default;
};
TBoardKey BoardKeyOf(const TGameState& State);

// The percentage the time gauge shows for a state.
std::int32_t TimePercentOf(const TGameState& State);

// What the figures beside the board show, the clock's gauge aside: two
// states with equal figure keys give every label the same caption.
struct TFiguresKey {
    std::int32_t Quota;
    std::int32_t Level;
    std::int32_t Score;
    std::int32_t Collected[KindCount + 1];
    friend bool operator==(const TFiguresKey&, const TFiguresKey&) = default;
};
TFiguresKey FiguresKeyOf(const TGameState& State);

// What a frame on screen depends on: two states with equal keys look alike.
struct TFrameKey {
    TBoardKey Board;
    TFiguresKey Figures;
    std::int32_t TimePercent;
    friend bool operator==(const TFrameKey&, const TFrameKey&) = default;
};
TFrameKey FrameKeyOf(const TGameState& State);
// Whether two states' frames look alike: their frame keys are equal (the
// keys' fields compared in place, with no key built).
bool LooksAlike(const TGameState& A, const TGameState& B);

// For a state whose turns change nothing but the clock (idle, nothing
// requested, TimeLeft >= 0): the least charge in milliseconds after which its
// frame looks different (the time gauge's next percentage step) or the time
// is up. Any shorter charge leaves FrameKeyOf unchanged.
std::uint32_t MsUntilClockShows(const TGameState& State);
