#pragma once
// The virtual clock, counting its sleeps: the engine sleeps once in every
// normal turn and once in most steps of its sequences, so the count tells how
// much a game played even where the repaints of unchanged frames were skipped.
//
// Its waits with a deadline run free (they jump to the deadline unless woken)
// or, once HoldWaits is on, stay in the wait until the engine is woken, so a
// test can act in the middle of a long wait, after moving the time on.
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "Clock.h"

class TCountingClock final : public TClock {
public:
    explicit TCountingClock(std::uint32_t Start) : Virtual(Start) {}
    std::uint32_t GetTickCount() override { return Virtual.GetTickCount(); }
    void Sleep(std::uint32_t Milliseconds) override
    {
        ++Sleeps;
        Virtual.Sleep(Milliseconds);
    }
    void WaitUntil(std::uint32_t Deadline, TWakeSource& Source) override
    {
        ++Waits;
        if (!Holding()) {
            Virtual.WaitUntil(Deadline, Source);
            return;
        }
        SetWaiting(true, Deadline);
        while (!Source.WaitForWake(60000)) {
        }
        SetWaiting(false, Deadline);
        Virtual.Sleep(0); // the next read is the time the test moved on to
    }

    // Read only while the engine waits (in a repaint, a held wait) or is suspended.
    std::uint32_t Now() const { return Virtual.Peek(); }
    std::uint64_t SleepCount() const { return Sleeps; }
    std::uint64_t WaitCount() const { return Waits; }

    void HoldWaits(bool Hold)
    {
        std::lock_guard Guard(Lock);
        Hold_ = Hold;
    }
    // Blocks until the engine sits in a held wait; returns its deadline.
    std::uint32_t WaitForHeldWait()
    {
        std::unique_lock Guard(Lock);
        Changed.wait(Guard, [this] { return Waiting; });
        return Deadline_;
    }
    bool InHeldWait()
    {
        std::lock_guard Guard(Lock);
        return Waiting;
    }
    // Moves the time on while the engine sits in a held wait.
    void Advance(std::uint32_t Milliseconds) { Virtual.Advance(Milliseconds); }

private:
    bool Holding()
    {
        std::lock_guard Guard(Lock);
        return Hold_;
    }
    void SetWaiting(bool Now, std::uint32_t Deadline)
    {
        std::lock_guard Guard(Lock);
        Waiting = Now;
        Deadline_ = Deadline;
        Changed.notify_all();
    }

    TVirtualClock Virtual;
    std::uint64_t Sleeps = 0;
    std::uint64_t Waits = 0;
    std::mutex Lock;
    std::condition_variable Changed;
    bool Hold_ = false;
    bool Waiting = false;
    std::uint32_t Deadline_ = 0;
};
