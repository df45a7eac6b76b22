/*
 * Runs the engine against a virtual clock and answers its repaint calls from the test's thread.
 * The ServeUntil functions run the queued calls, which reach RepaintMainForm; that stores the
 * frame before OnRepaint and the caller's condition look at it.
 */
#include "tests/support/EngineHarness.h"

#include "boardview/FrameKeys.h"
#include "platform/TThread.h"

namespace {
// Long enough for the slowest machine under ThreadSanitizer; a repaint
// normally follows within microseconds.
constexpr int QuietLimitMs = 10000;
} // namespace

TEngineHarness::TEngineHarness(bool EveryTurn, std::uint32_t ClockStart) : EveryTurn(EveryTurn), Clock(ClockStart)
{
    // Installed before the engine is created, because the new game is already prepared on this
    // clock.
    SetClock(&Clock);
    Owned = std::make_unique<TGameThread>();
    Raw = Owned.get();
    Raw->SetRepaintTarget(this);
}

TEngineHarness::~TEngineHarness()
{
    // The engine must have ended before its clock is taken away.
    DestroyEngine();
    SetClock(nullptr);
}

void TEngineHarness::RepaintMainForm()
{
    ++Repaints;
    Latest = Raw->ReadState();
    if (RecordFrames) {
        Frames.push_back(Latest);
        FrameTimes.push_back(Clock.Now());
    }
    if (OnRepaint)
        OnRepaint(Latest);
}

bool TEngineHarness::LooksDifferent(const TGameState& Last, const TGameState& State) const
{
    return EveryTurn || !LooksAlike(Last, State);
}

std::uint32_t TEngineHarness::MsUntilItLooksDifferent(const TGameState& State) const
{
    return EveryTurn || !IdleWaits ? 0 : MsUntilClockShows(State);
}

bool TEngineHarness::ServeUntil(const std::function<bool()>& Done)
{
    // Done is asked first, so a condition that already holds returns true with nothing served.
    while (!Done())
        if (!TThread::CheckSynchronize(QuietLimitMs))
            return false;
    return true;
}

bool TEngineHarness::ServeUntilFrame(const std::function<bool(const TGameState&)>& Pred)
{
    // Frames shown before the call do not count, even if Pred would accept the latest one.
    const int Before = Repaints;
    return ServeUntil([&] { return Repaints > Before && Pred(Latest); });
}

void TEngineHarness::DestroyEngine() { Owned.reset(); }
