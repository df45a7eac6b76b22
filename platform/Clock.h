#pragma once
// The tick counter and sleep the engine paces itself with, behind one seam so
// that tests can put a virtual clock in and play a whole level in milliseconds.
#include <cstdint>

// What a wait with a deadline listens to besides the clock: the thread
// layer's wake-ups (a click, a close, a suspension).
class TWakeSource {
public:
    virtual bool Woken() = 0;
    // Waits at most Milliseconds of real time for a wake-up; true if one came.
    virtual bool WaitForWake(std::uint32_t Milliseconds) = 0;

protected:
    ~TWakeSource() = default;
};

class TClock {
public:
    virtual ~TClock() = default;
    // Milliseconds since some fixed start, wrapping at 2^32 like the system's counter.
    virtual std::uint32_t GetTickCount() = 0;
    virtual void Sleep(std::uint32_t Milliseconds) = 0;
    // Returns once Source is woken or the counter has reached Deadline,
    // whichever comes first (at once if either holds already), with the
    // counter at that moment; taking it is not a read of the counter.
    virtual std::uint32_t WaitUntil(std::uint32_t Deadline, TWakeSource& Source) = 0;
};

// Whether the counter has reached Deadline, across a wrap of the counter.
inline bool TickReached(std::uint32_t Now, std::uint32_t Deadline)
{
    return static_cast<std::int32_t>(Deadline - Now) <= 0;
}

// The clock everything uses: the steady system clock unless a test installed another.
TClock& Clock();
// Installs Replacement (nullptr restores the system clock). Not thread-safe:
// call it while no engine thread runs.
void SetClock(TClock* Replacement);
