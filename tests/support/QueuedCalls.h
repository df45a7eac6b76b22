#pragma once
// Counts the synchronised calls queued, as the thread layer's wake-up reports
// them, so that a test can act while a call waits unserved. One at a time:
// the wake-up is global.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/TThread.h"

class TQueuedCalls {
public:
    TQueuedCalls()
    {
        std::lock_guard Guard(Lock);
        Queued = 0;
        TThread::SetSynchronizeWakeup(&Wakeup);
    }
    ~TQueuedCalls() { TThread::SetSynchronizeWakeup(nullptr); }
    TQueuedCalls(const TQueuedCalls&) = delete;
    TQueuedCalls& operator=(const TQueuedCalls&) = delete;

    int Count() const
    {
        std::lock_guard Guard(Lock);
        return Queued;
    }
    // Waits, serving nothing, until Calls calls have been queued in all;
    // false if that did not happen within ten seconds.
    bool WaitUntilQueued(int Calls) const
    {
        std::unique_lock Guard(Lock);
        return Changed.wait_for(Guard, std::chrono::seconds(10), [Calls] { return Queued >= Calls; });
    }

private:
    static void Wakeup()
    {
        std::lock_guard Guard(Lock);
        ++Queued;
        Changed.notify_all();
    }
    static inline std::mutex Lock;
    static inline std::condition_variable Changed;
    static inline int Queued = 0;
};
