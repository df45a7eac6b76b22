#include "mainwindow/RankFile.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "mainwindow/CommaText.h"
#include "platform/widgets/ProgramPath.h"

#include <sys/stat.h>
#include <unistd.h>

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

// A program in a system folder is installed even for root, who could write
// there: scores never go into /usr or /opt.
bool IsInstalled(const QString& ProgramFolder)
{
    const QString Folder = ProgramFolder + QLatin1Char('/');
    if (Folder.startsWith(QLatin1String("/usr/")) || Folder.startsWith(QLatin1String("/opt/")))
        return true;
    return access(QFile::encodeName(ProgramFolder).constData(), W_OK) != 0;
}

// Makes Folder and every missing folder above it, for the player alone as
// the base-directory rules ask; the text for the player when one cannot be
// made, naming the real cause.
QString MakeFolders(const QString& Folder)
{
    const QByteArray Path = QFile::encodeName(Folder);
    qsizetype Slash = 0;
    do {
        Slash = Path.indexOf('/', Slash + 1);
        const QByteArray Part = Slash < 0 ? Path : Path.left(Slash);
        if (mkdir(Part.constData(), 0700) != 0 && errno != EEXIST) {
            const QString Reason = QString::fromLocal8Bit(std::strerror(errno));
            return QStringLiteral("The folder \"%1\" for the ranking file cannot be made: %2.")
                .arg(QDir::toNativeSeparators(QFile::decodeName(Part)), Reason);
        }
    } while (Slash >= 0);
    return {};
}

// A dangling link exists too: it is not ours to replace.
bool PathExists(const QString& Path)
{
    struct stat Status;
    return lstat(QFile::encodeName(Path).constData(), &Status) == 0;
}

} // namespace

QString RankFileNameFor(const QString& ExecutablePath)
{
    const qsizetype NameStart = ExecutablePath.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype Dot = ExecutablePath.lastIndexOf(QLatin1Char('.'));
    const QString Stem = Dot > NameStart ? ExecutablePath.left(Dot) : ExecutablePath;
    return Stem + QStringLiteral(".dat");
}

TRankPlace ChooseRankPlace(const QString& ExecutablePath, const QString& DataFolder)
{
    // A program whose path is not text (a folder named in another encoding)
    // cannot name a file beside it as text: its scores go to the data folder
    // under the program's own name, not to a hidden ".dat" in the current folder.
    const QString BesideExecutable = ExecutablePath.isEmpty() ? QString() : RankFileNameFor(ExecutablePath);
    if (!BesideExecutable.isEmpty() && !IsInstalled(QFileInfo(ExecutablePath).absolutePath()))
        return {BesideExecutable, {}};
    if (DataFolder.isEmpty())
        return {{},
                QStringLiteral("There is no folder to keep the ranking file in: neither XDG_DATA_HOME nor HOME "
                               "is set to an absolute path.")};
    const QString FileName = BesideExecutable.isEmpty() ? QString::fromLatin1(ProgramName) + QStringLiteral(".dat")
                                                        : QFileInfo(BesideExecutable).fileName();
    return {QDir(DataFolder).filePath(FileName), MakeFolders(DataFolder)};
}

QString RankFileToRead(const QString& ExecutablePath, const QString& SaveTo)
{
    if (ExecutablePath.isEmpty() || PathExists(SaveTo))
        return SaveTo;
    const QString BesideExecutable = RankFileNameFor(ExecutablePath);
    return PathExists(BesideExecutable) ? BesideExecutable : SaveTo;
}

QString UserDataHome()
{
    QString Configured = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
    if (QDir::isAbsolutePath(Configured))
        return Configured;
    const QString Home = QFile::decodeName(qgetenv("HOME"));
    return QDir::isAbsolutePath(Home) ? Home + QStringLiteral("/.local/share") : QString();
}

TRankPlace ChooseRankPlace(const QString& ExecutablePath)
{
    const QString DataHome = UserDataHome();
    QString Application = QCoreApplication::applicationName();
    if (Application.isEmpty())
        Application = QString::fromLatin1(ProgramName);
    return ChooseRankPlace(ExecutablePath, DataHome.isEmpty() ? QString() : DataHome + QLatin1Char('/') + Application);
}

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
    QByteArray Text;
    for (const TRankRecord& Record : Records)
        Text += QByteArray::number(Record.Score) + ',' + QByteArray::number(Record.Level) + ',' +
                QuoteCommaField(Record.Date) + "\r\n";
    return Text;
}
