/*
 * Finds a section by name and returns its bytes, reading just the pieces of the file it needs.
 * TElfFile checks the identification bytes, which fix the field layout and byte order, and then
 * serves bounded reads. TSectionTable uses those reads to locate the section headers and the name
 * table. The identification must be read before the table, since the numbers in the headers cannot
 * be decoded without it. Failures travel upward as empty optionals or false.
 */
#include "infowindow/ElfReader.h"

#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <limits>

namespace {

// Offsets and sizes of the ELF headers' fields this reader looks at.
struct TElfLayout {
    qint64 HeaderSize;
    qint64 SectionTableOffsetAt;
    // Width in bytes of the fields that grow with the class: the table offset here, and a
    // section's offset and size.
    int AddressSize;
    qint64 SectionEntrySizeAt;
    qint64 SectionCountAt;
    qint64 NameTableIndexAt;
    // The least size an entry may have; the file states its own stride, which can be larger.
    qint64 SectionEntrySize;
    // Within a section header.
    qint64 TypeAt;
    qint64 OffsetAt;
    qint64 SizeAt;
    qint64 LinkAt;
};

constexpr TElfLayout Elf32{52, 0x20, 4, 0x2E, 0x30, 0x32, 40, 4, 16, 20, 24};
constexpr TElfLayout Elf64{64, 0x28, 8, 0x3A, 0x3C, 0x3E, 64, 4, 24, 32, 40};

constexpr char ElfMagic[] = {0x7F, 'E', 'L', 'F'};
constexpr int ClassAt = 4;
constexpr int DataAt = 5;
constexpr char Class32 = 1, Class64 = 2;
constexpr char LittleEndian = 1, BigEndian = 2;

constexpr std::uint32_t SectionTypeNoBits = 8;
// Section numbers too large for the file header live in section 0.
constexpr std::uint32_t ExtendedIndex = 0xFFFF;
// More section headers than this are taken for a damaged file.
constexpr std::uint64_t MaxSectionCount = 1 << 20;

// A read-only view of the file that answers out-of-range reads with nothing.
class TElfFile {
public:
    explicit TElfFile(QFile& File) : File(File) {}

    bool ReadIdentification()
    {
        const QByteArray Ident = Bytes(0, 16).value_or(QByteArray());
        if (Ident.size() != 16 || !Ident.startsWith(QByteArray(ElfMagic, 4)))
            return false;
        if (Ident[ClassAt] != Class32 && Ident[ClassAt] != Class64)
            return false;
        if (Ident[DataAt] != LittleEndian && Ident[DataAt] != BigEndian)
            return false;
        Layout = Ident[ClassAt] == Class64 ? &Elf64 : &Elf32;
        IsBigEndian = Ident[DataAt] == BigEndian;
        return true;
    }

    const TElfLayout& Shape() const { return *Layout; }

    // An empty optional means the range could not be read in full, while a Size of 0 within the
    // file gives an empty array. Each call seeks, so no caller may rely on the file position.
    std::optional<QByteArray> Bytes(std::uint64_t Offset, std::uint64_t Size) const
    {
        const std::uint64_t FileSize = std::uint64_t(File.size());
        // Offset is tested first so that FileSize - Offset cannot go below zero; testing Offset +
        // Size instead could wrap round and let a huge range through.
        if (Offset > FileSize || Size > FileSize - Offset || Size > std::uint64_t(MaxElfSectionSize))
            return std::nullopt;
        if (!File.seek(qint64(Offset)))
            return std::nullopt;
        QByteArray Data = File.read(qint64(Size));
        if (std::uint64_t(Data.size()) != Size)
            return std::nullopt;
        return Data;
    }

    // An unsigned number of Width bytes at Offset within Data.
    std::optional<std::uint64_t> Number(const QByteArray& Data, qint64 Offset, int Width) const
    {
        if (Offset < 0 || Offset + Width > Data.size())
            return std::nullopt;
        std::uint64_t Value = 0;
        for (int I = 0; I < Width; ++I) {
            // Takes the most significant byte first in either order: the little-endian bytes 34 12
            // (hex) are read from index 1 and then index 0, giving 0x1234.
            const int ByteIndex = IsBigEndian ? I : Width - 1 - I;
            Value = (Value << 8) | std::uint8_t(Data[Offset + ByteIndex]);
        }
        return Value;
    }

private:
    QFile& File;
    const TElfLayout* Layout = &Elf32;
    bool IsBigEndian = false;
};

struct TSectionHeader {
    std::uint32_t NameOffset;
    std::uint32_t Type;
    std::uint64_t Offset;
    std::uint64_t Size;
    std::uint32_t Link;
};

// Holds the table's position, stride and counts, not the headers themselves, which are read from
// the file on request. Read must succeed before the other methods mean anything.
class TSectionTable {
public:
    explicit TSectionTable(const TElfFile& Elf) : Elf(Elf) {}

    bool Read()
    {
        const TElfLayout& L = Elf.Shape();
        const std::optional<QByteArray> Header = Elf.Bytes(0, L.HeaderSize);
        if (!Header)
            return false;
        const auto TableOffset = Elf.Number(*Header, L.SectionTableOffsetAt, L.AddressSize);
        const auto EntrySize = Elf.Number(*Header, L.SectionEntrySizeAt, 2);
        const auto Count = Elf.Number(*Header, L.SectionCountAt, 2);
        const auto NameIndex = Elf.Number(*Header, L.NameTableIndexAt, 2);
        // A table offset of 0 means the file has no section headers. A stride below the known
        // entry size would make neighbouring headers overlap.
        if (!TableOffset || !EntrySize || !Count || !NameIndex || *TableOffset == 0 ||
            *EntrySize < std::uint64_t(L.SectionEntrySize))
            return false;
        Offset = *TableOffset;
        Stride = *EntrySize;
        SectionCount = *Count;
        NameTableIndex = *NameIndex;
        return ResolveExtendedNumbers();
    }

    std::uint64_t Count() const { return SectionCount; }
    std::uint64_t NameTable() const { return NameTableIndex; }

    std::optional<TSectionHeader> Section(std::uint64_t Index) const
    {
        if (Index >= SectionCount)
            return std::nullopt;
        return Entry(Index);
    }

private:
    // Leaves Index unchecked against SectionCount, because section 0 has to be read while that
    // count may still be 0. Other callers go through Section.
    std::optional<TSectionHeader> Entry(std::uint64_t Index) const
    {
        const TElfLayout& L = Elf.Shape();
        // This product cannot overflow: the stride comes from a 2-byte field and Index stays below
        // the limit of 1 << 20 sections. The sum with Offset can, as Offset may be any 64-bit
        // value, hence the test that follows.
        const std::uint64_t Distance = Index * Stride;
        if (Offset > std::numeric_limits<std::uint64_t>::max() - Distance)
            return std::nullopt;
        const std::optional<QByteArray> Raw = Elf.Bytes(Offset + Distance, std::uint64_t(L.SectionEntrySize));
        if (!Raw)
            return std::nullopt;
        const auto Name = Elf.Number(*Raw, 0, 4);
        const auto Type = Elf.Number(*Raw, L.TypeAt, 4);
        const auto DataOffset = Elf.Number(*Raw, L.OffsetAt, L.AddressSize);
        const auto Size = Elf.Number(*Raw, L.SizeAt, L.AddressSize);
        const auto Link = Elf.Number(*Raw, L.LinkAt, 4);
        if (!Name || !Type || !DataOffset || !Size || !Link)
            return std::nullopt;
        return TSectionHeader{std::uint32_t(*Name), std::uint32_t(*Type), *DataOffset, *Size, std::uint32_t(*Link)};
    }

    // A file with very many sections keeps their count in section 0's size
    // and the name table's index in section 0's link.
    bool ResolveExtendedNumbers()
    {
        if (SectionCount == 0 || NameTableIndex == ExtendedIndex) {
            const std::optional<TSectionHeader> First = Entry(0);
            if (!First)
                return false;
            // The two numbers are replaced independently, as a file may need just one of them
            // extended.
            if (SectionCount == 0)
                SectionCount = First->Size;
            if (NameTableIndex == ExtendedIndex)
                NameTableIndex = First->Link;
        }
        // Also refuses a count that is still 0 after the lookup, since no index is below it. From
        // here on the name table's index is a valid section number.
        return SectionCount <= MaxSectionCount && NameTableIndex < SectionCount;
    }

    const TElfFile& Elf;
    std::uint64_t Offset = 0;
    std::uint64_t Stride = 0;
    std::uint64_t SectionCount = 0;
    std::uint64_t NameTableIndex = 0;
};

std::optional<QByteArray> SectionData(const TElfFile& Elf, const TSectionHeader& Header)
{
    // Such a section occupies no bytes in the file, so its offset and size describe nothing that
    // could be read.
    if (Header.Type == SectionTypeNoBits)
        return std::nullopt;
    return Elf.Bytes(Header.Offset, Header.Size);
}

// Names lie in one block, each ended by a zero byte, and a header may point into the middle of a
// longer one: in ".rela.text", an offset 5 further on names ".text". The comparison thus runs from
// Offset to the next zero byte, and a name without that ending matches nothing.
bool NameMatches(const QByteArray& Names, std::uint32_t Offset, const QByteArray& Wanted)
{
    if (Offset >= std::uint64_t(Names.size()))
        return false;
    const qsizetype End = Names.indexOf('\0', Offset);
    return End >= 0 && Names.mid(Offset, End - Offset) == Wanted;
}

} // namespace

std::optional<QByteArray> ReadElfSection(const QString& FileName, const QByteArray& SectionName)
{
    // Only regular files: opening a pipe or a device could block or never end.
    if (!QFileInfo(FileName).isFile())
        return std::nullopt;
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        return std::nullopt;
    TElfFile Elf(File);
    TSectionTable Table(Elf);
    // The order matters: Table.Read takes its layout and byte order from what ReadIdentification
    // stored in Elf.
    if (!Elf.ReadIdentification() || !Table.Read())
        return std::nullopt;
    const std::optional<TSectionHeader> NameHeader = Table.Section(Table.NameTable());
    const std::optional<QByteArray> Names = NameHeader ? SectionData(Elf, *NameHeader) : std::nullopt;
    if (!Names)
        return std::nullopt;
    // Starts at 1 because section 0 is the reserved null entry.
    for (std::uint64_t Index = 1; Index < Table.Count(); ++Index) {
        const std::optional<TSectionHeader> Header = Table.Section(Index);
        // An unreadable header is passed over, but the first match decides: if its data cannot be
        // read, the result is nothing, even when a later section has the same name.
        if (Header && NameMatches(*Names, Header->NameOffset, SectionName))
            return SectionData(Elf, *Header);
    }
    return std::nullopt;
}
