#include "RankFile.h"

#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "CommaText.h"

namespace {

constexpr char EndOfFileMark = '\x1A';
constexpr int FieldsPerEntry = 3;

QList<QByteArray> SplitLines(QByteArrayView Content)
{
    QList<QByteArray> Lines;
    qsizetype Start = 0;
    while (Start < Content.size() && Content[Start] != EndOfFileMark) {
        qsizetype End = Content.indexOf('\n', Start);
        if (End < 0)
            End = Content.size();
        QByteArray Line = Content.sliced(Start, End - Start).toByteArray();
        Line.removeIf([](char C) { return C == '\r'; });
        Lines.append(Line);
        Start = End + 1;
    }
    return Lines;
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
    return static_cast<std::int32_t>(Negative ? -static_cast<std::int64_t>(*Magnitude) : static_cast<std::int64_t>(*Magnitude));
}

std::optional<TRankRecord> ReadEntry(QByteArrayView Line)
{
    const QList<QByteArray> Fields = SplitCommaText(Line);
    if (Fields.size() < FieldsPerEntry)
        return std::nullopt;
    TRankRecord Record;
    Record.Score = ReadNumber(Fields[0]);
    Record.Level = ReadNumber(Fields[1]);
    Record.Date = CutDateText(Fields[2]);
    return Record;
}

QString ShownPath(const QString& FileName) { return QDir::toNativeSeparators(FileName); }

// A write that the disk takes only in part reports the part without an
// error, and the save file would then be committed short. Writing on until
// all is taken makes the next attempt fail with the reason (a full disk).
bool WriteWhole(QIODevice& Device, QByteArrayView Text)
{
    while (!Text.empty()) {
        const qint64 Written = Device.write(Text.data(), Text.size());
        if (Written <= 0)
            return false;
        Text = Text.sliced(Written);
    }
    return true;
}

} // namespace

QString RankFileNameFor(const QString& ExecutablePath)
{
    const qsizetype NameStart = ExecutablePath.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype Dot = ExecutablePath.lastIndexOf(QLatin1Char('.'));
    const QString Stem = Dot > NameStart ? ExecutablePath.left(Dot) : ExecutablePath;
    return Stem + QStringLiteral(".dat");
}

QString ChooseRankFileName(const QString& ExecutablePath, const QString& DataFolder)
{
    const QString BesideExecutable = RankFileNameFor(ExecutablePath);
    if (DataFolder.isEmpty() || QFileInfo(QFileInfo(ExecutablePath).absolutePath()).isWritable())
        return BesideExecutable;
    // Should the folder not come into being, the save at exit says so.
    QDir().mkpath(DataFolder);
    return QDir(DataFolder).filePath(QFileInfo(BesideExecutable).fileName());
}

QString ChooseRankFileName(const QString& ExecutablePath)
{
    return ChooseRankFileName(ExecutablePath, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

std::vector<TRankRecord> ReadRankText(QByteArrayView Content)
{
    std::vector<TRankRecord> Records;
    for (const QByteArray& Line : SplitLines(Content))
        if (std::optional<TRankRecord> Record = ReadEntry(Line))
            Records.push_back(std::move(*Record));
    return Records;
}

QByteArray WriteRankText(const std::vector<TRankRecord>& Records)
{
    QByteArray Text;
    for (const TRankRecord& Record : Records)
        Text += QByteArray::number(Record.Score) + ',' + QByteArray::number(Record.Level) + ',' +
                QuoteCommaField(Record.Date) + "\r\n";
    return Text;
}

QString ReadRankFile(const QString& FileName, std::vector<TRankRecord>& Records)
{
    Records.clear();
    if (!QFileInfo::exists(FileName))
        return {};
    QFile File(FileName);
    if (File.open(QIODevice::ReadOnly)) {
        const QByteArray Content = File.readAll();
        if (File.error() == QFileDevice::NoError) {
            Records = ReadRankText(Content);
            return {};
        }
    }
    return QStringLiteral("Cannot read the ranking file \"%1\": %2.").arg(ShownPath(FileName), File.errorString());
}

QString WriteRankFile(const QString& FileName, const std::vector<TRankRecord>& Records)
{
    QSaveFile File(FileName);
    if (File.open(QIODevice::WriteOnly) && WriteWhole(File, WriteRankText(Records)) && File.commit())
        return {};
    return QStringLiteral("Cannot save the ranking file \"%1\": %2. An earlier ranking file is left as it was.")
        .arg(ShownPath(FileName), File.errorString());
}
