#pragma once
// A virtual clock the test holds the engine with: every Sleep advances the
// time at once and then waits until the test allows another turn. A test
// thereby steps the engine one sleep at a time, or lets it run freely. A wait
// with a deadline is held as one sleep of a millisecond; if nobody woke the
// engine by then it jumps to its deadline: it stands for turns in which
// nothing changes. The time itself runs as TVirtualClock's (VirtualClock.h),
// a tick read twice with no sleep in between included.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/Clock.h"
#include "tests/support/VirtualClock.h"

class TGatedClock final : public TClock {
public:
    std::uint32_t GetTickCount() override;
    void Sleep(std::uint32_t Milliseconds) override;
    std::uint32_t WaitUntil(std::uint32_t Deadline, TWakeSource& Source) override;

    // No further sleep returns until Allow or Open.
    void Hold();
    // Lets Count more sleeps return.
    void Allow(int Count);
    void Open();
    // Sleeps that have returned so far.
    int Passed();
    // Whether a sleeper is waiting for the test's permission.
    bool Held();
    // A sleeper also wakes once this says so (the engine was told to end).
    void SetReleaseWhen(std::function<bool()> Predicate);

private:
    std::mutex Lock;
    std::condition_variable Wake;
    TVirtualClock Time{1000}; // read and moved under Lock
    int Allowance = -1;       // -1: unlimited
    int Returned = 0;
    bool Waiting = false;
    std::function<bool()> ReleaseWhen;
};
