/*
 * Checks the ranking file at each level, from the text of one line up to a ranking that is loaded,
 * changed and saved. Text cases run in memory through ReadRankText and WriteRankText and are
 * compared as tuples made by Entries. Disk cases share the fixture RankFileOnDisk, which gives
 * every test a temporary folder of its own, and RankingFile puts TRanking on top of it. Tests that
 * change environment variables, permissions or the file size limit change them for the whole
 * process or folder, so they save the old state and put it back themselves.
 */
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "mainwindow/RankFile.h"
#include "mainwindow/RankPlace.h"
#include "mainwindow/Ranking.h"
#include "tests/support/FileBytes.h"

namespace {

// Score, level and date: what a line of the file gives.
using TEntry = std::tuple<std::int32_t, std::int32_t, std::string>;

// Tuples in a vector bring their own comparison and gtest printing, so one EXPECT_EQ checks the
// number of entries, their order and the three fields. The date is copied by length and stays raw
// bytes.
std::vector<TEntry> Entries(const std::vector<TRankRecord>& Records)
{
    std::vector<TEntry> Result;
    for (const TRankRecord& Record : Records)
        Result.emplace_back(Record.Score, Record.Level, Record.Date.toStdString());
    return Result;
}

// Content is a QByteArray rather than a C string so that a case can give a length and hold a NUL
// byte in the middle.
struct TReadCase {
    const char* Name;
    QByteArray Content;
    std::vector<TEntry> Expected;
};

// gtest finds this overload by argument lookup. Without it a failing case would be printed as the
// raw bytes of the struct.
void PrintTo(const TReadCase& Case, std::ostream* Out) { *Out << Case.Name; }

class RankFileRead : public testing::TestWithParam<TReadCase> {};

// The parser reports no errors: a bad line shows only as a missing entry and a bad number only as
// 0, so the entries are all there is to compare.
TEST_P(RankFileRead, GivesTheEntries) { EXPECT_EQ(Entries(ReadRankText(GetParam().Content)), GetParam().Expected); }

// A line with fewer than three fields gives no entry, while a number that cannot be read gives 0
// and keeps its entry. The sign counts before the range check: -$80000000 is the smallest 32-bit
// value, but $80000000 alone is one past the largest and gives 0. That smallest value is written
// -2147483647 - 1 because 2147483648 does not fit an int. Literals are split after \x1A because a
// hex escape takes in every hex digit that follows, so "\x1A2" would be a single escape.
const TReadCase ReadCases[] = {
    {"OurOwnLine", "12345,3,2024/01/05/09:03:07\r\n", {{12345, 3, "2024/01/05/09:03:07"}}},
    {"LeadingZeros", "00100,2,x", {{100, 2, "x"}}},
    {"TwoFieldsAreSkipped", "100,2\r\n7,1,d", {{7, 1, "d"}}},
    {"EmptyLinesAreSkipped", "\r\n\r\n7,1,d\r\n\r\n", {{7, 1, "d"}}},
    {"EmptyFile", "", {}},
    {"BlankEndsTheDate", "100,2,a b,c", {{100, 2, "a"}}},
    {"FieldsAfterTheThirdAreIgnored", "5,1,d,e,f", {{5, 1, "d"}}},
    {"CommaLastGivesEmptyDate", "5,1,", {{5, 1, ""}}},
    {"BlanksAroundFields", " 5 ,\t1 , d ", {{5, 1, "d"}}},
    {"QuotedDate", "5,1,\"a, \"\"b\"\"\"", {{5, 1, "a, \"b\""}}},
    {"UnclosedQuoteRunsToLineEnd", "5,1,\"a b\r\n6,1,c", {{5, 1, "a b"}, {6, 1, "c"}}},
    {"LfAloneEndsALine", "1,1,a\n2,2,b", {{1, 1, "a"}, {2, 2, "b"}}},
    {"CrAloneIsDropped", "1,1,a\rb\r\n", {{1, 1, "ab"}}},
    {"CrInsideANumber", "1\r2,3,d", {{12, 3, "d"}}},
    {"CtrlZAtLineStartEndsTheFile",
     "1,1,a\r\n\x1A"
     "2,2,b\r\n",
     {{1, 1, "a"}}},
    {"CtrlZAloneIsAnEmptyFile", "\x1A", {}},
    {"CtrlZInsideALineSeparates",
     "1,1,a\x1A"
     "b",
     {{1, 1, "a"}}},
    {"NulEndsItsLineOnly", QByteArray("1,1,ab\0cd\r\n2,2,e", 17), {{1, 1, "ab"}, {2, 2, "e"}}},
    {"NulBeforeTheDate", QByteArray("1,1\0,x\r\n", 8), {}},
    {"DollarHex", "$1F,$ff,d", {{31, 255, "d"}}},
    {"ZeroXHex", "0x10,0XaB,d", {{16, 171, "d"}}},
    {"SignedHex", "-$10,+0x10,d", {{-16, 16, "d"}}},
    {"Signs", "+7,-3,d", {{7, -3, "d"}}},
    {"Limits", "2147483647,-2147483648,d", {{2147483647, -2147483647 - 1, "d"}}},
    {"HexLimits", "$7FFFFFFF,-$80000000,d", {{2147483647, -2147483647 - 1, "d"}}},
    {"JustBeyondLimits", "2147483648,-2147483649,d", {{0, 0, "d"}}},
    {"HexBeyondLimits", "$80000000,0x100000000,d", {{0, 0, "d"}}},
    {"HugeNumber", "99999999999999999999999,-99999999999999999999999,d", {{0, 0, "d"}}},
    {"NotNumbers", "12a,1e3,d", {{0, 0, "d"}}},
    {"SignOrPrefixWithoutDigits", "-,$,d\r\n0x,+,e", {{0, 0, "d"}, {0, 0, "e"}}},
    {"BadHexDigits", "$G,0x1G,d", {{0, 0, "d"}}},
    {"TwoSigns", "+-5,--5,d", {{0, 0, "d"}}},
    {"QuotedNumberWithBlank", "\" 5\",\"6\",d", {{0, 6, "d"}}},
    {"DateBytesAbove127", "1,1,\xC3\xA9t\xC3\xA9", {{1, 1, "\xC3\xA9t\xC3\xA9"}}},
    {"FileOrderIsKept", "1,1,a\r\n3,1,b\r\n2,1,c\r\n", {{1, 1, "a"}, {3, 1, "b"}, {2, 1, "c"}}},
};

// The case name becomes part of the test's name, as in
// Lines/RankFileRead.GivesTheEntries/OurOwnLine, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, RankFileRead, testing::ValuesIn(ReadCases),
                         [](const testing::TestParamInfo<TReadCase>& Info) { return std::string(Info.param.Name); });

// This plain TEST can share its suite name with the parameterised tests because those are
// registered under the prefix "Lines/".
TEST(RankFileRead, LongDateIsCutTo255Bytes)
{
    const QByteArray Long(300, 'x');
    const std::vector<TRankRecord> Records = ReadRankText("1,1," + Long);
    // ASSERT rather than EXPECT, since the next line would index an empty vector if the line had
    // been dropped.
    ASSERT_EQ(Records.size(), 1u);
    EXPECT_EQ(Records[0].Date, Long.left(255));
}

// A cut that would fall inside a UTF-8 character moves back to its start,
// so a file written back never holds half a character.
TEST(CutDateText, NeverSplitsACharacter)
{
    // One byte short of the limit of 255, so a character appended to it starts on the last byte
    // that may be kept.
    const QByteArray Ascii(254, 'x');
    // The arithmetic decides each result. 253 + 2 bytes end exactly at 255 and stay whole, while
    // 252 + 4 make 256, so all four bytes go and 252 remain. Bytes of 0x80 are continuation bytes
    // with no character start among them to move back to, so there the cut stays at 255.
    const struct {
        const char* What;
        QByteArray Text;
        QByteArray Kept;
    } Cases[] = {
        {"short text", "2024/01/05/09:03:07", "2024/01/05/09:03:07"},
        {"ASCII at the limit", QByteArray(255, 'x'), QByteArray(255, 'x')},
        {"ASCII beyond it", QByteArray(300, 'x'), QByteArray(255, 'x')},
        {"two-byte character across the limit", Ascii + "\xC3\xA9" + "tail", Ascii},
        {"two-byte character ending at the limit", Ascii.left(253) + "\xC3\xA9" + "tail", Ascii.left(253) + "\xC3\xA9"},
        {"three-byte character across the limit", Ascii.left(253) + "\xE2\x82\xAC" + "tail", Ascii.left(253)},
        {"four-byte character across the limit", Ascii.left(252) + "\xF0\x9F\xA6\x81" + "tail", Ascii.left(252)},
        {"bytes that are not UTF-8", QByteArray(300, '\x80'), QByteArray(255, '\x80')},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(CutDateText(Case.Text), Case.Kept) << Case.What;
    // The reader must cut by the same rule: 254 + 2 bytes come back as 254, not as 255 with half a
    // character at the end.
    const std::vector<TRankRecord> Records = ReadRankText("1,1," + Ascii + "\xC3\xA9");
    ASSERT_EQ(Records.size(), 1u);
    EXPECT_EQ(Records[0].Date, Ascii);
}

// Sets the members by name, so the tests do not depend on the order in which TRankRecord declares
// them.
TRankRecord Entry(std::int32_t Score, std::int32_t Level, const QByteArray& Date)
{
    TRankRecord Record;
    Record.Score = Score;
    Record.Level = Level;
    Record.Date = Date;
    return Record;
}

TEST(RankFileWrite, OneLinePerEntryWithCrLf)
{
    // An empty date still leaves its comma at the end of the line. The reader needs it: "5,1," is
    // an entry with an empty date, whereas two fields without a second comma are skipped.
    EXPECT_EQ(WriteRankText({Entry(12345, 3, "2024/01/05/09:03:07"), Entry(-5, -1, "")}),
              QByteArray("12345,3,2024/01/05/09:03:07\r\n-5,-1,\r\n"));
    // QByteArray compares null and empty as equal, so this asks only that no bytes come out, not
    // even a line end.
    EXPECT_EQ(WriteRankText({}), QByteArray());
}

struct TDateCase {
    const char* Name;
    QByteArray Date;
};

void PrintTo(const TDateCase& Case, std::ostream* Out) { *Out << Case.Name; }

class RankFileRoundTrip : public testing::TestWithParam<TDateCase> {};

TEST_P(RankFileRoundTrip, DateReadsBackTheSame)
{
    // The second entry shows that the date before it neither swallowed the following line nor
    // split into lines of its own. The first also takes both ends of the 32-bit range through the
    // text.
    const std::vector<TRankRecord> Written = {Entry(2147483647, -2147483647 - 1, GetParam().Date), Entry(1, 2, "next")};
    EXPECT_EQ(Entries(ReadRankText(WriteRankText(Written))), Entries(Written));
}

// Many of these dates hold a byte that would end the field, the line or the file if it were
// written bare, such as a comma, a blank or \x1A. The byte \xFF never occurs in UTF-8, so dates
// must travel as bytes and not as decoded text. The longest date made of quotes takes far more
// room in the file than in memory, because a quote inside a quoted field is doubled; the length
// limit must therefore count the bytes after unquoting.
const TDateCase RoundTripDates[] = {
    {"OurDate", "2024/01/05/09:03:07"},
    {"DottedDate", "2024.01.05.09.03.07"},
    {"Empty", ""},
    {"Comma", "a,b"},
    {"Blank", "a b"},
    {"Padded", " padded "},
    {"Quoted", "\"quoted\""},
    {"QuoteInside", "x\"y"},
    {"OneQuote", "\""},
    {"Tab", "\ttab"},
    {"ControlBytes", "\x01\x1F"},
    {"CtrlZ", "\x1A"},
    {"BytesAbove127", "\xC3\xA9\xFF"},
    {"LooksLikeALine", "1,1,forged"},
    {"LongestOfQuotes", QByteArray(MaxRankDateLength, '"')},
    {"LongestOfCommas", QByteArray(MaxRankDateLength, ',')},
};

INSTANTIATE_TEST_SUITE_P(Dates, RankFileRoundTrip, testing::ValuesIn(RoundTripDates),
                         [](const testing::TestParamInfo<TDateCase>& Info) { return std::string(Info.param.Name); });

// Line breaks are the exception to reading back the same, because a line ends at LF even inside
// quotes. CR and LF each become one blank, which is why two blanks follow the x.
TEST(RankFileRoundTrip, LineBreakInADateCannotForgeAnEntry)
{
    const std::vector<TRankRecord> Read = ReadRankText(WriteRankText({Entry(1, 1, "x\r\n999999,9,forged")}));
    EXPECT_EQ(Entries(Read), (std::vector<TEntry>{{1, 1, "x  999999,9,forged"}}));
}

struct TNameCase {
    const char* Name;
    const char* Executable;
    const char* RankFile;
};

void PrintTo(const TNameCase& Case, std::ostream* Out) { *Out << Case.Name; }

class RankFileName : public testing::TestWithParam<TNameCase> {};

TEST_P(RankFileName, ReplacesTheExtension)
{
    EXPECT_EQ(RankFileNameFor(GetParam().Executable).toStdString(), GetParam().RankFile);
}

// Only a dot inside the last path part, and not at its start, begins an extension. So "b.c.d"
// loses just ".d", the dot in "my.games" is left alone, and ".hidden" counts as a name without an
// extension and gets ".dat" added.
const TNameCase NameCases[] = {
    {"NoExtension", "/opt/game/Brambooly", "/opt/game/Brambooly.dat"},
    {"WindowsExecutable", "C:/Games/BRAMBOOLY.EXE", "C:/Games/BRAMBOOLY.dat"},
    {"DotInTheFolder", "/opt/my.games/Brambooly", "/opt/my.games/Brambooly.dat"},
    {"LastDotOnly", "/a/b.c.d", "/a/b.c.dat"},
    {"HiddenName", "/a/.hidden", "/a/.hidden.dat"},
    {"BareName", "Brambooly", "Brambooly.dat"},
};

INSTANTIATE_TEST_SUITE_P(Paths, RankFileName, testing::ValuesIn(NameCases),
                         [](const testing::TestParamInfo<TNameCase>& Info) { return std::string(Info.param.Name); });

// Root can write into folders without write permission; where that is so,
// a test that needs such a folder has nothing to show.
bool CanCreateFileIn(const QString& Folder)
{
    // Creating a file is the real test, since permission bits do not bind root. The answer holds
    // only for the permissions of the moment, so callers must ask while the folder is still
    // restricted.
    QFile Probe(QDir(Folder).filePath(QStringLiteral("probe")));
    const bool Created = Probe.open(QIODevice::WriteOnly);
    // remove() closes the file first. A probe left behind would turn up in later listings of the
    // folder.
    Probe.remove();
    return Created;
}

class RankFileOnDisk : public testing::Test {
protected:
    QString PathOf(const QString& Name) const { return Folder.filePath(Name); }
    // The same path as PathOf, in the bytes the file system uses, which is the form the ranking
    // functions take.
    QByteArray BytesOf(const QString& Name) const { return QFile::encodeName(PathOf(Name)); }
    QStringList FolderEntries() const
    {
        // Hidden files are listed too, so that a leftover temporary file or the lock file cannot
        // go unnoticed. entryList sorts by name, which lets tests compare against a fixed list.
        return QDir(Folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // Must be declared before RankFile, whose initialiser calls PathOf and so reads this member.
    // gtest builds a new fixture for each test, so no files carry over, and the folder is deleted
    // with the fixture.
    QTemporaryDir Folder;
    const QByteArray RankFile = QFile::encodeName(PathOf(QStringLiteral("Brambooly.dat")));
    const QByteArray OldContent = "900,4,2023/02/03/10:11:12\r\n800,3,2023/02/03/10:20:00\r\n";
};

TEST_F(RankFileOnDisk, ExecutableFolderThatCanBeWrittenHoldsTheFile)
{
    // No file named "Brambooly" is ever created here: the choice rests on the folder in the path,
    // not on the program being there.
    EXPECT_EQ(ChooseRankPlace(BytesOf(QStringLiteral("Brambooly")), BytesOf(QStringLiteral("data"))).FileName,
              RankFile);
    // Choosing the program's own folder must not leave an unused data folder behind.
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("data"))));
}

TEST_F(RankFileOnDisk, OtherwiseTheDataFolderHoldsItAndIsCreated)
{
    // Neither "share" nor the folder below it exists yet, so both levels have to be made.
    const QByteArray Data = BytesOf(QStringLiteral("share/Brambooly"));
    const QByteArray Chosen = ChooseRankPlace(BytesOf(QStringLiteral("missing/Brambooly")), Data).FileName;
    EXPECT_EQ(Chosen, Data + "/Brambooly.dat");
    EXPECT_TRUE(QFileInfo(Data).isDir());
}

TEST_F(RankFileOnDisk, ReadOnlyExecutableFolderSendsTheFileToTheDataFolder)
{
    const QString Installed = PathOf(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(Installed));
    // Read and enter, but not write: the folder can still be looked into, and only making a file
    // in it fails.
    QFile::setPermissions(Installed, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool Writable = CanCreateFileIn(Installed);
    const QByteArray Chosen =
        ChooseRankPlace(QFile::encodeName(Installed) + "/Brambooly", BytesOf(QStringLiteral("data"))).FileName;
    // Comes before the skip and the checks because GTEST_SKIP returns from the test at once, and
    // the folder would otherwise stay read-only.
    QFile::setPermissions(Installed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (Writable)
        GTEST_SKIP() << "this user can write into a read-only folder";
    EXPECT_EQ(Chosen, BytesOf(QStringLiteral("data/Brambooly.dat")));
}

// The user's data folder as the base-directory rules give it: a relative
// XDG_DATA_HOME is ignored, and without an absolute HOME there is none,
// rather than one under the working folder or "/".
struct TDataHomeCase {
    const char* Name;
    const char* DataHome; // nullptr: unset
    const char* Home;
    QByteArray Expected;
};

void PrintTo(const TDataHomeCase& Case, std::ostream* Out) { *Out << Case.Name; }

class UserDataFolder : public testing::TestWithParam<TDataHomeCase> {
protected:
    void SetUp() override
    {
        // Both variables are set for every case, so nothing from the environment of the test run
        // can leak into a result.
        SetOrUnset("XDG_DATA_HOME", GetParam().DataHome);
        SetOrUnset("HOME", GetParam().Home);
    }
    void TearDown() override
    {
        // gtest calls this even after a failed check, so later tests in the same process see the
        // environment they started with.
        SetOrUnset("XDG_DATA_HOME", SavedDataHome ? SavedDataHome->constData() : nullptr);
        SetOrUnset("HOME", SavedHome ? SavedHome->constData() : nullptr);
    }
    static std::optional<QByteArray> Saved(const char* Name)
    {
        // Unset and set but empty are kept apart, as nullopt and an empty array, so that each is
        // restored as it was.
        return qEnvironmentVariableIsSet(Name) ? std::optional(qgetenv(Name)) : std::nullopt;
    }
    static void SetOrUnset(const char* Name, const char* Value)
    {
        if (Value)
            qputenv(Name, Value);
        else
            qunsetenv(Name);
    }

    // Read while the fixture is being constructed, which is before SetUp overwrites the variables.
    // Moving this into SetUp after the first SetOrUnset would save the test's value instead of the
    // user's.
    const std::optional<QByteArray> SavedDataHome = Saved("XDG_DATA_HOME");
    const std::optional<QByteArray> SavedHome = Saved("HOME");
};

TEST_P(UserDataFolder, FollowsTheBaseDirectoryRules) { EXPECT_EQ(UserDataHome(), GetParam().Expected); }

// HOME matters only once XDG_DATA_HOME is unset, empty or relative: "data" with "/home/ann" gives
// "/home/ann/.local/share", while "/srv/data" wins whether or not HOME is set. A relative HOME
// such as "ann" counts as none.
const TDataHomeCase DataHomeCases[] = {
    {"AbsoluteDataHome", "/srv/data", "/home/ann", "/srv/data"},
    {"RelativeDataHomeIsIgnored", "data", "/home/ann", "/home/ann/.local/share"},
    {"EmptyDataHomeIsIgnored", "", "/home/ann", "/home/ann/.local/share"},
    {"NoDataHome", nullptr, "/home/ann", "/home/ann/.local/share"},
    {"NoHomeGivesNone", nullptr, nullptr, QByteArray()},
    {"EmptyHomeGivesNone", "", "", QByteArray()},
    {"RelativeHomeGivesNone", "share", "ann", QByteArray()},
    {"AbsoluteDataHomeWithoutHome", "/srv/data", nullptr, "/srv/data"},
};
INSTANTIATE_TEST_SUITE_P(Environments, UserDataFolder, testing::ValuesIn(DataHomeCases),
                         [](const testing::TestParamInfo<TDataHomeCase>& Info) {
                             return std::string(Info.param.Name);
                         });

// An installed program with no data folder keeps its scores in memory only,
// writes nothing anywhere, and says so once there are scores to lose.
TEST_F(RankFileOnDisk, InstalledProgramWithoutADataFolderWritesNothing)
{
    const TRankPlace Place = ChooseRankPlace("/usr/games/Brambooly", QByteArray());
    EXPECT_EQ(Place.FileName, QByteArray());
    EXPECT_TRUE(Place.Problem.contains(QStringLiteral("HOME"))) << Place.Problem.toStdString();
    TRanking Ranking;
    ASSERT_EQ(Ranking.Load(RankFileToRead("/usr/games/Brambooly", Place.FileName)), QString());
    // Hands the reason found while choosing the place to the ranking, so that a later Save can
    // name HOME although it is given nothing but an empty file name.
    Ranking.KeepNoFile(Place.Problem);
    // No score has been entered yet, so there is nothing to lose and Save stays silent.
    EXPECT_EQ(Ranking.Save(Place.FileName), QString());
    Ranking.AddScore(500, 1, QDateTime(QDate(2024, 1, 5), QTime(9, 3, 7)), QLocale::c());
    const QString Error = Ranking.Save(Place.FileName);
    EXPECT_TRUE(Error.contains(QStringLiteral("not saved")) && Error.contains(QStringLiteral("HOME")))
        << Error.toStdString();
    // The loss is reported once. A second Save with no new score gives no error, and the entry is
    // still held in memory.
    EXPECT_EQ(Ranking.Save(Place.FileName), QString());
    EXPECT_EQ(Ranking.Records().size(), 1u);
}

// A data folder that cannot be made is reported with its real cause.
TEST_F(RankFileOnDisk, DataFolderThatCannotBeMadeNamesTheCause)
{
    const QString Locked = PathOf(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(Locked));
    QFile::setPermissions(Locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool Writable = CanCreateFileIn(Locked);
    const TRankPlace Place = ChooseRankPlace("/usr/games/Brambooly", QFile::encodeName(Locked) + "/share/Brambooly");
    QFile::setPermissions(Locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (Writable)
        GTEST_SKIP() << "this user can write into a read-only folder";
    // The expected text is made with strerror at run time because its wording depends on the
    // system and locale.
    EXPECT_TRUE(Place.Problem.contains(QString::fromLocal8Bit(std::strerror(EACCES)))) << Place.Problem.toStdString();
    // The message must reach down to "share", the folder that could not be made, and not stop at
    // its parent, which exists.
    EXPECT_TRUE(Place.Problem.contains(QStringLiteral("locked/share"))) << Place.Problem.toStdString();
}

TEST_F(RankFileOnDisk, NoFileMeansNoEntriesAndNoError)
{
    // Starts with an entry so that the test also shows the reader emptying the caller's vector. A
    // missing file is the normal state before the first save and is no error.
    std::vector<TRankRecord> Records{Entry(1, 1, "stale")};
    EXPECT_EQ(ReadRankFile(RankFile, Records), QString());
    EXPECT_TRUE(Records.empty());
}

TEST_F(RankFileOnDisk, WrittenFileReadsBack)
{
    const std::vector<TRankRecord> Written = {Entry(900, 4, "2023/02/03/10:11:12"), Entry(5, 1, "odd, \"date\"")};
    ASSERT_EQ(WriteRankFile(RankFile, Written), QString());
    EXPECT_EQ(ReadBytes(RankFile), WriteRankText(Written));
    std::vector<TRankRecord> Read;
    EXPECT_EQ(ReadRankFile(RankFile, Read), QString());
    EXPECT_EQ(Entries(Read), Entries(Written));
    // The lock file stays after a successful write, and nothing else may remain beside the
    // ranking.
    EXPECT_EQ(FolderEntries(), (QStringList{QStringLiteral(".Brambooly.dat.lock"), QStringLiteral("Brambooly.dat")}));
}

TEST_F(RankFileOnDisk, FolderThatVanishedGivesAnError)
{
    const QString Gone = PathOf(QStringLiteral("gone"));
    ASSERT_TRUE(QDir().mkpath(Gone));
    ASSERT_TRUE(QDir(Gone).removeRecursively());
    const QString Error = WriteRankFile(QFile::encodeName(Gone + QStringLiteral("/Brambooly.dat")), {Entry(1, 1, "d")});
    EXPECT_TRUE(Error.contains(QStringLiteral("gone/Brambooly.dat"))) << Error.toStdString();
    // Writing must not bring the missing folder back; making folders is left to ChooseRankPlace.
    EXPECT_FALSE(QFileInfo::exists(Gone));
}

// A full disk, simulated by a file size limit: the write fails half way.
TEST_F(RankFileOnDisk, FailedWriteLeavesTheOldFileWhole)
{
    WriteBytes(RankFile, OldContent);
    // Each line takes 30 bytes, so 2000 of them make 60000, far past the limit of 4096 set below.
    const std::vector<TRankRecord> Many(2000, Entry(123456, 7, "2024/01/05/09:03:07"));

    rlimit Saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call fails with an error instead, as it would on a full disk.
    const auto SavedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Limited = Saved;
    // Only the soft limit is lowered. An ordinary process may raise that again up to the hard
    // limit, which the restore below relies on.
    Limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Limited), 0);
    const QString Error = WriteRankFile(RankFile, Many);
    // The limit holds for every file the process writes, a test report included, so it is lifted
    // before any check can print.
    setrlimit(RLIMIT_FSIZE, &Saved);
    std::signal(SIGXFSZ, SavedHandler);

    EXPECT_FALSE(Error.isEmpty());
    EXPECT_EQ(ReadBytes(RankFile), OldContent);
    // The half-written data must be gone as well, not just kept out of the old file.
    EXPECT_EQ(FolderEntries(), (QStringList{QStringLiteral(".Brambooly.dat.lock"), QStringLiteral("Brambooly.dat")}));
}

TEST_F(RankFileOnDisk, ReadOnlyFolderKeepsTheOldFile)
{
    WriteBytes(RankFile, OldContent);
    QFile::setPermissions(Folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool Writable = CanCreateFileIn(Folder.path());
    const QString Error = WriteRankFile(RankFile, {Entry(1, 1, "d")});
    // Needed before the fixture ends, since files in a folder without write permission cannot be
    // deleted.
    QFile::setPermissions(Folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (Writable)
        GTEST_SKIP() << "this user can write into a read-only folder";
    EXPECT_FALSE(Error.isEmpty());
    EXPECT_EQ(ReadBytes(RankFile), OldContent);
}

TEST_F(RankFileOnDisk, FolderInPlaceOfTheFileCannotBeRead)
{
    // A folder exists at the path but cannot be read as a file. Unlike a missing file this must
    // give an error, yet the caller's vector is emptied all the same.
    ASSERT_TRUE(QDir().mkpath(RankFile));
    std::vector<TRankRecord> Records{Entry(1, 1, "stale")};
    const QString Error = ReadRankFile(RankFile, Records);
    EXPECT_TRUE(Error.contains(QStringLiteral("Brambooly.dat"))) << Error.toStdString();
    EXPECT_TRUE(Records.empty());
}

// The ranking as the window keeps it: loaded at start, saved at exit.
class RankingFile : public RankFileOnDisk {
protected:
    void EnterScore(TRanking& Ranking, std::int32_t Score)
    {
        // A fixed date and the C locale keep the stored text independent of the clock and of the
        // user's settings.
        Ranking.AddScore(Score, 1, QDateTime(QDate(2024, 1, 5), QTime(9, 3, 7)), QLocale::c());
    }
};

TEST_F(RankingFile, LoadSortsAndTakesTheSnapshot)
{
    WriteBytes(RankFile, "100,1,b\r\n300,2,c\r\n100,3,a\r\n");
    TRanking Ranking;
    EXPECT_EQ(Ranking.Load(RankFile), QString());
    // The two entries of 100 come out in the opposite order to their lines, so ties are sorted as
    // well and not left in file order.
    EXPECT_EQ(Entries(Ranking.Records()), (std::vector<TEntry>{{300, 2, "c"}, {100, 3, "a"}, {100, 1, "b"}}));
    // Places are compared with the order after loading, so no entry counts as moved although
    // sorting changed the order of the lines.
    for (int I = 0; I < 3; ++I)
        EXPECT_EQ(Ranking.StatusImage(I), TRanking::siSamePlace);
    EXPECT_EQ(Ranking.TopScore(), 300);
}

TEST_F(RankingFile, FifteenLinesStayUntilTheNextScore)
{
    QByteArray Content;
    // The scores run from 1500 down to 100. The seconds run from 10 to 24, so they always have two
    // digits and no two dates are equal.
    for (int I = 0; I < 15; ++I)
        Content += QByteArray::number(1500 - 100 * I) + ",1,2023/01/01/00:00:" + QByteArray::number(10 + I) + "\r\n";
    WriteBytes(RankFile, Content);
    TRanking Ranking;
    ASSERT_EQ(Ranking.Load(RankFile), QString());
    EXPECT_EQ(Ranking.Records().size(), 15u);
    // A score of 0 is not entered and does not trigger the cut to ten either, so the file is
    // written back byte for byte with its 15 lines.
    EnterScore(Ranking, 0);
    ASSERT_EQ(Ranking.Save(RankFile), QString());
    EXPECT_EQ(ReadBytes(RankFile), Content);

    // 50 is below all the others, so it is cut off again together with the last five lines. Ten
    // remain, from 1500 to 1500 - 9 * 100 = 600.
    EnterScore(Ranking, 50);
    EXPECT_EQ(Ranking.Records().size(), 10u);
    EXPECT_EQ(Ranking.Records().back().Score, 600);
}

TEST_F(RankingFile, NoFileGivesAnEmptyRankingAndAnEmptyFileAtExit)
{
    TRanking Ranking;
    EXPECT_EQ(Ranking.Load(RankFile), QString());
    EXPECT_TRUE(Ranking.Records().empty());
    // Even a ranking without entries is written, so the file exists with no bytes in it.
    EXPECT_EQ(Ranking.Save(RankFile), QString());
    EXPECT_EQ(ReadBytes(RankFile), QByteArray());
}

TEST_F(RankingFile, UnreadableFolderInPlaceOfTheFileIsNeverReplaced)
{
    ASSERT_TRUE(QDir().mkpath(RankFile));
    TRanking Ranking;
    EXPECT_FALSE(Ranking.Load(RankFile).isEmpty());
    EXPECT_TRUE(Ranking.Records().empty());
    // After a failed load, Save reports nothing until there is a new score that would be lost;
    // only the Save after EnterScore gives the error.
    EXPECT_EQ(Ranking.Save(RankFile), QString());
    EnterScore(Ranking, 500);
    EXPECT_TRUE(Ranking.Save(RankFile).contains(QStringLiteral("not saved")));
    EXPECT_TRUE(QFileInfo(RankFile).isDir());
}

TEST_F(RankingFile, UnreadableFileIsNeverReplaced)
{
    WriteBytes(RankFile, OldContent);
    // The folder stays writable, so the file's own mode would not stop it from being replaced by a
    // rename. It must be the failed Load that holds Save back.
    QFile::setPermissions(RankFile, QFileDevice::Permissions());
    TRanking Ranking;
    const QString LoadError = Ranking.Load(RankFile);
    const QString EmptySaveError = Ranking.Save(RankFile);
    EnterScore(Ranking, 500);
    const QString SaveError = Ranking.Save(RankFile);
    // Put back before the checks because ReadBytes has to read the file. Both saves above ran
    // while it was still unreadable.
    QFile::setPermissions(RankFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (LoadError.isEmpty())
        GTEST_SKIP() << "this user can read a file without read permission";
    EXPECT_EQ(Ranking.Records().size(), 1u);
    EXPECT_EQ(EmptySaveError, QString());
    EXPECT_FALSE(SaveError.isEmpty());
    EXPECT_EQ(ReadBytes(RankFile), OldContent);
}

TEST_F(RankingFile, ReadableAgainAfterAFailedLoadSavesAgain)
{
    ASSERT_TRUE(QDir().mkpath(RankFile));
    TRanking Ranking;
    EXPECT_FALSE(Ranking.Load(RankFile).isEmpty());
    ASSERT_TRUE(QDir(RankFile).removeRecursively());
    WriteBytes(RankFile, OldContent);
    // A later Load that succeeds lifts the block left by the failed one. The new 850 then joins
    // 900 and 800, and the save writes all three.
    EXPECT_EQ(Ranking.Load(RankFile), QString());
    EnterScore(Ranking, 850);
    EXPECT_EQ(Ranking.Save(RankFile), QString());
    EXPECT_EQ(Ranking.Records().size(), 3u);
    EXPECT_EQ(ReadBytes(RankFile), WriteRankText(Ranking.Records()));
}

} // namespace
