#pragma once
// The virtual clock, counting its sleeps: the engine sleeps once in every
// normal turn and once in most steps of its sequences, so the count tells how
// much a game played even where the repaints of unchanged frames were skipped.
//
// A test can hang actions on ticks (At): they run on the engine's thread at
// the moment the time passes that tick, in the middle of a sleep or a wait,
// as a player's click would. Waits with a deadline run free (they jump to the
// deadline unless woken) or, once HoldWaits is on, stay in the wait until the
// engine is woken or the test moves the time to the deadline, so a test can
// act in the middle of a long wait.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

#include "platform/Clock.h"
#include "tests/support/VirtualClock.h"

class TCountingClock final : public TClock {
public:
    using TAction = std::function<void()>;

    explicit TCountingClock(std::uint32_t Start) : Virtual(Start) {}
    std::uint32_t GetTickCount() override { return Virtual.GetTickCount(); }
    void Sleep(std::uint32_t Milliseconds) override
    {
        ++Sleeps;
        const std::uint32_t Target = Virtual.Peek() + Milliseconds;
        while (RunNextActionBy(Target)) {
        }
        Virtual.Sleep(Target - Virtual.Peek());
    }
    std::uint32_t WaitUntil(std::uint32_t Deadline, TWakeSource& Source) override
    {
        ++Waits;
        if (Holding() && !TickReached(Virtual.Peek(), Deadline))
            return HoldUntilWoken(Deadline, Source);
        while (!Source.Woken() && RunNextActionBy(Deadline)) {
        }
        return Virtual.WaitUntil(Deadline, Source);
    }

    // Read only while the engine waits (in a repaint, a held wait) or is suspended.
    std::uint32_t Now() const { return Virtual.Peek(); }
    std::uint64_t SleepCount() const { return Sleeps; }
    std::uint64_t WaitCount() const { return Waits; }

    // Set before the engine runs.
    void At(std::uint32_t Tick, TAction Action) { Actions.emplace(Tick, std::move(Action)); }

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
    // How many held waits have begun.
    int HeldWaits()
    {
        std::lock_guard Guard(Lock);
        return HeldCount;
    }
    // Lets time pass while the engine sits in a held wait or is suspended.
    void Advance(std::uint32_t Milliseconds)
    {
        std::lock_guard Guard(Lock);
        Virtual.Sleep(Milliseconds);
    }
    // Ends a held wait the way its deadline would.
    void AdvanceToDeadline()
    {
        std::lock_guard Guard(Lock);
        Virtual.Sleep(Deadline_ - Virtual.Peek());
    }

private:
    // Runs the first action due by Target after moving the time to its tick.
    bool RunNextActionBy(std::uint32_t Target)
    {
        if (Actions.empty() || !TickReached(Target, Actions.begin()->first))
            return false;
        const auto Next = Actions.begin();
        const TAction Action = Next->second;
        if (!TickReached(Virtual.Peek(), Next->first))
            Virtual.Sleep(Next->first - Virtual.Peek());
        Actions.erase(Next);
        Action();
        return true;
    }
    bool DeadlineReached(std::uint32_t Deadline)
    {
        std::lock_guard Guard(Lock);
        return TickReached(Virtual.Peek(), Deadline);
    }
    bool Holding()
    {
        std::lock_guard Guard(Lock);
        return Hold_;
    }
    std::uint32_t HoldUntilWoken(std::uint32_t Deadline, TWakeSource& Source)
    {
        if (!Source.Woken()) {
            SetWaiting(true, Deadline);
            // Polled in short slices only for the test's move of the time,
            // which does not signal the thread layer's wake-up.
            while (!Source.WaitForWake(1) && !DeadlineReached(Deadline)) {
            }
            SetWaiting(false, Deadline);
        }
        Virtual.Sleep(0); // the next read is the time the test moved on to
        return Virtual.Peek();
    }
    void SetWaiting(bool Now, std::uint32_t Deadline)
    {
        std::lock_guard Guard(Lock);
        Waiting = Now;
        HeldCount += Now;
        Deadline_ = Deadline;
        Changed.notify_all();
    }

    TVirtualClock Virtual;
    std::uint64_t Sleeps = 0;
    std::uint64_t Waits = 0;
    std::multimap<std::uint32_t, TAction> Actions;
    std::mutex Lock;
    std::condition_variable Changed;
    bool Hold_ = false;
    bool Waiting = false;
    int HeldCount = 0;
    std::uint32_t Deadline_ = 0;
};
