// Reading version strings back from files: from a program that links them,
// from programs and files that do not carry them, and from ELF files made up
// here in every class and byte order, whole and damaged.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include <string>
#include <string_view>

#include "infowindow/ElfReader.h"
#include "infowindow/VersionInfo.h"

namespace {

using namespace std::string_view_literals;

// Takes the length from the view, so zero bytes inside the text are kept. Building the array from
// a plain pointer would stop at the first zero and lose the later entries.
QByteArray Bytes(std::string_view Text) { return QByteArray(Text.data(), qsizetype(Text.size())); }

const QString Probe = QStringLiteral(VERSION_PROBE);
// VERSION_PROBE has to be a string literal, since the suffix is joined to it by literal
// concatenation.
const QString StrippedProbe = QStringLiteral(VERSION_PROBE ".stripped");

// Hands the lookup a value that is already filled and returns what is left in it. "untouched"
// coming back therefore means that nothing was written, which a cleared value would not show.
QString Read(const QString& Key, const QString& File, const QString& Before = QStringLiteral("untouched"))
{
    QString Value = Before;
    GetVersionInfoValue(Key, File, Value);
    return Value;
}

TEST(GetVersionInfoValue, ReadsTheStringsAProgramLinks)
{
    // The same strings must be found in both copies of the probe, so the lookup may not depend on
    // anything that stripping removes.
    for (const QString& File : {Probe, StrippedProbe}) {
        SCOPED_TRACE(File.toStdString());
        EXPECT_EQ(Read("FileVersion", File).toStdString(), "0.7.6.23");
        EXPECT_EQ(Read("InternalName", File).toStdString(), "Brambooly");
        EXPECT_EQ(Read("OriginalFilename", File).toStdString(), "Brambooly");
        EXPECT_EQ(Read("ProductVersion", File).toStdString(), "0.0.0.0");
        EXPECT_TRUE(Read("LegalCopyright", File).contains(QStringLiteral("bramble")));
        const QString Description = Read("FileDescription", File);
        EXPECT_TRUE(Description.contains(QStringLiteral("パズルゲーム"))) << Description.toStdString();
        const QStringList Comment = Read("Comment", File).split(u'\n');
        // A heading, then four pages of a title and an address each.
        ASSERT_EQ(Comment.size(), 9);
        // The addresses sit at indices 2, 4, 6 and 8. The size check above has to be a fatal one,
        // because with fewer lines this indexing would run past the end of the list.
        for (int Page = 0; Page < 4; ++Page)
            EXPECT_TRUE(Comment[2 + 2 * Page].startsWith(QStringLiteral("https://")))
                << Comment[2 + 2 * Page].toStdString();
        // Empty strings and absent keys leave the value as it was.
        EXPECT_EQ(Read("CompanyName", File).toStdString(), "untouched");
        EXPECT_EQ(Read("Comments", File).toStdString(), "untouched");
        EXPECT_EQ(Read("Version", File).toStdString(), "untouched");
    }
}

TEST(GetVersionInfoValue, FilesWithoutVersionStringsLeaveTheValue)
{
    QTemporaryDir Folder;
    const QString Text = Folder.filePath("notes.txt");
    QFile Notes(Text);
    ASSERT_TRUE(Notes.open(QIODevice::WriteOnly));
    // The text has the form of a valid entry, closing zero included, so it is the missing ELF
    // structure that must keep it from being read.
    Notes.write(Bytes("FileVersion=9.9.9.9\0"sv));
    // Closing flushes the buffered text to disk before the lookup opens the file by name.
    Notes.close();
    // Besides programs without the strings, the list holds a folder, a path that does not exist,
    // an empty name and a device that reads as empty. None of them may change the value.
    for (const QString& File : {QStringLiteral("/bin/sh"), QStringLiteral(OTHER_PROGRAM), Text, Folder.path(),
                                Folder.filePath("missing"), QString(), QStringLiteral("/dev/null")}) {
        EXPECT_EQ(Read("FileVersion", File).toStdString(), "untouched") << File.toStdString();
    }
}

TEST(FindVersionValue, EntriesAreKeyEqualsValueEndedByZero)
{
    // The sv suffix keeps the zeros between the entries. The key ends at the first equals sign, so
    // "B=x=y" gives "x=y", and a line break is an ordinary part of a value.
    const QByteArray Section = Bytes("A=1\0B=x=y\0=orphan\0NoEquals\0Multi=line one\nline two\0C="sv);
    EXPECT_EQ(FindVersionValue(Section, "A").value_or("<none>").toStdString(), "1");
    EXPECT_EQ(FindVersionValue(Section, "B").value_or("<none>").toStdString(), "x=y");
    EXPECT_EQ(FindVersionValue(Section, "Multi").value_or("<none>").toStdString(), "line one\nline two");
    EXPECT_FALSE(FindVersionValue(Section, "NoEquals"));
    // An empty key finds nothing, although the entry "=orphan" has nothing before its equals sign.
    EXPECT_FALSE(FindVersionValue(Section, ""));
    // The last entry has no closing zero: it is not taken.
    EXPECT_FALSE(FindVersionValue(Section, "C"));
    // Keys are compared with case, so "a" does not find "A=1".
    EXPECT_FALSE(FindVersionValue(Section, "a"));
}

// A minimal ELF file: the header, the sections' contents, the section name
// table and the section header table, in that order.
struct TElfSection {
    QByteArray Name;
    QByteArray Data;
    std::uint32_t Type = 1; // program data
};

// The two choices that change an ELF file's layout: the class sets field widths and offsets, the
// byte order sets how each number is stored.
struct TElfShape {
    bool Is64 = true;
    bool BigEndian = false;
};

// The result also serves as the suffix of the parameterized test names, so it must stay free of
// blanks and punctuation and differ for each shape.
std::string ShapeName(const TElfShape& Shape)
{
    return std::string(Shape.Is64 ? "Elf64" : "Elf32") + (Shape.BigEndian ? "BigEndian" : "LittleEndian");
}

// Test names and failure messages show the shape by name, not its bytes.
void PrintTo(const TElfShape& Shape, std::ostream* Out) { *Out << ShapeName(Shape); }

// Builds ELF images in memory for one shape. The tests use the same offsets and Put to damage a
// finished image, so a change lands in the right field with the right width and byte order.
class TElfWriter {
public:
    explicit TElfWriter(TElfShape Shape) : Shape(Shape) {}

    // Writes the low Width bytes of Value at offset At, growing the array with zeros if it is too
    // short. Higher bytes are dropped, so ~0ull written with width 4 becomes 0xFFFFFFFF.
    void Put(QByteArray& To, qint64 At, std::uint64_t Value, int Width) const
    {
        if (To.size() < At + Width)
            To.resize(At + Width, '\0');
        for (int I = 0; I < Width; ++I) {
            // For Value 0x1234 and Width 2, big-endian shifts by 8 and then 0, storing 12 34;
            // little-endian shifts by 0 and then 8, storing 34 12.
            const int Shift = 8 * (Shape.BigEndian ? Width - 1 - I : I);
            To[At + I] = char((Value >> Shift) & 0xFF);
        }
    }
    int Address() const { return Shape.Is64 ? 8 : 4; }
    int HeaderSize() const { return Shape.Is64 ? 64 : 52; }
    int EntrySize() const { return Shape.Is64 ? 64 : 40; }

    // Offsets of the header fields, for tests that damage them.
    qint64 SectionTableOffsetAt() const { return Shape.Is64 ? 0x28 : 0x20; }
    qint64 SectionCountAt() const { return Shape.Is64 ? 0x3C : 0x30; }
    qint64 NameIndexAt() const { return Shape.Is64 ? 0x3E : 0x32; }
    qint64 EntrySizeAt() const { return Shape.Is64 ? 0x3A : 0x2E; }

    // Takes the sections by value because it appends the name table to them; the caller's list
    // stays as it was and can be built again.
    QByteArray Build(std::vector<TElfSection> Sections) const
    {
        // Offset 0 must hold an empty name, since the zeroed null section points there. The first
        // real name therefore starts at 1.
        QByteArray Names("\0", 1);
        // The name table is a section too (type 3, a string table) and its own name belongs in it.
        // It is added empty so that the loop below collects that name, and it gets its contents
        // afterwards.
        Sections.push_back({".shstrtab", {}, 3});
        std::vector<std::uint32_t> NameOffsets;
        for (const TElfSection& Section : Sections) {
            // The offset is taken before the name is appended. For .text, .brambooly.version,
            // .data and .shstrtab this gives 1, 7, 26 and 32, closing zeros counted.
            NameOffsets.push_back(std::uint32_t(Names.size()));
            Names += Section.Name + '\0';
        }
        Sections.back().Data = Names;

        QByteArray File(HeaderSize(), '\0');
        File[0] = 0x7F, File[1] = 'E', File[2] = 'L', File[3] = 'F';
        File[4] = Shape.Is64 ? 2 : 1;
        File[5] = Shape.BigEndian ? 2 : 1;
        File[6] = 1;
        std::vector<std::uint64_t> Offsets;
        for (const TElfSection& Section : Sections) {
            // As above, the size before appending is where this section's contents begin; the
            // first one starts right after the header.
            Offsets.push_back(std::uint64_t(File.size()));
            File += Section.Data;
        }
        const qint64 Table = File.size();
        const std::size_t Count = Sections.size() + 1; // with the null section first
        // The new bytes are zero, which makes entry 0 a valid null section and leaves the fields
        // not set below at zero.
        File.resize(Table + qint64(Count) * EntrySize(), '\0');
        for (std::size_t I = 0; I < Sections.size(); ++I) {
            // I + 1 steps over the null section, so Sections[1] is described by entry 2.
            const qint64 Entry = Table + qint64(I + 1) * EntrySize();
            Put(File, Entry, NameOffsets[I], 4);
            Put(File, Entry + 4, Sections[I].Type, 4);
            // The contents' offset and size lie further on in the 64-bit entry because the flags
            // and address before them take eight bytes instead of four.
            Put(File, Entry + (Shape.Is64 ? 24 : 16), Offsets[I], Address());
            Put(File, Entry + (Shape.Is64 ? 32 : 20), std::uint64_t(Sections[I].Data.size()), Address());
        }
        Put(File, SectionTableOffsetAt(), std::uint64_t(Table), Address());
        Put(File, EntrySizeAt(), std::uint64_t(EntrySize()), 2);
        Put(File, SectionCountAt(), Count, 2);
        // The name table was appended last, so it has the highest index: three sections given make
        // a Count of 5 and index 4.
        Put(File, NameIndexAt(), Count - 1, 2);
        return File;
    }

private:
    TElfShape Shape;
};

const QByteArray VersionStrings = Bytes("FileVersion=1.2.3.4\0FileDescription= \t padded \r\n\0"sv);

class ElfFiles : public testing::TestWithParam<TElfShape> {
protected:
    // Every call writes a new file, so one test can save many variants without overwriting. The
    // QFile closes when the function returns, before the caller can read the file by name.
    QString Save(const QByteArray& Contents)
    {
        const QString Name = Folder.filePath(QStringLiteral("file%1").arg(++Saved));
        QFile File(Name);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Contents);
        return Name;
    }

    // GetParam() already works in a member initializer, because the parameter is set before the
    // fixture is constructed.
    TElfWriter Writer{GetParam()};
    // The version section stands between two others, so finding it takes a real search by name.
    // Tests may change this list before building.
    std::vector<TElfSection> Sections{{".text", "code"}, {".brambooly.version", VersionStrings}, {".data", "data"}};
    QTemporaryDir Folder;
    int Saved = 0;
};

TEST_P(ElfFiles, FindsTheVersionSection)
{
    const QString File = Save(Writer.Build(Sections));
    EXPECT_EQ(Read("FileVersion", File).toStdString(), "1.2.3.4");
    // Blanks and control characters at both ends are removed.
    EXPECT_EQ(Read("FileDescription", File).toStdString(), "padded");
    EXPECT_EQ(ReadElfSection(File, ".data").value_or("<none>").toStdString(), "data");
    // The whole name has to match; the beginning of ".brambooly.version" is not enough.
    EXPECT_FALSE(ReadElfSection(File, ".brambooly"));
}

TEST_P(ElfFiles, SectionWithoutContentsInTheFile)
{
    // The strings are still written to the file, so the section type is the sole reason not to
    // read them.
    Sections[1].Type = 8; // occupies memory only
    EXPECT_EQ(Read("FileVersion", Save(Writer.Build(Sections))).toStdString(), "untouched");
}

TEST_P(ElfFiles, ManySectionsCountedInSectionZero)
{
    QByteArray File = Writer.Build(Sections);
    // The table ends the file and has five entries: the null section, the three from Sections and
    // the name table.
    const qint64 Table = qint64(File.size()) - 5 * Writer.EntrySize();
    // Count and name-table index move into section 0, as very large files keep them.
    Writer.Put(File, Table + (GetParam().Is64 ? 32 : 20), 5, Writer.Address());
    // Entry 0's size field was given the count 5; this is its link field, which takes the name
    // table's index 4.
    Writer.Put(File, Table + (GetParam().Is64 ? 40 : 24), 4, 4);
    Writer.Put(File, Writer.SectionCountAt(), 0, 2);
    // A count of 0 in the header sends the reader to section 0's size, and the index 0xFFFF sends
    // it to section 0's link.
    Writer.Put(File, Writer.NameIndexAt(), 0xFFFF, 2);
    EXPECT_EQ(Read("FileVersion", Save(File)).toStdString(), "1.2.3.4");
}

TEST_P(ElfFiles, DamagedFilesYieldNothing)
{
    const QByteArray Good = Writer.Build(Sections);
    const qint64 Table = qint64(Good.size()) - 5 * Writer.EntrySize();
    // Entry 2 is the version section, after the null section and .text.
    const qint64 VersionEntry = Table + 2 * Writer.EntrySize();
    // Works on a copy of the good file, so every case has exactly one fault and the cases do not
    // affect one another.
    const auto Damaged = [&](auto Change) {
        QByteArray File = Good;
        Change(File);
        return File;
    };
    // Each fault stops a different step. The name table index 9 lies past the five entries, and a
    // table offset of all ones would wrap round if the table's size were simply added to it.
    const std::pair<const char*, QByteArray> Cases[] = {
        {"cut inside the section table", Good.left(Good.size() - 10)},
        {"cut inside the header", Good.left(20)},
        {"no section table",
         Damaged([&](QByteArray& F) { Writer.Put(F, Writer.SectionTableOffsetAt(), 0, Writer.Address()); })},
        {"section table beyond the end",
         Damaged([&](QByteArray& F) { Writer.Put(F, Writer.SectionTableOffsetAt(), ~0ull, Writer.Address()); })},
        {"name table index out of range", Damaged([&](QByteArray& F) { Writer.Put(F, Writer.NameIndexAt(), 9, 2); })},
        {"entries too small", Damaged([&](QByteArray& F) { Writer.Put(F, Writer.EntrySizeAt(), 8, 2); })},
        {"contents beyond the end", Damaged([&](QByteArray& F) {
             Writer.Put(F, VersionEntry + (GetParam().Is64 ? 24 : 16), 1u << 30, Writer.Address());
         })},
        {"size beyond the end", Damaged([&](QByteArray& F) {
             // In a 32-bit file the strings start at 56, after the 52-byte header and "code".
             // Adding 0xFFFFFFFF in 32 bits wraps to 55, which would look like an end inside the
             // file.
             Writer.Put(F, VersionEntry + (GetParam().Is64 ? 32 : 20), ~0u, Writer.Address());
         })},
        {"name outside the name table", Damaged([&](QByteArray& F) { Writer.Put(F, VersionEntry, 100000, 4); })},
        {"unknown class", Damaged([](QByteArray& F) { F[4] = 3; })},
        {"unknown byte order", Damaged([](QByteArray& F) { F[5] = 0; })},
        {"not ELF", Damaged([](QByteArray& F) { F[1] = 'X'; })},
    };
    for (const auto& [What, File] : Cases)
        EXPECT_EQ(Read("FileVersion", Save(File)).toStdString(), "untouched") << What;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ElfFiles,
                         testing::Values(TElfShape{true, false}, TElfShape{false, false}, TElfShape{true, true},
                                         TElfShape{false, true}),
                         [](const testing::TestParamInfo<TElfShape>& Info) { return ShapeName(Info.param); });

} // namespace
