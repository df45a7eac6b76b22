#include "mainwindow/RankFile.h"

#include <array>
#include <charconv>
#include <optional>

#include "mainwindow/CommaText.h"

namespace {

constexpr char EndOfFileMark = '\x1A';
constexpr int FieldsPerEntry = 3;

// The line without its carriage returns. Most lines end in the one CR of a
// CR LF pair and are read where they stand; Scratch holds any other.
QByteArrayView WithoutCarriageReturns(QByteArrayView Line, QByteArray& Scratch)
{
    const qsizetype First = Line.indexOf('\r');
    if (First < 0)
        return Line;
    if (First == Line.size() - 1)
        return Line.first(First);
    Scratch = Line.toByteArray();
    Scratch.removeIf([](char C) { return C == '\r'; });
    return Scratch;
}

int DigitValue(char C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    return -1;
}

// The value of a run of digits, or nothing when it is empty or holds another
// character. Values above 2^31 are all out of range, so reading stops there.
std::optional<std::uint64_t> ReadMagnitude(QByteArrayView Digits, int Base)
{
    constexpr std::uint64_t BeyondRange = (std::uint64_t{1} << 31) + 1;
    if (Digits.empty())
        return std::nullopt;
    std::uint64_t Value = 0;
    for (const char C : Digits) {
        const int Digit = DigitValue(C);
        if (Digit < 0 || Digit >= Base)
            return std::nullopt;
        Value = Value * static_cast<std::uint64_t>(Base) + static_cast<std::uint64_t>(Digit);
        if (Value >= BeyondRange)
            return BeyondRange;
    }
    return Value;
}

std::int32_t ReadNumber(QByteArrayView Field)
{
    const bool Negative = Field.startsWith('-');
    if (Negative || Field.startsWith('+'))
        Field = Field.sliced(1);
    int Base = 10;
    if (Field.startsWith('$')) {
        Base = 16;
        Field = Field.sliced(1);
    } else if (Field.startsWith("0x") || Field.startsWith("0X")) {
        Base = 16;
        Field = Field.sliced(2);
    }
    const std::optional<std::uint64_t> Magnitude = ReadMagnitude(Field, Base);
    const std::uint64_t Limit = Negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if (!Magnitude || *Magnitude > Limit)
        return 0;
    return static_cast<std::int32_t>(Negative ? -static_cast<std::int64_t>(*Magnitude)
                                              : static_cast<std::int64_t>(*Magnitude));
}

std::optional<TRankRecord> ReadEntry(QByteArrayView Line)
{
    // Read field by field where the line stands: a full ranking has tens of
    // thousands of entries to read at start.
    TRankRecord Record;
    int Fields = 0;
    ForEachCommaField(Line, [&](QByteArrayView Field) {
        switch (Fields++) {
        case 0: Record.Score = ReadNumber(Field); break;
        case 1: Record.Level = ReadNumber(Field); break;
        default: Record.Date = CutDateText(Field.toByteArray());
        }
        return Fields < FieldsPerEntry;
    });
    if (Fields < FieldsPerEntry)
        return std::nullopt;
    return Record;
}

// Appends a number in signed decimal without a copy of its text.
void AppendNumber(QByteArray& Text, std::int32_t Number)
{
    std::array<char, 12> Digits{};
    const auto End = std::to_chars(Digits.data(), Digits.data() + Digits.size(), Number).ptr;
    Text.append(Digits.data(), End - Digits.data());
}

} // namespace

std::vector<TRankRecord> ReadRankText(QByteArrayView Content)
{
    std::vector<TRankRecord> Records;
    Records.reserve(static_cast<std::size_t>(Content.count('\n')) + 1);
    QByteArray Scratch;
    qsizetype Start = 0;
    while (Start < Content.size() && Content[Start] != EndOfFileMark) {
        qsizetype End = Content.indexOf('\n', Start);
        if (End < 0)
            End = Content.size();
        if (std::optional<TRankRecord> Record =
                ReadEntry(WithoutCarriageReturns(Content.sliced(Start, End - Start), Scratch)))
            Records.push_back(std::move(*Record));
        Start = End + 1;
    }
    return Records;
}

QByteArray WriteRankText(const std::vector<TRankRecord>& Records)
{
    // A full ranking has tens of thousands of lines to write at a save.
    constexpr qsizetype NumbersAndSeparators = 16;
    qsizetype Size = 0;
    for (const TRankRecord& Record : Records)
        Size += NumbersAndSeparators + Record.Date.size();
    QByteArray Text;
    Text.reserve(Size);
    for (const TRankRecord& Record : Records) {
        AppendNumber(Text, Record.Score);
        Text += ',';
        AppendNumber(Text, Record.Level);
        Text += ',';
        Text += QuoteCommaField(Record.Date);
        Text += "\r\n";
    }
    return Text;
}
