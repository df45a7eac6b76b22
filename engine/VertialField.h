#pragma once
// The game engine: the game state, the board rules, the move search, new
// games and levels, and the loop that plays a game on its own thread.
#include <array>
#include <cstdint>
#include <mutex>

#include "platform/TThread.h"

constexpr int BoardSize = 8;
constexpr int KindCount = 7;
constexpr std::int32_t EmptyKind = 0;

// A board cell, row first. Row 0 is the top of the screen, Col 0 the left.
struct TCell {
    std::int32_t Row;
    std::int32_t Col;
    friend bool operator==(const TCell&, const TCell&) = default;
};
inline constexpr TCell NoCell{-1, -1};

enum TCellMark : std::int32_t { cmNormal, cmMatched, cmRemoved, cmSwept };

enum TGamePhase : std::uint8_t {
    gpIdle,
    gpSwap,
    gpCheckSwap,
    gpSwapBack,
    gpRemove,
    gpFall,
    gpFalling,
    gpCheckChain,
    gpCheckMoves,
    gpNoMove,
    gpRebuild
};

// Swap directions: where the partner of Selected lies. Not the hint directions;
// the two are never converted into each other.
enum TSwapDir : std::uint8_t { sdNone = 0, sdUp = 1, sdRight = 2, sdDown = 3, sdLeft = 4 };
// Hint directions: the screen direction to move the animal in.
enum THintDir : std::uint8_t { hdNone = 0, hdLeft = 1, hdDown = 2, hdRight = 3, hdUp = 4 };

// The hint directions' names for the player, indexed by THintDir.
extern const char* const DirNames[5];
// Turns a hint direction found on the search's copy after one, two or three
// quarter turns back into the direction on the real board.
extern const THintDir DirRemap[3][5];
// Animals of every kind to collect, and seconds allowed, by levels already started.
extern const std::int32_t LevelQuotas[11];
extern const std::int32_t LevelTimes[11];

bool SameCell(const TCell& A, const TCell& B);
// The neighbour of C in swap direction d; any other d gives C itself.
TCell NeighbourCell(TCell C, TSwapDir d);

// An 8 by 8 board array, indexed [Row][Col]; copied with = and compared with ==.
template <typename T>
using TBoard = std::array<std::array<T, BoardSize>, BoardSize>;
using TBoardKinds = TBoard<std::int32_t>;
using TBoardMarks = TBoard<TCellMark>;

// Everything the game shows and plays with. Arrays indexed by kind have a
// slot 0 that is never used, so kind k is at index k.
struct TGameState {
    TCell Selected = NoCell;
    TSwapDir SwapDir = sdNone;
    TGamePhase Phase = gpIdle;
    std::int32_t Level = 0;
    std::int32_t Quota = 0;
    std::int32_t TimeLimit = 0;
    std::int32_t TimeLeft = 0;
    std::int32_t Score = 0;
    bool LevelCleared = false;
    std::int32_t BonusKind = 0;
    bool TimeUp = false;
    std::int32_t Chain = 0;
    std::int32_t Removed[KindCount + 1] = {};
    TBoard<bool> Visited = {};
    TBoardKinds Cells = {};
    TBoardMarks Marks = {};
    std::int32_t Collected[KindCount + 1] = {};
};

// Which banner a state shows over the board: the no-move banner while the
// board is swept for want of a move (it wins over a chain), otherwise the
// chain multiplier Chain + 1 during a chain, otherwise none.
constexpr std::int32_t NoMoveBanner = -1;
constexpr std::int32_t NoBanner = 0;
std::int32_t BannerCode(const TGameState& State);

// Where the engine's frames go: what the target does when the engine asks for
// a repaint, and what the target tells the engine about what it would show.
class TRepaintTarget {
public:
    // Main thread, while the engine thread waits.
    virtual void RepaintMainForm() = 0;
    // Engine thread, from the state alone: whether State would look
    // different from Last, the state of the last frame handed over; a normal
    // turn whose frame would not skips its hand-over.
    virtual bool LooksDifferent(const TGameState& Last, const TGameState& State) const = 0;
    // Engine thread, from the state alone, for an idle State with nothing
    // requested: the least charge in milliseconds after which its frame would
    // look different, which the engine waits for instead of taking 1-ms turns
    // that change nothing; 0 keeps the 1-ms turns.
    virtual std::uint32_t MsUntilItLooksDifferent(const TGameState& State) const = 0;

protected:
    ~TRepaintTarget() = default;
};

// The engine thread, and the holder of the game state.
//
// Threads: the engine thread holds StateLock for each step it performs and
// releases it across every repaint hand-over and sleep. The main thread's
// entries (SelectCell, FindHint, NewGame, ReadState, the pause) take the lock
// themselves, so a click reaches the engine whole, a hint sees a finished
// board, and a paint at any moment reads only values the engine has written.
// The rules below them assume the caller holds the lock or owns the object
// alone (a suspended engine, a test).
class TGameThread : public TGameState, public TThread {
public:
    TGameThread();
    ~TGameThread() override;

    // Main thread: where the engine's repaints go. Set before the first
    // Resume. A normal turn whose frame the target would not show differently
    // skips its hand-over (it still runs its step, sleeps and charges the
    // clock), and an idle turn with nothing requested lasts until the target
    // would show a change or a main-thread entry wakes the engine, instead of
    // its 1 ms: the many 1-ms turns it stands for would have changed nothing
    // else. Without a target nothing is shown and no turn waits.
    void SetRepaintTarget(TRepaintTarget* Target);

    // ---- for the main thread, safe at any moment ----
    TGameState ReadState() const;
    void SelectCell(TCell P);
    // The move search for a hint: leaves Marks exactly as they were.
    bool FindHint(TCell& Cell, THintDir& Dir);
    // Not while a pause holds a sequence, which would go on with the new
    // game: the window offers a new game only once the last one is over.
    void NewGame();

    // ---- the player's pause, for the main thread ----
    // Holds a running level where it stands: in a normal turn once the turn
    // in progress is over (charged up to its end), in a level-clear or
    // time-up sequence before its next frame. No time is charged while it
    // is held, and the sequence raises no flag until it is let go. Returns
    // false and holds nothing when no level is running: the engine is
    // suspended already, or it came to the end of its sequence while it
    // stopped, and its suspension is then its own, for the window's panel.
    // Not from inside a repaint.
    bool Pause();
    // Lets the paused level go on where it stood.
    void Unpause();
    bool Paused() const;

    // ---- the board rules ----
    void NewBoard();
    bool FindRuns();
    void RemoveMarked();
    bool FallStep();
    void SweepMarks();
    void CreditRemoval();
    void ClearSelection();
    bool SetSwapDir(TCell P);

    // ---- the move search ----
    // True when the board holds no move (then every mark is swept); otherwise
    // Cell and Dir name the animal to move and the hint direction.
    bool NoMoveLeft(TCell& Cell, THintDir& Dir);

    // ---- levels ----
    void StartLevel();
    void CheckLevelCleared();

    // ---- the phase handlers, one step each ----
    void DoIdle();
    void DoSwap();
    void DoCheckRuns();
    void DoRemove();
    void DoFall();
    void DoCheckMoves();
    void DoNoMove();
    void DoRebuild();
    void RunPhaseStep();

protected:
    void Execute() override;

private:
    void NewGameLocked();
    void RepaintMainForm();
    static void RepaintThunk(void* Self);
    // Whether a normal turn's frame is to be handed over; if so, it is
    // taken as the last one shown.
    bool TakeFrameIfChangedLocked();
    void LevelClearSequence();
    void TimeUpSequence();
    void SweepAndShow(std::uint32_t SleepMs);
    void FallAndShow();
    void RaiseFlagThenSuspend(bool TGameState::*Flag);
    std::uint32_t ChargeClock(std::uint32_t T0);
    // Hands over the turn's frame unless it is unchanged, and waits while
    // nothing can change. True when it waited out the turn; false when the
    // turn still needs its sleep.
    bool ShowThenWaitWhileNothingCanChange(std::uint32_t T0);

    void ApplySelection(TCell P);
    bool MarkRunsAlong(int StepRow, int StepCol);
    void HandOverFrame();
    // In a sequence: stops here while the player's pause holds.
    void HoldWhilePaused();

    // The swap the engine performed, so that the swap back undoes exactly
    // that one even if the player clicks again in between.
    TCell SwappedCell = NoCell;
    TSwapDir SwappedDir = sdNone;

    mutable std::mutex StateLock;
    // Under StateLock: a pause is held, or being taken.
    bool PauseRequested = false;
    // Main thread: the repaints that raised a flag, after which the engine
    // counts as suspended by itself.
    std::uint32_t FlagRepaints = 0;
    TRepaintTarget* RepaintTarget = nullptr;
    bool HaveLastFrame = false;
    TGameState LastFrame{};
};

// The search on a private copy, without touching any mark: true when no move exists.
bool SearchNoMove(const TBoardKinds& Cells, TCell& Cell, THintDir& Dir);
// One scan of the copy for the four shapes of an almost complete run.
bool TestPatterns(const TBoardKinds& Board, TCell& Cell, THintDir& Dir);
// A quarter turn clockwise as seen on screen: (R, C) moves to (C, 7 - R).
void RotateBoard(TBoardKinds& Board);
// Milliseconds the engine sleeps after a step that set Phase.
std::uint32_t SleepAfter(TGamePhase Phase);
