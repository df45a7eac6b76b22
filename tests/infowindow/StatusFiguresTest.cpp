// The Linux figure readers: the parsers over fixture texts, and the real
// reader over this very process.
#include <algorithm>

#include <gtest/gtest.h>

#include "infowindow/StatusFigures.h"

#include <sys/mman.h>

namespace {

const QByteArray Meminfo = "MemTotal:       16318412 kB\n"
                           "MemFree:         1203340 kB\n"
                           "MemAvailable:    9876543 kB\n"
                           "HugePages_Total:       0\n"
                           "CommitLimit:    12345678 kB\n"
                           "Committed_AS:   23456789 kB\n";

const QByteArray Status = "Name:\tBrambooly\n"
                          "State:\tS (sleeping)\n"
                          "VmPeak:\t  812344 kB\n"
                          "VmSize:\t  745000 kB\n"
                          "VmHWM:\t   90112 kB\n"
                          "VmRSS:\t   81920 kB\n"
                          "VmData:\t  120000 kB\n"
                          "VmStk:\t     132 kB\n"
                          "Cpus_allowed:\tff\n";

TEST(ParseProcTable, NumbersAskedForInBytesOthersLeftOut)
{
    const auto Table = ParseProcTable(
        Meminfo + Status, {"MemTotal", "MemAvailable", "HugePages_Total", "VmRSS", "Name", "State", "Cpus_allowed"});
    EXPECT_EQ(Table.at("MemTotal"), 16318412ull * 1024);
    EXPECT_EQ(Table.at("MemAvailable"), 9876543ull * 1024);
    // A count without a unit stays a count.
    EXPECT_EQ(Table.at("HugePages_Total"), 0u);
    EXPECT_EQ(Table.at("VmRSS"), 81920ull * 1024);
    // Asked for but not numbers.
    EXPECT_EQ(Table.count("Name"), 0u);
    EXPECT_EQ(Table.count("State"), 0u);
    EXPECT_EQ(Table.count("Cpus_allowed"), 0u);
    // Numbers not asked for.
    EXPECT_EQ(Table.count("MemFree"), 0u);
    EXPECT_EQ(Table.count("VmHWM"), 0u);
    // A name that only begins like one asked for is another name.
    EXPECT_EQ(ParseProcTable("VmRSSx:\t 1 kB\nVm:\t 2 kB\n", {"VmRSS", "Vm"}),
              (std::map<QByteArray, std::uint64_t>{{"Vm", 2048}}));
    EXPECT_TRUE(ParseProcTable("", {"MemTotal"}).empty());
}

// A machine of 8 GiB without swap under each overcommit mode; the kernel
// reports half the memory as its commit limit whether it enforces it or not.
TEST(FillPagingFile, CommitLimitOnlyWhereTheKernelEnforcesIt)
{
    constexpr std::uint64_t GiB = 1ull << 30;
    struct TCase {
        int Mode;
        std::uint64_t Swap, Committed, Total, Free;
    };
    const TCase Cases[] = {
        {0, 0, 3 * GiB, 8 * GiB, 5 * GiB},        // heuristic: memory and swap
        {1, 2 * GiB, 3 * GiB, 10 * GiB, 7 * GiB}, // always: memory and swap
        {0, 0, 9 * GiB, 8 * GiB, 0},              // more committed than there is
        {2, 0, 3 * GiB, 4 * GiB, 1 * GiB},        // strict: the enforced limit
        {2, 0, 5 * GiB, 4 * GiB, 0},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "mode " << Case.Mode << ", committed " << Case.Committed / GiB << " GiB");
        const std::map<QByteArray, std::uint64_t> Table = {{"MemTotal", 8 * GiB},
                                                           {"SwapTotal", Case.Swap},
                                                           {"CommitLimit", 4 * GiB + Case.Swap},
                                                           {"Committed_AS", Case.Committed}};
        TStatusFigures Figures;
        FillPagingFile(Figures, Table, Case.Mode);
        EXPECT_EQ(Figures.TotalPageFile, Case.Total);
        EXPECT_EQ(Figures.AvailPageFile, Case.Free);
    }
}

TEST(ParseProcStartTicks, FieldsCountFromTheLastParenthesis)
{
    // The command name itself holds blanks and a closing parenthesis.
    const QByteArray Line = "4242 (a) b (c) S 1 4242 4242 0 -1 4194560 1500 0 25 0 10 5 0 0 20 0 3 0 987654 "
                            "745000000 20480 18446744073709551615 1 1 0 0 0 0 0 4096 0 0 0 0 17 3 0 0 0 0 0\n";
    EXPECT_EQ(ParseProcStartTicks(Line), std::optional<std::uint64_t>(987654));
}

TEST(ParseProcStartTicks, RejectsWhatIsNotAStatLine)
{
    EXPECT_FALSE(ParseProcStartTicks(""));
    EXPECT_FALSE(ParseProcStartTicks("4242 no parenthesis S 1 2 3"));
    EXPECT_FALSE(ParseProcStartTicks("4242 (short) S 1 2 3 4 5 6 7"));
    EXPECT_FALSE(ParseProcStartTicks("4242 (x) S 1 4242 4242 0 -1 4194560 1500 0 25 0 10 5 0 0 20 0 3 0 soon"));
}

TEST(AddressSpaceFromMaps, TopOfUserMappingsRoundedUp)
{
    const QByteArray X86_64 = "55d0c0a00000-55d0c0a21000 r--p 00000000 08:01 1234 /usr/bin/Brambooly\n"
                              "7ffd4a1c3000-7ffd4a1e4000 rw-p 00000000 00:00 0    [stack]\n"
                              "ffffffffff600000-ffffffffff601000 --xp 00000000 00:00 0  [vsyscall]\n";
    EXPECT_EQ(AddressSpaceFromMaps(X86_64), std::uint64_t(1) << 47);
    // A 32-bit program on a 64-bit kernel sees 4 GiB.
    const QByteArray Compat = "08048000-08049000 r-xp 00000000 08:01 1 /usr/bin/x\n"
                              "ffd6e000-ffd8f000 rw-p 00000000 00:00 0 [stack]\n"
                              "ffff0000-ffff1000 r-xp 00000000 00:00 0 [vectors]\n";
    EXPECT_EQ(AddressSpaceFromMaps(Compat), std::uint64_t(1) << 32);
    EXPECT_EQ(AddressSpaceFromMaps(""), 0u);
    EXPECT_EQ(AddressSpaceFromMaps("not a map\n"), 0u);
}

TEST(AddressSpaceTotal, MeasuredAgainOnlyWhenTheMappedSizeChanges)
{
    TAddressSpaceTotal Total;
    int Measurements = 0;
    std::uint64_t Top = std::uint64_t(1) << 47;
    const auto Measure = [&] {
        ++Measurements;
        return Top;
    };
    EXPECT_EQ(Total.For(4096, Measure), Top);
    EXPECT_EQ(Measurements, 1);
    // A mapping that moves the top changes the mapped size too; until then
    // the measurement stands.
    Top = std::uint64_t(1) << 56;
    EXPECT_EQ(Total.For(4096, Measure), std::uint64_t(1) << 47);
    EXPECT_EQ(Measurements, 1);
    EXPECT_EQ(Total.For(8192, Measure), Top);
    EXPECT_EQ(Total.For(8192, Measure), Top);
    EXPECT_EQ(Measurements, 2);
    // A size seen before is still a change from the last measurement.
    EXPECT_EQ(Total.For(4096, Measure), Top);
    EXPECT_EQ(Measurements, 3);
}

TEST(StatusReader, LaterRefreshesShowWhatAFreshReadingShows)
{
    TStatusReader Reader;
    const TStatusFigures First = Reader();
    // A new mapping changes the mapped size that the total is kept for.
    const std::size_t Length = 64 << 20;
    void* const Mapping = mmap(nullptr, Length, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(Mapping, MAP_FAILED);
    const TStatusFigures Later = Reader();
    const TStatusFigures Fresh = TStatusReader()();
    munmap(Mapping, Length);
    EXPECT_EQ(Later.TotalVirtual, Fresh.TotalVirtual);
    EXPECT_EQ(Later.AvailVirtual, Fresh.AvailVirtual);
    EXPECT_LT(Later.AvailVirtual + Length / 2, First.AvailVirtual);
}

TEST(StatusReader, DescribesThisMachineAndProcess)
{
    const TStatusFigures F = TStatusReader()();
    EXPECT_GT(F.TotalPhys, 0u);
    EXPECT_LE(F.AvailPhys, F.TotalPhys);
    EXPECT_GT(F.TotalPageFile, 0u);
    EXPECT_LE(F.AvailPageFile, F.TotalPageFile);
    EXPECT_GT(F.TotalVirtual, 0u);
    EXPECT_GT(F.AvailVirtual, 0u);
    EXPECT_LT(F.AvailVirtual, F.TotalVirtual);
    EXPECT_GT(F.WorkingSetSize, 0u);
    EXPECT_GE(F.PeakWorkingSetSize, F.WorkingSetSize);
    EXPECT_GT(F.PageFaultCount, 0u);
    EXPECT_GT(F.PagefileUsage, 0u);
    EXPECT_GE(F.PeakPagefileUsage, F.PagefileUsage);
    // Figures Linux has no counterpart for.
    EXPECT_EQ(F.PagedPoolUsage + F.PeakPagedPoolUsage + F.NonPagedPoolUsage + F.PeakNonPagedPoolUsage, 0u);
    // This process started moments ago: its age is counted from its own
    // start, not from the machine's.
    EXPECT_GE(F.ProcessSeconds, 0);
    EXPECT_LT(F.ProcessSeconds, 600);
    EXPECT_LE(F.KernelSeconds + F.UserSeconds, F.ProcessSeconds + 1);
}

// The peak of the committed private memory stays at its highest when the
// usage falls again, also for a reader made later (a new info window).
TEST(StatusReader, PagefilePeakKeepsTheHighestUsage)
{
    TStatusReader Reader;
    const TStatusFigures Before = Reader();
    constexpr std::size_t Length = std::size_t(256) << 20;
    // Private and writable: committed at once, touched or not.
    void* const Mapping = mmap(nullptr, Length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(Mapping, MAP_FAILED);
    const TStatusFigures During = Reader();
    munmap(Mapping, Length);
    const TStatusFigures After = TStatusReader()();
    EXPECT_GE(During.PagefileUsage, Before.PagefileUsage + Length);
    EXPECT_EQ(During.PeakPagefileUsage, std::max(During.PagefileUsage, Before.PeakPagefileUsage));
    EXPECT_LT(After.PagefileUsage + Length / 2, During.PagefileUsage);
    EXPECT_GE(After.PeakPagefileUsage, During.PeakPagefileUsage);
}

} // namespace
