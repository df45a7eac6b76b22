#include "platform/TThread.h"

#include "platform/Clock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>

// One lock guards the suspension state of every thread object and the queue
// of synchronised calls: there are few threads and every critical section is
// a handful of assignments.
//
// The lock and the condition variables are never destroyed: the process may
// exit (Qt exits when its X server goes away) while a thread still waits on
// one, and destroying a condition variable that is waited on blocks for ever.
namespace {
std::mutex& Lock = *new std::mutex;
std::condition_variable& MainWake = *new std::condition_variable;   // a call was queued, a thread parked or ended
std::condition_variable& ThreadWake = *new std::condition_variable; // a thread was resumed or its call has run
void (*SyncWakeup)() = nullptr;
// The thread object whose Execute runs on this thread, if any.
thread_local const TThread* CurrentThread = nullptr;
} // namespace

namespace {
struct TSyncRequest {
    TThread::TThreadMethod Method;
    void* Context;
    TThread* Caller;
    bool SuspendAfter;
    // Whether the caller waits for Done and must be told of it.
    bool TellWhenDone = true;
    bool Done = false;
    TSyncRequest* Next = nullptr;
    // The call the serving thread was running when it took up this one.
    const TSyncRequest* Outer = nullptr;
};

// The calls this thread is running right now, the innermost first.
thread_local const TSyncRequest* Serving = nullptr;

// Whether Caller waits in a call that this thread is running: then it cannot
// reach any suspension point before that call returns.
bool ServingACallOf(const TThread* Caller)
{
    for (const TSyncRequest* Call = Serving; Call; Call = Call->Outer)
        if (Call->Caller == Caller)
            return true;
    return false;
}

// Requests live on the waiting threads' stacks: queueing allocates nothing.
TSyncRequest* QueueHead = nullptr;
TSyncRequest* QueueTail = nullptr;
// Waits on the calling (main) thread until Done holds, running the
// synchronised calls that arrive meanwhile: the thread waited for may need
// one of them before it can get there.
template <typename TPredicate>
void ServeCallsUntil(std::unique_lock<std::mutex>& Guard, TPredicate Done)
{
    while (!Done()) {
        if (QueueHead) {
            Guard.unlock();
            TThread::CheckSynchronize();
            Guard.lock();
        } else {
            MainWake.wait(Guard);
        }
    }
}
} // namespace

TThread::TThread(bool CreateSuspended) : SuspendCount(CreateSuspended ? 1 : 0) {}

void TThread::AfterConstruction()
{
    std::lock_guard Guard(Lock);
    if (SuspendCount == 0 && !Started)
        StartLocked();
}

TThread::~TThread() { TerminateAndWait(); }

void TThread::StartLocked()
{
    // Started only once the thread exists: one the system cannot make (no
    // threads left) throws here and is never waited for.
    Handle = std::thread([this] {
        CurrentThread = this;
        Execute();
        std::lock_guard Guard(Lock);
        Finished = true;
        MainWake.notify_all();
    });
    Started = true;
}

void TThread::Resume()
{
    std::lock_guard Guard(Lock);
    if (SuspendCount == 0)
        return;
    if (--SuspendCount == 0) {
        if (!Started)
            StartLocked();
        ThreadWake.notify_all();
    }
}

void TThread::Suspend()
{
    std::unique_lock Guard(Lock);
    ++SuspendCount;
    if (!Started || Finished)
        return;
    ThreadWake.notify_all(); // a thread in WaitForWake comes to its suspension point
    if (CurrentThread == this) {
        Guard.unlock();
        SuspensionPoint();
        return;
    }
    // Asked from inside one of the thread's own synchronised calls, which it
    // waits on: it parks at its next suspension point after the call.
    if (ServingACallOf(this))
        return;
    // Wait for the thread to reach its suspension point, serving the
    // synchronised calls it may be waiting on before it gets there.
    ServeCallsUntil(Guard, [this] { return Parked || Finished || SuspendCount == 0; });
}

bool TThread::Suspended() const
{
    std::lock_guard Guard(Lock);
    return SuspendCount > 0;
}

void TThread::Terminate()
{
    std::lock_guard Guard(Lock);
    TerminateRequested = true;
    ThreadWake.notify_all();
}

bool TThread::Terminated() const
{
    std::lock_guard Guard(Lock);
    return TerminateRequested;
}

bool TThread::SuspensionPoint()
{
    std::unique_lock Guard(Lock);
    if (SuspendCount == 0)
        return false;
    Parked = true;
    MainWake.notify_all();
    ThreadWake.wait(Guard, [this] { return SuspendCount == 0; });
    Parked = false;
    return true;
}

void TThread::Wake()
{
    {
        std::lock_guard Guard(Lock);
        WakeRequested = true;
    }
    ThreadWake.notify_all();
}

void TThread::ClearWake()
{
    std::lock_guard Guard(Lock);
    WakeRequested = false;
}

bool TThread::WakePendingLocked() const { return WakeRequested || TerminateRequested || SuspendCount > 0; }

namespace {
// Puts a call in the main thread's queue and has the main thread woken for it.
void QueueCall(TSyncRequest& Request)
{
    void (*Wakeup)();
    {
        std::lock_guard Guard(Lock);
        (QueueTail ? QueueTail->Next : QueueHead) = &Request;
        QueueTail = &Request;
        Wakeup = SyncWakeup;
        MainWake.notify_all();
    }
    if (Wakeup)
        Wakeup();
}

void WaitUntilDoneLocked(std::unique_lock<std::mutex>& Guard, TSyncRequest& Request)
{
    Request.TellWhenDone = true;
    ThreadWake.wait(Guard, [&Request] { return Request.Done; });
}

// The request lives on the caller's stack: it may leave only once it ran.
void WaitUntilDone(TSyncRequest& Request)
{
    std::unique_lock Guard(Lock);
    WaitUntilDoneLocked(Guard, Request);
}
} // namespace

// The thread's wake-ups as the clock's wait sees them; the clock decides how
// long a deadline is. With a call in flight, asking whether it was woken
// waits for the call to end first.
class TThreadWakeSource final : public TWakeSource {
public:
    TThreadWakeSource(const TThread& Thread, TSyncRequest* InFlight) : Thread(Thread), InFlight(InFlight) {}
    bool Woken() override
    {
        std::unique_lock Guard(Lock);
        if (InFlight)
            WaitUntilDoneLocked(Guard, *InFlight);
        return Thread.WakePendingLocked();
    }
    bool WaitForWake(std::uint32_t Milliseconds) override
    {
        std::unique_lock Guard(Lock);
        return ThreadWake.wait_for(Guard, std::chrono::milliseconds(Milliseconds),
                                   [this] { return Thread.WakePendingLocked(); });
    }

private:
    const TThread& Thread;
    TSyncRequest* InFlight;
};

std::uint32_t TThread::WaitForWake(std::uint32_t Deadline)
{
    TThreadWakeSource Source(*this, nullptr);
    return Clock().WaitUntil(Deadline, Source);
}

std::uint32_t TThread::SynchronizeThenWaitForWake(TThreadMethod Method, void* Context, std::uint32_t Deadline)
{
    if (CurrentThread != this) {
        Method(Context);
        return WaitForWake(Deadline);
    }
    TSyncRequest Request{Method, Context, this, false};
    Request.TellWhenDone = false;
    QueueCall(Request);
    TThreadWakeSource Source(*this, &Request);
    const std::uint32_t End = Clock().WaitUntil(Deadline, Source);
    WaitUntilDone(Request);
    return End;
}

void TThread::Synchronize(TThreadMethod Method, void* Context) { RunSynchronized(Method, Context, false); }

void TThread::SynchronizeThenSuspend(TThreadMethod Method, void* Context) { RunSynchronized(Method, Context, true); }

void TThread::RunSynchronized(TThreadMethod Method, void* Context, bool SuspendAfter)
{
    if (CurrentThread != this) {
        // Already on the main thread: nothing to hand over.
        if (SuspendAfter) {
            std::lock_guard Guard(Lock);
            CountAsSuspendedLocked();
        }
        Method(Context);
        return;
    }
    TSyncRequest Request{Method, Context, this, SuspendAfter};
    QueueCall(Request);
    WaitUntilDone(Request);
}

bool TThread::CheckSynchronize(int TimeoutMs)
{
    std::unique_lock Guard(Lock);
    if (!QueueHead && TimeoutMs > 0)
        MainWake.wait_for(Guard, std::chrono::milliseconds(TimeoutMs), [] { return QueueHead != nullptr; });
    bool RanAny = false;
    bool TellLast = false;
    while (TSyncRequest* Request = QueueHead) {
        QueueHead = Request->Next;
        if (!QueueHead)
            QueueTail = nullptr;
        if (Request->SuspendAfter)
            Request->Caller->CountAsSuspendedLocked();
        Guard.unlock();
        Request->Outer = Serving;
        Serving = Request;
        Request->Method(Request->Context);
        Serving = Request->Outer;
        Guard.lock();
        Request->Done = true;
        RanAny = true;
        // Read before the lock goes: from then on the caller may be gone.
        const bool Tell = Request->TellWhenDone;
        if (!QueueHead)
            TellLast = Tell;
        else if (Tell)
            ThreadWake.notify_all();
    }
    // The last caller is told with the lock released: woken while it is
    // still held, it would only wake to block on it, two more switches in
    // every frame.
    Guard.unlock();
    if (TellLast)
        ThreadWake.notify_all();
    return RanAny;
}

// Counted as suspended from before the call runs, not after it: a Resume the
// call itself issues (a button the repaint shows, pressed at once) or one the
// main thread issues right after it then undoes this suspension instead of
// meeting a thread that is not suspended yet.
void TThread::CountAsSuspendedLocked()
{
    if (!TerminateRequested && SuspendCount == 0)
        SuspendCount = 1;
}

void TThread::SetSynchronizeWakeup(void (*Wakeup)())
{
    std::lock_guard Guard(Lock);
    SyncWakeup = Wakeup;
}

void TThread::TerminateAndWait()
{
    std::unique_lock Guard(Lock);
    TerminateRequested = true;
    ThreadWake.notify_all(); // ends a WaitForWake
    if (SuspendCount > 0) {
        SuspendCount = 0;
        if (!Started) {
            // Its Execute would only see Terminated; a thread that cannot be
            // made now has nothing to do, and its end is not waited for.
            try {
                StartLocked();
            } catch (const std::system_error&) {
            }
        }
        ThreadWake.notify_all();
    }
    ServeCallsUntil(Guard, [this] { return !Started || Finished; });
    Guard.unlock();
    if (Handle.joinable())
        Handle.join();
}
