#pragma once
// The virtual clock, counting its sleeps: the engine sleeps once in every
// normal turn and once in most steps of its sequences, so the count tells how
// much a game played even where the repaints of unchanged frames were skipped.
#include <cstdint>

#include "platform/Clock.h"

class TCountingClock final : public TClock {
public:
    explicit TCountingClock(std::uint32_t Start) : Virtual(Start) {}
    std::uint32_t GetTickCount() override { return Virtual.GetTickCount(); }
    void Sleep(std::uint32_t Milliseconds) override
    {
        ++Sleeps;
        Virtual.Sleep(Milliseconds);
    }
    // Read only while the engine waits (in a repaint) or is suspended.
    std::uint32_t Now() const { return Virtual.Peek(); }
    std::uint64_t SleepCount() const { return Sleeps; }

private:
    TVirtualClock Virtual;
    std::uint64_t Sleeps = 0;
};
