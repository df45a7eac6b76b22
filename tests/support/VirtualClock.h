#pragma once
// The tests' time: a virtual clock behind the engine's clock seam.
#include <cstdint>

#include "platform/Clock.h"

// A clock that only moves when it is told to: Sleep advances it instead of
// waiting, and a wait nobody has woken jumps straight to its deadline. A
// counter read twice with no sleep in between has moved on by one
// millisecond, the way a busy loop on the real counter eventually sees it
// move; without that, a board rebuilt from an unchanged tick would repeat for
// ever. The counting and gated clocks keep their time in one of these.
class TVirtualClock final : public TClock {
public:
    explicit TVirtualClock(std::uint32_t Start = 0) : Now(Start) {}
    std::uint32_t GetTickCount() override;
    void Sleep(std::uint32_t Milliseconds) override;
    std::uint32_t WaitUntil(std::uint32_t Deadline, TWakeSource& Source) override;
    // The end of a wait whose wake source was asked already: at the deadline
    // unless it was woken; the counter at that moment.
    std::uint32_t EndWait(std::uint32_t Deadline, bool Woken);
    void Advance(std::uint32_t Milliseconds);
    std::uint32_t Peek() const;

private:
    std::uint32_t Now;
    bool ReadSinceSleep = false;
};
