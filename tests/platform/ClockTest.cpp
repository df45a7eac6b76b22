// The clock seam: the virtual clock tests play whole levels on, and the
// system clock it stands in for.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/Clock.h"
#include "tests/support/VirtualClock.h"

// The first read gives the start value, and a read after a sleep adds nothing of its own. Even a
// sleep of 0 counts as one, so the last read stays at 1240.
TEST(VirtualClock, SleepAdvancesTheCounterByItsLength)
{
    TVirtualClock Clock(1000);
    EXPECT_EQ(Clock.GetTickCount(), 1000U);
    Clock.Sleep(240);
    EXPECT_EQ(Clock.GetTickCount(), 1240U);
    Clock.Sleep(0);
    EXPECT_EQ(Clock.GetTickCount(), 1240U);
}

TEST(VirtualClock, ReadsWithoutASleepBetweenThemMoveOnByOne)
{
    // Otherwise a loop that waits for the counter to change would never end.
    TVirtualClock Clock(50);
    EXPECT_EQ(Clock.GetTickCount(), 50U);
    EXPECT_EQ(Clock.GetTickCount(), 51U);
    EXPECT_EQ(Clock.GetTickCount(), 52U);
    Clock.Sleep(10);
    EXPECT_EQ(Clock.GetTickCount(), 62U);
    EXPECT_EQ(Clock.Peek(), 62U);
    EXPECT_EQ(Clock.Peek(), 62U) << "Peek does not count as a read";
}

TEST(VirtualClock, AdvanceMovesWithoutCountingAsASleep)
{
    TVirtualClock Clock(0);
    EXPECT_EQ(Clock.GetTickCount(), 0U);
    Clock.Advance(100);
    EXPECT_EQ(Clock.Peek(), 100U);
    // No sleep came since the previous read, so this one moves on by one, from 100 to 101.
    EXPECT_EQ(Clock.GetTickCount(), 101U);
}

TEST(VirtualClock, WrapsAt32Bits)
{
    TVirtualClock Clock(0xFFFFFFF0U);
    const std::uint32_t Before = Clock.GetTickCount();
    // 0xFFFFFFF0 + 0x20 is 0x100000010, of which 32 bits keep 0x10.
    Clock.Sleep(0x20);
    const std::uint32_t After = Clock.GetTickCount();
    EXPECT_EQ(After, 0x10U);
    EXPECT_EQ(After - Before, 0x20U) << "unsigned differences survive the wrap";
}

TEST(ClockSeam, InstallsAndRestoresTheSystemClock)
{
    TClock& System = Clock();
    TVirtualClock Virtual(7);
    SetClock(&Virtual);
    EXPECT_EQ(&Clock(), &Virtual);
    EXPECT_EQ(Clock().GetTickCount(), 7U);
    // Null brings the system clock back. It must happen before Virtual goes out of scope, or
    // Clock() would refer to a destroyed object.
    SetClock(nullptr);
    EXPECT_EQ(&Clock(), &System);
}

TEST(ClockSeam, SystemClockDoesNotRunBackwards)
{
    const std::uint32_t First = Clock().GetTickCount();
    Clock().Sleep(2);
    const std::uint32_t Second = Clock().GetTickCount();
    // The unsigned difference holds even if the counter wraps between the reads, where comparing
    // the two values directly would fail.
    EXPECT_GE(Second - First, 2U);
}
