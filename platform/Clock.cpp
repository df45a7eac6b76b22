/*
 * Gives the program its time through one replaceable clock: Clock returns the current one, at
 * first the system clock, and SetClock swaps it. The system clock counts milliseconds on a steady
 * clock, so changes to the time of day do not move it.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class TSystemClock final : public TClock {
public:
    std::uint32_t GetTickCount() override
    {
        using namespace std::chrono;
        const auto Since = steady_clock::now().time_since_epoch();
        return static_cast<std::uint32_t>(duration_cast<milliseconds>(Since).count());
    }
    void Sleep(std::uint32_t Milliseconds) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
    }
    std::uint32_t WaitUntil(std::uint32_t Deadline, TWakeSource& Source) override
    {
        // The wake-up wait may end a little before the counter turns over to
        // the deadline: the rest is waited for again.
        for (;;) {
            const std::uint32_t Now = GetTickCount();
            // Unsigned subtraction carries across the counter's wrap: from 0xFFFFFFF0 to 0x10 is
            // 32 ms.
            if (TickReached(Now, Deadline) || Source.WaitForWake(Deadline - Now))
                return GetTickCount();
        }
    }
};

TSystemClock SystemClock;
std::atomic<TClock*> Current{&SystemClock};

} // namespace

TClock& Clock() { return *Current.load(std::memory_order_acquire); }

void SetClock(TClock* Replacement)
{
    // Null brings the system clock back. The pointer is not owned, so a replacement must live as
    // long as it is in use.
    Current.store(Replacement ? Replacement : &SystemClock, std::memory_order_release);
}
