#pragma once
// A thread object in the manner of the classic VCL TThread, on std::thread:
// created suspended, counted Suspend/Resume, cooperative termination, and
// Synchronize, which runs a call on the main thread and waits until it ran.
//
// The main thread serves synchronised calls in CheckSynchronize. A GUI
// installs a wake-up (SetSynchronizeWakeup) that posts a queued event whose
// handler calls CheckSynchronize; tests call CheckSynchronize themselves.
#include <cstdint>
#include <thread>

class TThread {
public:
    using TThreadMethod = void (*)(void* Context);

    // Created suspended, the thread first runs at the Resume that ends its
    // suspension. Created running, it starts at AfterConstruction, which the
    // most derived class calls at the end of its constructor: before, Execute
    // would run on an object still being built.
    explicit TThread(bool CreateSuspended);
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // Undoes one Suspend; has no effect on a thread that is not suspended.
    // Starting a thread the system cannot make throws std::system_error; the
    // object then counts as never started.
    void Resume();
    // From the thread itself: suspends it at once. From another thread: the
    // suspension takes effect at the thread's next SuspensionPoint (between two
    // turns of its loop); the caller waits for that and keeps serving
    // synchronised calls meanwhile, so it cannot deadlock with a Synchronize.
    // From inside one of the thread's synchronised calls, which the thread
    // waits on, it returns at once; the thread parks at its next
    // SuspensionPoint after the call.
    void Suspend();
    bool Suspended() const;
    void Terminate();
    bool Terminated() const;
    // Tells the thread that something it waits on has changed: ends a
    // WaitForWake in progress, or the next one if none is.
    void Wake();

    // Runs every queued synchronised call on the calling (main) thread. If none
    // is queued, waits up to TimeoutMs for one. Returns whether it ran any.
    static bool CheckSynchronize(int TimeoutMs = 0);
    // Called (from the thread that synchronises) whenever a call is queued.
    static void SetSynchronizeWakeup(void (*Wakeup)());

protected:
    virtual void Execute() = 0;

    // Starts a thread created running; see the constructor.
    void AfterConstruction();

    // Runs Method(Context) on the main thread and returns when it has run.
    void Synchronize(TThreadMethod Method, void* Context);
    // The same, and the thread counts as suspended from the moment the main
    // thread starts Method, so a Resume the main thread issues inside it or
    // right after it is never lost. It then parks at its next SuspensionPoint. A terminated
    // thread never suspends itself, so that waiting for its end always ends.
    void SynchronizeThenSuspend(TThreadMethod Method, void* Context);
    // The place between two turns of Execute's loop where a pending
    // suspension takes effect. True when the thread was suspended there.
    bool SuspensionPoint();
    // Waits until Wake, Terminate or a Suspend from outside, or until the
    // clock's counter reaches Deadline, whichever comes first. Returns the
    // counter at the end of the wait.
    std::uint32_t WaitForWake(std::uint32_t Deadline);
    // Synchronize and WaitForWake in one: Method(Context) runs on the main
    // thread while this one waits as WaitForWake(Deadline) does, and its
    // end is no wake-up. Returns when both are over, with the counter at the
    // end of the wait. A clock that moves time by itself (a test's) asks the
    // wake source first, which lets the call end before the time moves on.
    std::uint32_t SynchronizeThenWaitForWake(TThreadMethod Method, void* Context, std::uint32_t Deadline);
    // Forgets the wakes so far: the thread is about to look at everything anyway.
    void ClearWake();
    // Terminates the thread, releases every suspension and waits for Execute
    // to return while serving its synchronised calls. The most derived class
    // calls it from its destructor, before its own members go away.
    void TerminateAndWait();

private:
    void StartLocked();
    void RunSynchronized(TThreadMethod Method, void* Context, bool SuspendAfter);
    void CountAsSuspendedLocked();
    bool WakePendingLocked() const;
    friend class TThreadWakeSource;

    std::thread Handle;
    int SuspendCount;
    bool Started = false;
    bool Parked = false;
    bool Finished = false;
    bool TerminateRequested = false;
    bool WakeRequested = false;
};
