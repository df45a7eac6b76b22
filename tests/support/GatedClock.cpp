#include "tests/support/GatedClock.h"

#include <chrono>

std::uint32_t TGatedClock::GetTickCount()
{
    std::lock_guard Guard(Lock);
    return Time.GetTickCount();
}

void TGatedClock::Sleep(std::uint32_t Milliseconds)
{
    std::unique_lock Guard(Lock);
    Time.Sleep(Milliseconds);
    Waiting = true;
    Wake.notify_all();
    // Polled in short slices only for the release predicate, which nobody signals.
    while (Allowance == 0 && !(ReleaseWhen && ReleaseWhen()))
        Wake.wait_for(Guard, std::chrono::milliseconds(1));
    Waiting = false;
    if (Allowance > 0)
        --Allowance;
    ++Returned;
}

std::uint32_t TGatedClock::WaitUntil(std::uint32_t Deadline, TWakeSource& Source)
{
    // Held like the 1-ms sleep of an idle turn, so that a test steps idle
    // turns as before; a click made while held ends the wait there.
    if (!Source.Woken())
        Sleep(1);
    const bool Woken = Source.Woken();
    std::lock_guard Guard(Lock);
    return Time.EndWait(Deadline, Woken);
}

void TGatedClock::Hold()
{
    std::lock_guard Guard(Lock);
    Allowance = 0;
}

void TGatedClock::Allow(int Count)
{
    std::lock_guard Guard(Lock);
    Allowance = Count;
    Wake.notify_all();
}

void TGatedClock::Open()
{
    std::lock_guard Guard(Lock);
    Allowance = -1;
    Wake.notify_all();
}

int TGatedClock::Passed()
{
    std::lock_guard Guard(Lock);
    return Returned;
}

bool TGatedClock::Held()
{
    std::lock_guard Guard(Lock);
    return Waiting && Allowance == 0;
}

void TGatedClock::SetReleaseWhen(std::function<bool()> Predicate)
{
    std::lock_guard Guard(Lock);
    ReleaseWhen = std::move(Predicate);
}
