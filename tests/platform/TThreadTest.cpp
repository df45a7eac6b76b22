// The thread stand-in: counted suspension, synchronised calls served by the
// thread that calls CheckSynchronize, termination and destruction. The test's
// own thread plays the main thread. Nothing here sleeps: every wait is for
// a hand-over, bounded only so that a lost one fails instead of hanging.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Clock.h"
#include "platform/TThread.h"
#include "tests/support/QueuedCalls.h"

namespace {

constexpr auto HandOverBound = std::chrono::seconds(10);
constexpr int HandOverBoundMs = 10000;

// What the test thread did and what its calls saw. Guarded by its own lock,
// so that ThreadSanitizer judges the thread layer's hand-overs and not this.
struct TRecord {
    std::mutex Lock;
    std::condition_variable Changed;
    int Turns = 0;
    int FirstCalls = 0;
    int SecondCalls = 0;
    int ReturnsAfterTheCallRan = 0;
    bool ExecuteStarted = false;
    bool TerminatedAtStart = false;
    bool ExecuteReturned = false;
    std::thread::id CallThread;

    template <typename TFn>
    auto Read(TFn Fn)
    {
        std::lock_guard Guard(Lock);
        return Fn(*this);
    }
    template <typename TFn>
    void Write(TFn Fn)
    {
        std::lock_guard Guard(Lock);
        Fn(*this);
        Changed.notify_all();
    }
    // Waits, serving nothing, until Pred holds; false if it did not within the bound.
    template <typename TPred>
    bool WaitFor(TPred Pred)
    {
        std::unique_lock Guard(Lock);
        return Changed.wait_for(Guard, HandOverBound, [&] { return Pred(*this); });
    }
};

// A thread whose every turn makes two synchronised calls, so that a test can
// tell a suspension between turns from one inside a turn. Optionally the
// second call is the one after which the thread suspends itself.
class TTurnThread final : public TThread {
public:
    explicit TTurnThread(TRecord& Record, bool SuspendAfterTurn = false)
        : TThread(true), Record(Record), SuspendAfterTurn(SuspendAfterTurn)
    {
    }
    ~TTurnThread() override { TerminateAndWait(); }

    // Run on the serving thread inside the calls; set before the first Resume.
    std::function<void()> InFirstCall;
    std::function<void()> InSecondCall;

protected:
    void Execute() override
    {
        Record.Write([this](TRecord& R) {
            R.ExecuteStarted = true;
            R.TerminatedAtStart = Terminated();
        });
        for (;;) {
            SuspensionPoint();
            if (Terminated())
                break;
            CallRan = false;
            Synchronize(&First, this);
            // No lock of ours between the write on the serving thread and this read.
            const bool Ran = CallRan;
            Record.Write([Ran](TRecord& R) { R.ReturnsAfterTheCallRan += Ran; });
            if (SuspendAfterTurn)
                SynchronizeThenSuspend(&Second, this);
            else
                Synchronize(&Second, this);
            Record.Write([](TRecord& R) { ++R.Turns; });
        }
        Record.Write([](TRecord& R) { R.ExecuteReturned = true; });
    }

private:
    static void First(void* Raw)
    {
        auto& Self = *static_cast<TTurnThread*>(Raw);
        Self.CallRan = true;
        Self.Record.Write([](TRecord& R) {
            ++R.FirstCalls;
            R.CallThread = std::this_thread::get_id();
        });
        if (Self.InFirstCall)
            Self.InFirstCall();
    }
    static void Second(void* Raw)
    {
        auto& Self = *static_cast<TTurnThread*>(Raw);
        Self.Record.Write([](TRecord& R) { ++R.SecondCalls; });
        if (Self.InSecondCall)
            Self.InSecondCall();
    }

    TRecord& Record;
    const bool SuspendAfterTurn;
    bool CallRan = false;
};

// Serves synchronised calls until Done holds; false if the thread went quiet.
template <typename TPred>
bool ServeUntil(TRecord& Record, TPred Done)
{
    while (!Record.Read(Done))
        if (!TThread::CheckSynchronize(HandOverBoundMs))
            return false;
    return true;
}

int Turns(TRecord& R) { return R.Turns; }

} // namespace

TEST(Synchronize, RunsOnTheServingThreadAndReturnsOnlyAfterTheCallRan)
{
    TRecord Record;
    TTurnThread Thread(Record);
    Thread.Resume();
    ASSERT_TRUE(ServeUntil(Record, [](TRecord& R) { return R.Turns >= 5; }));
    Thread.Suspend(); // between turns: every call's return has been seen
    Record.Read([](TRecord& R) {
        EXPECT_EQ(R.CallThread, std::this_thread::get_id());
        EXPECT_EQ(R.ReturnsAfterTheCallRan, R.FirstCalls);
        EXPECT_EQ(R.FirstCalls, R.Turns);
        return 0;
    });
}

TEST(Synchronize, CheckSynchronizeTellsWhetherItRanACall)
{
    TRecord Record;
    TTurnThread Thread(Record);
    EXPECT_FALSE(TThread::CheckSynchronize()) << "nothing is queued by a thread that never ran";
    Thread.Resume();
    EXPECT_TRUE(TThread::CheckSynchronize(HandOverBoundMs)) << "waits for the first call and runs it";
    EXPECT_EQ(Record.Read([](TRecord& R) { return R.FirstCalls; }), 1);
}

TEST(Suspension, ResumeOfARunningThreadHasNoEffect)
{
    TRecord Record;
    TTurnThread Thread(Record);
    Thread.Resume();
    ASSERT_TRUE(ServeUntil(Record, [](TRecord& R) { return R.Turns >= 1; }));
    Thread.Resume(); // not suspended: must not bank a resume
    Thread.Suspend();
    EXPECT_TRUE(Thread.Suspended()) << "one Suspend suspends again";
    EXPECT_FALSE(TThread::CheckSynchronize()) << "a suspended thread queues nothing";
    Thread.Resume();
    EXPECT_FALSE(Thread.Suspended());
    const int Before = Record.Read(Turns);
    EXPECT_TRUE(ServeUntil(Record, [Before](TRecord& R) { return R.Turns > Before; }));
}

TEST(Suspension, SuspendAndResumeAreCounted)
{
    TRecord Record;
    TTurnThread Thread(Record);
    EXPECT_TRUE(Thread.Suspended()) << "created suspended";
    Thread.Suspend();
    Thread.Resume();
    EXPECT_TRUE(Thread.Suspended());
    EXPECT_FALSE(Record.Read([](TRecord& R) { return R.ExecuteStarted; }));
    Thread.Resume();
    EXPECT_FALSE(Thread.Suspended());
    ASSERT_TRUE(ServeUntil(Record, [](TRecord& R) { return R.Turns >= 2; }));

    Thread.Suspend();
    Thread.Suspend();
    Thread.Resume();
    EXPECT_TRUE(Thread.Suspended()) << "two suspensions need two resumes";
    EXPECT_FALSE(TThread::CheckSynchronize());
    Thread.Resume();
    EXPECT_FALSE(Thread.Suspended());
    const int Before = Record.Read(Turns);
    EXPECT_TRUE(ServeUntil(Record, [Before](TRecord& R) { return R.Turns > Before; }));
}

TEST(Suspension, SuspendFromOutsideWaitsForTheTurnToEndAndServesItsCalls)
{
    TQueuedCalls Queued;
    TRecord Record;
    TTurnThread Thread(Record);
    Thread.Resume();
    // The thread now waits in its first call, which nobody has served: the
    // suspension can take effect only after the turn, and only if Suspend
    // serves both calls of the turn meanwhile.
    ASSERT_TRUE(Queued.WaitUntilQueued(1));
    Thread.Suspend();
    EXPECT_TRUE(Thread.Suspended());
    Record.Read([](TRecord& R) {
        EXPECT_EQ(R.FirstCalls, 1);
        EXPECT_EQ(R.SecondCalls, 1);
        EXPECT_EQ(R.Turns, 1) << "suspended between turns, not inside one";
        return 0;
    });
    EXPECT_FALSE(TThread::CheckSynchronize());
    Thread.Resume();
    EXPECT_TRUE(ServeUntil(Record, [](TRecord& R) { return R.Turns >= 2; }));
}

// The repaint a thread waits on may itself suspend it (a new game started
// from the screen it shows): the call returns at once, and the thread parks
// at the end of the turn, before another one.
TEST(Suspension, FromInsideTheThreadsOwnCallReturnsAtOnceAndTakesEffectAfterIt)
{
    TRecord Record;
    TTurnThread Thread(Record);
    bool SuspendReturned = false;
    Thread.InFirstCall = [&] {
        Thread.Suspend();
        SuspendReturned = true;
    };
    Thread.Resume();
    ASSERT_TRUE(ServeUntil(Record, [](TRecord& R) { return R.FirstCalls == 1; }));
    EXPECT_TRUE(SuspendReturned);
    EXPECT_TRUE(Thread.Suspended());
    Thread.InFirstCall = nullptr;
    ASSERT_TRUE(ServeUntil(Record, [](TRecord& R) { return R.SecondCalls == 1; }));
    ASSERT_TRUE(Record.WaitFor([](TRecord& R) { return R.Turns == 1; })) << "the turn runs to its end";
    // From outside, a second suspension waits for the thread to park.
    Thread.Suspend();
    Thread.Resume();
    EXPECT_TRUE(Thread.Suspended()) << "the suspension from inside the call still holds";
    EXPECT_FALSE(TThread::CheckSynchronize());
    EXPECT_EQ(Record.Read(Turns), 1) << "parked after the turn of the call";
    Thread.Resume();
    EXPECT_TRUE(ServeUntil(Record, [](TRecord& R) { return R.Turns >= 2; }));
}

TEST(Termination, TerminateWhileSuspendedTakesEffectOnlyAfterResume)
{
    TRecord Record;
    TTurnThread Thread(Record);
    Thread.Resume();
    ASSERT_TRUE(ServeUntil(Record, [](TRecord& R) { return R.Turns >= 1; }));
    Thread.Suspend();
    Thread.Terminate();
    EXPECT_TRUE(Thread.Terminated());
    EXPECT_TRUE(Thread.Suspended());
    EXPECT_FALSE(Record.Read([](TRecord& R) { return R.ExecuteReturned; })) << "a suspended thread sees nothing";
    const int TurnsBefore = Record.Read(Turns);
    Thread.Resume();
    EXPECT_TRUE(Record.WaitFor([](TRecord& R) { return R.ExecuteReturned; }));
    EXPECT_EQ(Record.Read(Turns), TurnsBefore) << "no turn runs after termination";
}

TEST(Destruction, NeverStartedThreadRunsExecuteOnceAndSeesTermination)
{
    TRecord Record;
    {
        TTurnThread Thread(Record);
    }
    Record.Read([](TRecord& R) {
        EXPECT_TRUE(R.ExecuteStarted);
        EXPECT_TRUE(R.TerminatedAtStart);
        EXPECT_TRUE(R.ExecuteReturned);
        EXPECT_EQ(R.FirstCalls, 0);
        return 0;
    });
}

TEST(Destruction, EndsASuspendedThread)
{
    TRecord Record;
    {
        TTurnThread Thread(Record);
        Thread.Resume();
        ASSERT_TRUE(ServeUntil(Record, [](TRecord& R) { return R.Turns >= 1; }));
        Thread.Suspend();
        Thread.Suspend();
    }
    EXPECT_TRUE(Record.Read([](TRecord& R) { return R.ExecuteReturned; }));
}

TEST(Destruction, ServesTheCallTheThreadWaitsOnWhileWaitingForItsEnd)
{
    TQueuedCalls Queued;
    TRecord Record;
    {
        TTurnThread Thread(Record);
        Thread.Resume();
        ASSERT_TRUE(Queued.WaitUntilQueued(1));
    }
    Record.Read([](TRecord& R) {
        EXPECT_TRUE(R.ExecuteReturned);
        EXPECT_EQ(R.FirstCalls, 1);
        EXPECT_EQ(R.SecondCalls, 1) << "the turn in progress is finished first";
        return 0;
    });
}

TEST(SynchronizeThenSuspend, ThreadCountsAsSuspendedWhenTheCallReturns)
{
    TRecord Record;
    TTurnThread Thread(Record, true);
    Thread.Resume();
    ASSERT_TRUE(ServeUntil(Record, [](TRecord& R) { return R.SecondCalls >= 1; }));
    EXPECT_TRUE(Thread.Suspended());
    EXPECT_FALSE(TThread::CheckSynchronize());
    Thread.Resume();
    EXPECT_TRUE(ServeUntil(Record, [](TRecord& R) { return R.FirstCalls >= 2; })) << "the resume right after was lost";
}

TEST(SynchronizeThenSuspend, ResumeIssuedInsideTheCallIsNotLost)
{
    TRecord Record;
    TTurnThread Thread(Record, true);
    bool Resumed = false;
    Thread.InSecondCall = [&] {
        if (!Resumed) {
            Resumed = true;
            Thread.Resume();
        }
    };
    Thread.Resume();
    ASSERT_TRUE(ServeUntil(Record, [](TRecord& R) { return R.SecondCalls >= 1; }));
    EXPECT_FALSE(Thread.Suspended());
    EXPECT_TRUE(ServeUntil(Record, [](TRecord& R) { return R.FirstCalls >= 2; }))
        << "the resume inside the call was lost";
}

TEST(SynchronizeThenSuspend, SuspendFromOutsideMeanwhileNeedsOnlyOneResume)
{
    TQueuedCalls Queued;
    TRecord Record;
    TTurnThread Thread(Record, true);
    Thread.Resume();
    ASSERT_TRUE(ServeUntil(Record, [](TRecord& R) { return R.FirstCalls >= 1; }));
    ASSERT_TRUE(Queued.WaitUntilQueued(2)); // the call after which it suspends itself
    Thread.Suspend();
    EXPECT_EQ(Record.Read([](TRecord& R) { return R.SecondCalls; }), 1);
    EXPECT_TRUE(Thread.Suspended());
    Thread.Resume();
    EXPECT_FALSE(Thread.Suspended());
    EXPECT_TRUE(ServeUntil(Record, [](TRecord& R) { return R.FirstCalls >= 2; }));
}

TEST(SynchronizeThenSuspend, TerminatedThreadDoesNotSuspendItself)
{
    // Terminated in the middle of its turn, before the call after which it
    // would suspend itself: it must end without a Resume, or waiting for its
    // end would never end.
    TRecord Record;
    TTurnThread Thread(Record, true);
    Thread.InFirstCall = [&] { Thread.Terminate(); };
    Thread.Resume();
    ASSERT_TRUE(ServeUntil(Record, [](TRecord& R) { return R.SecondCalls >= 1; }));
    EXPECT_FALSE(Thread.Suspended());
    EXPECT_TRUE(Record.WaitFor([](TRecord& R) { return R.ExecuteReturned; })) << "a terminated thread parked itself";
}

TEST(SynchronizeThenSuspend, TerminatedDuringTheLastCallEndsWhenDestroyed)
{
    // It counted as suspended before the termination, so it waits like any
    // suspended thread; destruction resumes it.
    TRecord Record;
    {
        TTurnThread Thread(Record, true);
        Thread.InSecondCall = [&] { Thread.Terminate(); };
        Thread.Resume();
        ASSERT_TRUE(ServeUntil(Record, [](TRecord& R) { return R.SecondCalls >= 1; }));
        EXPECT_TRUE(Thread.Suspended());
    }
    EXPECT_TRUE(Record.Read([](TRecord& R) { return R.ExecuteReturned; }));
    EXPECT_EQ(Record.Read([](TRecord& R) { return R.FirstCalls; }), 1);
}

namespace {

// A clock whose wait the test takes step by step: the waiting thread tells
// where it is and does the next step only when the test says so.
class TSteppedClock final : public TClock {
public:
    enum TStep { stEntered, stAskedWithoutWaiting, stWaitedForAWake, stAskedWhetherWoken };

    std::uint32_t GetTickCount() override { return 100; }
    void Sleep(std::uint32_t) override {}
    std::uint32_t WaitUntil(std::uint32_t Deadline, TWakeSource& Source) override
    {
        Reach(stEntered);
        if (AfterAsking) {
            Source.Woken();
            Reach(stAskedWhetherWoken, AfterAsking());
            return Deadline;
        }
        AwaitGo();
        const bool WokenAtOnce = Source.WaitForWake(0);
        Reach(stAskedWithoutWaiting, WokenAtOnce);
        AwaitGo();
        const bool WokenLater = Source.WaitForWake(HandOverBoundMs);
        Reach(stWaitedForAWake, WokenLater);
        return Deadline;
    }

    // When set (before the thread runs), the wait only asks whether it was
    // woken, and this tells the test what held right after the answer.
    std::function<bool()> AfterAsking;
    // Waits until the thread reached Step; false if it did not within the bound.
    bool Reached(TStep Step, bool* Answer = nullptr)
    {
        std::unique_lock Guard(Lock);
        const bool Ok = Changed.wait_for(Guard, HandOverBound, [&] { return Steps > Step; });
        if (Answer)
            *Answer = Answers[Step];
        return Ok;
    }
    void Go()
    {
        std::lock_guard Guard(Lock);
        ++Gos;
        Changed.notify_all();
    }

private:
    void Reach(TStep Step, bool Answer = false)
    {
        std::lock_guard Guard(Lock);
        Answers[Step] = Answer;
        Steps = Step + 1;
        Changed.notify_all();
    }
    void AwaitGo()
    {
        std::unique_lock Guard(Lock);
        Changed.wait_for(Guard, HandOverBound, [this] { return Gos > Taken; });
        ++Taken;
    }

    std::mutex Lock;
    std::condition_variable Changed;
    int Steps = 0;
    bool Answers[4] = {};
    int Gos = 0;
    int Taken = 0;
};

// One synchronised call that ends while the thread waits for a wake-up.
class TWaitingCallThread final : public TThread {
public:
    explicit TWaitingCallThread(TRecord& Record) : TThread(true), Record(Record) {}
    ~TWaitingCallThread() override { TerminateAndWait(); }
    std::uint32_t End = 0; // read after the thread ended
    bool RanByEnd = false; // the call had run when the wait returned

protected:
    void Execute() override
    {
        End = SynchronizeThenWaitForWake(&Call, this, 500);
        RanByEnd = CallRan;
        Record.Write([](TRecord& R) { R.ExecuteReturned = true; });
    }

private:
    static void Call(void* Raw)
    {
        auto& Self = *static_cast<TWaitingCallThread*>(Raw);
        Self.CallRan = true;
        Self.Record.Write([](TRecord& R) { ++R.FirstCalls; });
    }
    TRecord& Record;
    bool CallRan = false;
};

class SynchronizeThenWaitForWake : public ::testing::Test {
protected:
    void SetUp() override { SetClock(&Stepped); }
    void TearDown() override { SetClock(nullptr); }
    TSteppedClock Stepped;
    TRecord Record;
};

} // namespace

TEST_F(SynchronizeThenWaitForWake, TheCallsEndIsNoWakeUpButAWakeIs)
{
    TWaitingCallThread Thread(Record);
    Thread.Resume();
    ASSERT_TRUE(Stepped.Reached(TSteppedClock::stEntered));
    EXPECT_EQ(Record.Read([](TRecord& R) { return R.FirstCalls; }), 0) << "the wait began before the call ran";
    ASSERT_TRUE(ServeUntil(Record, [](TRecord& R) { return R.FirstCalls == 1; }));
    Stepped.Go();
    bool Woken = true;
    ASSERT_TRUE(Stepped.Reached(TSteppedClock::stAskedWithoutWaiting, &Woken));
    EXPECT_FALSE(Woken) << "the end of the call woke the thread";
    Thread.Wake();
    Stepped.Go();
    ASSERT_TRUE(Stepped.Reached(TSteppedClock::stWaitedForAWake, &Woken));
    EXPECT_TRUE(Woken);
    ASSERT_TRUE(Record.WaitFor([](TRecord& R) { return R.ExecuteReturned; }));
    EXPECT_EQ(Thread.End, 500U) << "the counter at the wait's end";
    EXPECT_TRUE(Thread.RanByEnd);
}

TEST_F(SynchronizeThenWaitForWake, AskingWhetherItWasWokenLetsTheCallEndFirst)
{
    // A test's clock asks before it moves its time: the frame the call shows
    // is shown at the time the wait began.
    Stepped.AfterAsking = [this] { return Record.Read([](TRecord& R) { return R.FirstCalls == 1; }); };
    TWaitingCallThread Thread(Record);
    Thread.Resume();
    ASSERT_TRUE(Stepped.Reached(TSteppedClock::stEntered));
    ASSERT_TRUE(ServeUntil(Record, [](TRecord& R) { return R.FirstCalls == 1; }));
    bool CallHadRun = false;
    ASSERT_TRUE(Stepped.Reached(TSteppedClock::stAskedWhetherWoken, &CallHadRun));
    EXPECT_TRUE(CallHadRun) << "the answer came before the call ended";
    ASSERT_TRUE(Record.WaitFor([](TRecord& R) { return R.ExecuteReturned; }));
    EXPECT_TRUE(Thread.RanByEnd);
}

namespace {

// Asks for one synchronised call that nobody serves.
class TWaitingThread final : public TThread {
public:
    TWaitingThread() : TThread(true) {}
    ~TWaitingThread() override { TerminateAndWait(); }

protected:
    void Execute() override
    {
        Synchronize([](void*) {}, nullptr);
    }
};

} // namespace

namespace {

// Created running: Execute reads what the most derived constructor set up
// after the base class was built.
class TRunningThread final : public TThread {
public:
    explicit TRunningThread(TRecord& Record) : TThread(false), Record(Record), Kinds(1000, 7) { AfterConstruction(); }
    ~TRunningThread() override { TerminateAndWait(); }

protected:
    void Execute() override
    {
        const bool Built = Kinds.size() == 1000 && Kinds.back() == 7;
        Record.Write([Built](TRecord& R) {
            R.ExecuteStarted = true;
            R.TerminatedAtStart = !Built;
        });
    }

private:
    TRecord& Record;
    std::vector<int> Kinds;
};

// A thread the system cannot make: Resume says so, and the object is
// destroyed at once instead of waiting for a thread that never existed.
// Run in a child process kept from making threads (a process limit of 0),
// which must end within the bound.
class TIdleThread final : public TThread {
public:
    TIdleThread() : TThread(true) {}
    ~TIdleThread() override { TerminateAndWait(); }

protected:
    void Execute() override {}
};

TEST(TThreadLifetime, AThreadThatCannotBeMadeIsNotWaitedFor)
{
    const passwd* Nobody = getpwnam("nobody");
    if (geteuid() == 0 && !Nobody)
        GTEST_SKIP() << "root is not held to a process limit, and there is no other account to run as";
    const pid_t Child = fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        if (geteuid() == 0 && (setgid(Nobody->pw_gid) != 0 || setuid(Nobody->pw_uid) != 0))
            _exit(3);
        const rlimit None{0, 0};
        if (setrlimit(RLIMIT_NPROC, &None) != 0)
            _exit(3);
        bool Refused = false;
        {
            TIdleThread Thread;
            try {
                Thread.Resume();
            } catch (const std::system_error&) {
                Refused = true;
            }
        }
        _exit(Refused ? 0 : 2);
    }
    int Status = 0;
    const auto Deadline = std::chrono::steady_clock::now() + HandOverBound;
    pid_t Ended = 0;
    while ((Ended = waitpid(Child, &Status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < Deadline)
        std::this_thread::yield();
    if (Ended == 0) {
        kill(Child, SIGKILL);
        waitpid(Child, &Status, 0);
        FAIL() << "the thread object waited for a thread that was never made";
    }
    ASSERT_TRUE(WIFEXITED(Status));
    EXPECT_EQ(WEXITSTATUS(Status), 0) << "2: Resume did not report it, 3: the limit could not be set";
}

} // namespace

TEST(Creation, AThreadCreatedRunningStartsOnlyOnceItIsBuilt)
{
    for (int Run = 0; Run < 200; ++Run) {
        TRecord Record;
        TRunningThread Thread(Record);
        EXPECT_FALSE(Thread.Suspended());
        ASSERT_TRUE(Record.WaitFor([](TRecord& R) { return R.ExecuteStarted; }));
        EXPECT_FALSE(Record.Read([](TRecord& R) { return R.TerminatedAtStart; }))
            << "Execute ran on a half-built object";
    }
}

// Qt exits the process this way when its X server goes away, with the engine
// waiting for its repaint: the exit must not wait for that thread.
TEST(ThreadLayerDeathTest, ExitWhileAThreadWaitsForItsCallEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TQueuedCalls Queued;
            auto* Waiting = new TWaitingThread; // never freed: the process ends with it waiting
            Waiting->Resume();
            std::exit(Queued.WaitUntilQueued(1) ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}
