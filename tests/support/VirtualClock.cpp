/*
 * Keeps time as a plain counter, with ReadSinceSleep deciding whether the next read moves it on.
 */
#include "tests/support/VirtualClock.h"

std::uint32_t TVirtualClock::GetTickCount()
{
    // From 1000, two reads give 1000 and 1001; after Sleep(5) the next gives 1006 exactly.
    if (ReadSinceSleep)
        ++Now;
    ReadSinceSleep = true;
    return Now;
}

void TVirtualClock::Sleep(std::uint32_t Milliseconds)
{
    Now += Milliseconds;
    ReadSinceSleep = false;
}

std::uint32_t TVirtualClock::WaitUntil(std::uint32_t Deadline, TWakeSource& Source)
{
    return EndWait(Deadline, Source.Woken());
}

std::uint32_t TVirtualClock::EndWait(std::uint32_t Deadline, bool Woken)
{
    // Nothing else moves this clock, so a wait nobody woke lasts to its end.
    if (!Woken && !TickReached(Now, Deadline))
        Now = Deadline;
    ReadSinceSleep = false;
    return Now;
}

// Leaves ReadSinceSleep as it is, unlike Sleep.
void TVirtualClock::Advance(std::uint32_t Milliseconds) { Now += Milliseconds; }

std::uint32_t TVirtualClock::Peek() const { return Now; }
