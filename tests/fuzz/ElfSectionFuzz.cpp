// Whatever file the info window takes for its own executable: reading the
// version section out of it never crashes, never reads beyond the bound on
// sections, and looking a value up in what it found never crashes either.
#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

#include "ElfReader.h"
#include "VersionInfo.h"
#include "VersionSection.h"

namespace {

// One file in memory, rewritten for every input: the reader takes a name.
int InputFile()
{
    static const int Fd = memfd_create("elf-input", MFD_CLOEXEC);
    return Fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const int Fd = InputFile();
    if (Fd < 0 || ftruncate(Fd, 0) != 0 || pwrite(Fd, Data, Size, 0) != static_cast<ssize_t>(Size))
        std::abort();
    const QString Name = QStringLiteral("/proc/self/fd/") + QString::number(Fd);
    const std::optional<QByteArray> Section = ReadElfSection(Name, QByteArrayLiteral(BRAMBOOLY_VERSION_SECTION));
    if (!Section)
        return 0;
    if (Section->size() > MaxElfSectionSize || Section->size() > static_cast<qsizetype>(Size))
        std::abort();
    (void)FindVersionValue(*Section, QStringLiteral("FileVersion"));
    return 0;
}
