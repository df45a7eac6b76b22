#pragma once
// Plays a TGameThread on a virtual clock with the test's own thread as the
// main window: it serves the engine's synchronised repaints, records what
// each repaint sees and lets the test act inside a repaint, while the engine
// waits, which makes every click land at a known turn.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/VertialField.h"
#include "tests/support/CountingClock.h"

class TEngineHarness final : public TRepaintTarget {
public:
    // EveryTurn: every turn's frame is handed over, unchanged ones included,
    // and no turn waits; otherwise the harness tells the engine what changed
    // from the frame keys, as the game's window does.
    explicit TEngineHarness(bool EveryTurn = true, std::uint32_t ClockStart = 1000);
    ~TEngineHarness();
    TEngineHarness(const TEngineHarness&) = delete;
    TEngineHarness& operator=(const TEngineHarness&) = delete;

    // The engine, created suspended with a new game prepared on the virtual clock.
    TGameThread& Engine() { return *Raw; }
    TCountingClock& VirtualClock() { return Clock; }

    // Serves repaints until Done holds after one of them. False when the
    // engine went quiet instead: then a hand-over was lost.
    bool ServeUntil(const std::function<bool()>& Done);
    // Serves until the latest frame satisfies Pred.
    bool ServeUntilFrame(const std::function<bool(const TGameState&)>& Pred);
    // Terminates the engine and waits for its end, serving its repaints meanwhile.
    void DestroyEngine();

    // What every repaint saw, in order, and the virtual time it was shown at
    // (unless RecordFrames is off).
    std::vector<TGameState> Frames;
    std::vector<std::uint32_t> FrameTimes;
    bool RecordFrames = true;
    // Runs inside each repaint, after the frame was taken.
    std::function<void(const TGameState&)> OnRepaint;
    int Repaints = 0;
    // Off: idle turns take their 1 ms each, as an engine that never waits
    // would. Set before the engine runs.
    bool IdleWaits = true;

private:
    void RepaintMainForm() override;
    bool LooksDifferent(const TGameState& Last, const TGameState& State) const override;
    std::uint32_t MsUntilItLooksDifferent(const TGameState& State) const override;

    const bool EveryTurn;
    TCountingClock Clock;
    std::unique_ptr<TGameThread> Owned;
    // Stays valid while the destructor runs, when the repaints it serves still read the state.
    TGameThread* Raw = nullptr;
    TGameState Latest{};
};
