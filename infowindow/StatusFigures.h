#pragma once
// The machine's memory figures and the program's own process figures, as the
// info window's status lines show them. The lines were made for Windows'
// counters; on Linux each is filled from its nearest counterpart:
//
//   physical memory, free / total   MemAvailable / MemTotal of /proc/meminfo
//   paging file, free / total       the commit charge the system still
//                                   accepts, of its limit. Only under strict
//                                   overcommit (vm.overcommit_memory 2) does
//                                   the kernel enforce CommitLimit, so there
//                                   it is CommitLimit less Committed_AS /
//                                   CommitLimit; under the default modes 0
//                                   and 1 it would show half the memory of a
//                                   machine without swap, while all of memory
//                                   and swap can be committed: MemTotal +
//                                   SwapTotal less Committed_AS / MemTotal +
//                                   SwapTotal. Free is never below zero.
//   virtual memory, free / total    the process's address space: its size
//                                   (RLIMIT_AS when limited, else the top of
//                                   its user mappings rounded up to a power
//                                   of two) less VmSize / that size
//   working set and its peak        VmRSS / VmHWM of /proc/self/status
//   page faults                     the minor and major faults of
//                                   getrusage(RUSAGE_SELF), the same sums
//                                   as minflt + majflt of /proc/self/stat
//   page-file usage and its peak    VmData + VmStk, the private memory the
//                                   process has committed; Linux keeps no
//                                   peak of it (as VmHWM is of VmRSS), so
//                                   the peak is the highest the program has
//                                   read of it, in any of its info windows
//   paged and non-paged pool, peaks no counterpart: zero
//   kernel and user seconds         getrusage(RUSAGE_SELF)
//   process seconds                 the boot-time clock less the process's
//                                   start time (/proc/self/stat, read once:
//                                   it never changes)
#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>

struct TStatusFigures {
    std::uint64_t AvailPhys = 0;
    std::uint64_t TotalPhys = 0;
    std::uint64_t AvailPageFile = 0;
    std::uint64_t TotalPageFile = 0;
    std::uint64_t AvailVirtual = 0;
    std::uint64_t TotalVirtual = 0;
    std::uint64_t WorkingSetSize = 0;
    std::uint64_t PeakWorkingSetSize = 0;
    std::uint64_t PageFaultCount = 0;
    std::uint64_t PagefileUsage = 0;
    std::uint64_t PeakPagefileUsage = 0;
    std::uint64_t PagedPoolUsage = 0;
    std::uint64_t PeakPagedPoolUsage = 0;
    std::uint64_t NonPagedPoolUsage = 0;
    std::uint64_t PeakNonPagedPoolUsage = 0;
    std::int32_t KernelSeconds = 0;
    std::int32_t UserSeconds = 0;
    std::int32_t ProcessSeconds = 0;
};

// The address space's total as it was last measured, measured again only
// when the process's mapped size (VmSize) differs from that measurement's:
// measuring means the kernel formats every mapping of the process
// (/proc/self/maps, hundreds of lines, most of a refresh's cost), and a
// mapping that moves the top of the address space changes the mapped size.
class TAddressSpaceTotal {
public:
    std::uint64_t For(std::uint64_t MappedSize, const std::function<std::uint64_t()>& Measure);

private:
    std::optional<std::uint64_t> MeasuredAtSize;
    std::uint64_t Measured = 0;
};

class TProcFile;

// Reads the figures of one window's refreshes, each afresh but the address
// space's total (see TAddressSpaceTotal) and the process's start time. The
// files read on every refresh stay open between refreshes: opening one
// costs the kernel about as much as formatting it. A source that cannot be
// read leaves its figures zero.
class TStatusReader {
public:
    TStatusReader();
    TStatusFigures operator()();

private:
    std::shared_ptr<const TProcFile> Meminfo, Overcommit, Status;
    std::optional<std::uint64_t> StartTicks;
    TAddressSpaceTotal AddressSpace;
};

// The paging-file line's figures from /proc/meminfo's table and the
// kernel's overcommit mode (/proc/sys/vm/overcommit_memory).
void FillPagingFile(TStatusFigures& Figures, const std::map<QByteArray, std::uint64_t>& Meminfo, int OvercommitMode);

// The numbers of the "Name:   value [kB]" tables of /proc/meminfo and
// /proc/self/status that Names asks for, in bytes where the table gives
// kilobytes.
std::map<QByteArray, std::uint64_t> ParseProcTable(const QByteArray& Text, std::initializer_list<QByteArrayView> Names);

// The process's start in clock ticks after boot, from its /proc/self/stat
// line; nothing when the text is not a stat line.
std::optional<std::uint64_t> ParseProcStartTicks(const QByteArray& Text);

// The user address space a process sees, from its /proc/self/maps: the end of
// its highest mapping rounded up to a power of two (the kernel's own
// "[vsyscall]" and "[vectors]" pages above it do not count); 0 when no
// mapping is listed.
std::uint64_t AddressSpaceFromMaps(const QByteArray& Maps);
