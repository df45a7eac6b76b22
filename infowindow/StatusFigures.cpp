#include "infowindow/StatusFigures.h"

#include <QByteArrayView>
#include <QFile>
#include <QList>
#include <algorithm>
#include <bit>
#include <cmath>
#include <ctime>
#include <limits>

#include <fcntl.h>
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

} // namespace

// A file of /proc, opened once and formatted anew by the kernel at every
// reading from its start.
class TProcFile {
public:
    explicit TProcFile(const char* Name) : Fd(open(Name, O_RDONLY | O_CLOEXEC)) {}
    ~TProcFile()
    {
        if (Fd >= 0)
            close(Fd);
    }
    TProcFile(const TProcFile&) = delete;
    TProcFile& operator=(const TProcFile&) = delete;

    // These files are made whole at each reading from the start, so a
    // reading shorter than the room left is the end: asking again would have
    // the kernel format the file once more only to find nothing left.
    QByteArray Read() const
    {
        QByteArray Text;
        if (Fd < 0)
            return Text;
        constexpr qsizetype Room = 16384;
        for (qsizetype Length = 0;; Length = Text.size()) {
            Text.resize(Length + Room);
            const ssize_t Count = pread(Fd, Text.data() + Length, Room, Length);
            Text.resize(Length + std::max<ssize_t>(Count, 0));
            if (Count < Room)
                return Text;
        }
    }

private:
    const int Fd;
};

namespace {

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
int OvercommitMode(const TProcFile& Setting)
{
    bool Ok = false;
    const int Mode = Setting.Read().trimmed().toInt(&Ok);
    return Ok ? Mode : 0;
}

void FillMachineMemory(TStatusFigures& Figures, const TProcFile& MeminfoFile, const TProcFile& Overcommit)
{
    const auto Meminfo =
        ParseProcTable(MeminfoFile.Read(), {"MemAvailable", "MemTotal", "SwapTotal", "CommitLimit", "Committed_AS"});
    Figures.AvailPhys = Figure(Meminfo, "MemAvailable");
    Figures.TotalPhys = Figure(Meminfo, "MemTotal");
    FillPagingFile(Figures, Meminfo, OvercommitMode(Overcommit));
}

std::uint64_t AddressSpaceSize(TAddressSpaceTotal& Unlimited, std::uint64_t MappedSize)
{
    rlimit Limit{};
    if (getrlimit(RLIMIT_AS, &Limit) == 0 && Limit.rlim_cur != RLIM_INFINITY)
        return Limit.rlim_cur;
    return Unlimited.For(MappedSize, [] { return AddressSpaceFromMaps(ReadProcFile("/proc/self/maps")); });
}

// Read on the main thread only, as every refresh is; kept for the process's
// life, so that each new info window shows the same peak.
std::uint64_t HighestPagefileUsage(std::uint64_t Usage)
{
    static std::uint64_t Highest = 0;
    Highest = std::max(Highest, Usage);
    return Highest;
}

void FillProcessMemory(TStatusFigures& Figures, const TProcFile& StatusFile, TAddressSpaceTotal& AddressSpace)
{
    const auto Status = ParseProcTable(StatusFile.Read(), {"VmSize", "VmRSS", "VmHWM", "VmData", "VmStk"});
    const std::uint64_t MappedSize = Figure(Status, "VmSize");
    Figures.TotalVirtual = AddressSpaceSize(AddressSpace, MappedSize);
    Figures.AvailVirtual = Difference(Figures.TotalVirtual, MappedSize);
    Figures.WorkingSetSize = Figure(Status, "VmRSS");
    Figures.PeakWorkingSetSize = Figure(Status, "VmHWM");
    Figures.PagefileUsage = Figure(Status, "VmData") + Figure(Status, "VmStk");
    Figures.PeakPagefileUsage = HighestPagefileUsage(Figures.PagefileUsage);
}

double BootClockSeconds()
{
    timespec Now{};
    clock_gettime(CLOCK_BOOTTIME, &Now);
    return double(Now.tv_sec) + double(Now.tv_nsec) / 1e9;
}

void FillProcessCounters(TStatusFigures& Figures, const std::optional<std::uint64_t>& StartTicks)
{
    if (StartTicks) {
        const double StartSeconds = double(*StartTicks) / double(sysconf(_SC_CLK_TCK));
        Figures.ProcessSeconds = ClampedSeconds(std::abs(BootClockSeconds() - StartSeconds));
    }
    rusage Usage{};
    if (getrusage(RUSAGE_SELF, &Usage) == 0) {
        // The kernel sums the faults of every thread, living or ended, as
        // /proc/self/stat does for its own figures.
        Figures.PageFaultCount = std::uint64_t(Usage.ru_minflt) + std::uint64_t(Usage.ru_majflt);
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

std::uint64_t TAddressSpaceTotal::For(std::uint64_t MappedSize, const std::function<std::uint64_t()>& Measure)
{
    if (MeasuredAtSize != MappedSize) {
        Measured = Measure();
        MeasuredAtSize = MappedSize;
    }
    return Measured;
}

TStatusReader::TStatusReader()
    : Meminfo(std::make_shared<TProcFile>("/proc/meminfo")),
      Overcommit(std::make_shared<TProcFile>("/proc/sys/vm/overcommit_memory")),
      Status(std::make_shared<TProcFile>("/proc/self/status")),
      StartTicks(ParseProcStartTicks(ReadProcFile("/proc/self/stat")))
{
}

TStatusFigures TStatusReader::operator()()
{
    TStatusFigures Figures;
    FillMachineMemory(Figures, *Meminfo, *Overcommit);
    FillProcessMemory(Figures, *Status, AddressSpace);
    FillProcessCounters(Figures, StartTicks);
    return Figures;
}

void FillPagingFile(TStatusFigures& Figures, const std::map<QByteArray, std::uint64_t>& Meminfo, int OvercommitMode)
{
    Figures.TotalPageFile = OvercommitMode == StrictOvercommit
                                ? Figure(Meminfo, "CommitLimit")
                                : Figure(Meminfo, "MemTotal") + Figure(Meminfo, "SwapTotal");
    Figures.AvailPageFile = Difference(Figures.TotalPageFile, Figure(Meminfo, "Committed_AS"));
}

std::map<QByteArray, std::uint64_t> ParseProcTable(const QByteArray& Text, std::initializer_list<QByteArrayView> Names)
{
    // Read in place, copying only the names kept: the info window parses
    // over a hundred lines at every refresh and keeps ten figures.
    std::map<QByteArray, std::uint64_t> Table;
    const QByteArrayView All(Text);
    for (qsizetype Start = 0; Start < All.size();) {
        qsizetype End = All.indexOf('\n', Start);
        if (End < 0)
            End = All.size();
        const QByteArrayView Line = All.sliced(Start, End - Start);
        Start = End + 1;
        const qsizetype Colon = Line.indexOf(':');
        if (Colon <= 0)
            continue;
        const QByteArrayView Name = Line.first(Colon).trimmed();
        if (std::find(Names.begin(), Names.end(), Name) == Names.end())
            continue;
        const QByteArrayView Value = Line.sliced(Colon + 1).trimmed();
        qsizetype Digits = 0;
        while (Digits < Value.size() && Value[Digits] != ' ' && Value[Digits] != '\t')
            ++Digits;
        bool IsNumber = false;
        const std::uint64_t Number = Value.first(Digits).toULongLong(&IsNumber);
        if (!IsNumber)
            continue;
        const bool InKilobytes = Value.sliced(Digits).trimmed() == "kB";
        Table[Name.toByteArray()] = InKilobytes ? Number * BytesPerKilobyte : Number;
    }
    return Table;
}

std::optional<std::uint64_t> ParseProcStartTicks(const QByteArray& Text)
{
    // The command name in parentheses may hold blanks and parentheses of its
    // own; the numbered fields start after the last closing one.
    const qsizetype NameEnd = Text.lastIndexOf(')');
    if (NameEnd < 0)
        return std::nullopt;
    const QList<QByteArray> Fields = Words(Text.mid(NameEnd + 1));
    // Fields[0] is the stat line's third field (the state); the start time
    // is its 22nd.
    constexpr qsizetype StartTime = 22 - 3;
    bool Ok = false;
    const std::uint64_t Ticks = StartTime < Fields.size() ? Fields[StartTime].toULongLong(&Ok) : 0;
    return Ok ? std::optional(Ticks) : std::nullopt;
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
