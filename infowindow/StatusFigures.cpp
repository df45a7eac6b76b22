#include "StatusFigures.h"

#include <QFile>
#include <QList>
#include <algorithm>
#include <bit>
#include <cmath>
#include <ctime>
#include <limits>

#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr std::uint64_t BytesPerKilobyte = 1024;

QByteArray ReadProcFile(const char* Name)
{
    QFile File(QString::fromLatin1(Name));
    if (!File.open(QIODevice::ReadOnly))
        return {};
    return File.readAll();
}

std::uint64_t Figure(const std::map<QByteArray, std::uint64_t>& Table, const char* Name)
{
    const auto Found = Table.find(Name);
    return Found == Table.end() ? 0 : Found->second;
}

std::uint64_t Difference(std::uint64_t From, std::uint64_t Less) { return From > Less ? From - Less : 0; }

std::int32_t ClampedSeconds(double Seconds)
{
    return static_cast<std::int32_t>(std::clamp(Seconds, 0.0, double(std::numeric_limits<std::int32_t>::max())));
}

constexpr int StrictOvercommit = 2;

// The kernel's default, heuristic overcommit when the setting cannot be read.
int OvercommitMode()
{
    bool Ok = false;
    const int Mode = ReadProcFile("/proc/sys/vm/overcommit_memory").trimmed().toInt(&Ok);
    return Ok ? Mode : 0;
}

void FillMachineMemory(TStatusFigures& Figures)
{
    const auto Meminfo = ParseProcTable(ReadProcFile("/proc/meminfo"));
    Figures.AvailPhys = Figure(Meminfo, "MemAvailable");
    Figures.TotalPhys = Figure(Meminfo, "MemTotal");
    FillPagingFile(Figures, Meminfo, OvercommitMode());
}

std::uint64_t AddressSpaceSize()
{
    rlimit Limit{};
    if (getrlimit(RLIMIT_AS, &Limit) == 0 && Limit.rlim_cur != RLIM_INFINITY)
        return Limit.rlim_cur;
    return AddressSpaceFromMaps(ReadProcFile("/proc/self/maps"));
}

void FillProcessMemory(TStatusFigures& Figures)
{
    const auto Status = ParseProcTable(ReadProcFile("/proc/self/status"));
    Figures.TotalVirtual = AddressSpaceSize();
    Figures.AvailVirtual = Difference(Figures.TotalVirtual, Figure(Status, "VmSize"));
    Figures.WorkingSetSize = Figure(Status, "VmRSS");
    Figures.PeakWorkingSetSize = Figure(Status, "VmHWM");
    Figures.PagefileUsage = Figure(Status, "VmData") + Figure(Status, "VmStk");
}

double BootClockSeconds()
{
    timespec Now{};
    clock_gettime(CLOCK_BOOTTIME, &Now);
    return double(Now.tv_sec) + double(Now.tv_nsec) / 1e9;
}

void FillProcessCounters(TStatusFigures& Figures)
{
    if (const std::optional<TProcStat> Stat = ParseProcStat(ReadProcFile("/proc/self/stat"))) {
        Figures.PageFaultCount = Stat->MinorFaults + Stat->MajorFaults;
        const double StartSeconds = double(Stat->StartTicks) / double(sysconf(_SC_CLK_TCK));
        Figures.ProcessSeconds = ClampedSeconds(std::abs(BootClockSeconds() - StartSeconds));
    }
    rusage Usage{};
    if (getrusage(RUSAGE_SELF, &Usage) == 0) {
        Figures.KernelSeconds = ClampedSeconds(double(Usage.ru_stime.tv_sec));
        Figures.UserSeconds = ClampedSeconds(double(Usage.ru_utime.tv_sec));
    }
}

QList<QByteArray> Words(const QByteArray& Text)
{
    QList<QByteArray> Result = Text.simplified().split(' ');
    Result.removeAll(QByteArray());
    return Result;
}

} // namespace

TStatusFigures ReadStatusFigures()
{
    TStatusFigures Figures;
    FillMachineMemory(Figures);
    FillProcessMemory(Figures);
    FillProcessCounters(Figures);
    return Figures;
}

void FillPagingFile(TStatusFigures& Figures, const std::map<QByteArray, std::uint64_t>& Meminfo, int OvercommitMode)
{
    Figures.TotalPageFile = OvercommitMode == StrictOvercommit ? Figure(Meminfo, "CommitLimit")
                                                               : Figure(Meminfo, "MemTotal") + Figure(Meminfo, "SwapTotal");
    Figures.AvailPageFile = Difference(Figures.TotalPageFile, Figure(Meminfo, "Committed_AS"));
}

std::map<QByteArray, std::uint64_t> ParseProcTable(const QByteArray& Text)
{
    std::map<QByteArray, std::uint64_t> Table;
    for (const QByteArray& Line : Text.split('\n')) {
        const qsizetype Colon = Line.indexOf(':');
        if (Colon <= 0)
            continue;
        const QList<QByteArray> Value = Words(Line.mid(Colon + 1));
        bool IsNumber = false;
        const std::uint64_t Number = Value.isEmpty() ? 0 : Value.front().toULongLong(&IsNumber);
        if (!IsNumber)
            continue;
        const bool InKilobytes = Value.size() > 1 && Value[1] == "kB";
        Table[Line.left(Colon).trimmed()] = InKilobytes ? Number * BytesPerKilobyte : Number;
    }
    return Table;
}

std::optional<TProcStat> ParseProcStat(const QByteArray& Text)
{
    // The command name in parentheses may hold blanks and parentheses of its
    // own; the numbered fields start after the last closing one.
    const qsizetype NameEnd = Text.lastIndexOf(')');
    if (NameEnd < 0)
        return std::nullopt;
    const QList<QByteArray> Fields = Words(Text.mid(NameEnd + 1));
    // Fields[0] is the stat line's third field (the state); the others follow.
    const auto Field = [&Fields](int Number) -> std::optional<std::uint64_t> {
        const qsizetype Index = Number - 3;
        bool Ok = false;
        const std::uint64_t Value = Index < Fields.size() ? Fields[Index].toULongLong(&Ok) : 0;
        return Ok ? std::optional(Value) : std::nullopt;
    };
    const std::optional<std::uint64_t> Minor = Field(10), Major = Field(12), Start = Field(22);
    if (!Minor || !Major || !Start)
        return std::nullopt;
    return TProcStat{*Minor, *Major, *Start};
}

std::uint64_t AddressSpaceFromMaps(const QByteArray& Maps)
{
    // The kernel lists mappings in ascending order: the highest one that
    // counts is the last line that is not one of its own pages.
    const QList<QByteArray> Lines = Maps.split('\n');
    for (auto Line = Lines.crbegin(); Line != Lines.crend(); ++Line) {
        const QList<QByteArray> Columns = Words(*Line);
        if (Columns.isEmpty() || Columns.back() == "[vsyscall]" || Columns.back() == "[vectors]")
            continue;
        const QList<QByteArray> Range = Columns.front().split('-');
        bool Ok = false;
        const std::uint64_t Top = Range.size() == 2 ? Range[1].toULongLong(&Ok, 16) : 0;
        if (!Ok || Top == 0)
            continue;
        constexpr std::uint64_t HighestPowerOfTwo = std::uint64_t(1) << 63;
        return Top > HighestPowerOfTwo ? std::numeric_limits<std::uint64_t>::max() : std::bit_ceil(Top);
    }
    return 0;
}
