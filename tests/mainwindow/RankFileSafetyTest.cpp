// The ranking file against what an unlucky player or a hostile folder does
// to it: a full disk, a failing flush, FIFOs, devices, sockets, folders and
// links in its place, huge files, and two copies of the program at once.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "mainwindow/RankFile.h"
#include "mainwindow/RankPlace.h"
#include "mainwindow/Ranking.h"
#include "mainwindow/ScoreKeeper.h"
#include "tests/mainwindow/OtherUsers.h"
#include "tests/mainwindow/ScoresOnDisk.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FullDisk.h"

namespace {

QByteArray TenLines()
{
    QByteArray Text;
    for (int I = 0; I < 10; ++I)
        Text += QByteArray::number(10000 - 500 * I) + ',' + QByteArray::number(I + 1) +
                ",2024/01/05/09:03:" + QByteArray::number(10 + I) + "\r\n";
    return Text;
}

QStringList EntriesOf(const QString& Folder)
{
    return QDir(Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

void EnterScore(TRanking& Ranking, std::int32_t Score)
{
    Ranking.AddScore(Score, 1, QDateTime(QDate(2024, 2, 1), QTime(12, 0, 0)), QLocale::c());
}

mode_t KindAt(const QString& Path)
{
    struct stat Status;
    return lstat(QFile::encodeName(Path).constData(), &Status) == 0 ? Status.st_mode & S_IFMT : 0;
}

// Loads the file, enters a game's score and saves: a game's end.
QString SaveWithANewScore(const QByteArray& RankFile)
{
    TRanking Ranking;
    EXPECT_EQ(Ranking.Load(RankFile), QString());
    EnterScore(Ranking, 20000);
    return Ranking.Save(RankFile);
}

// The file the copies of the program lock while they save, which stays.
QString LockFileOf(const QString& RankFile) { return '.' + QFileInfo(RankFile).fileName() + QStringLiteral(".lock"); }

// The save failed for the given reason and said so; the old file is whole,
// and its folder holds nothing new beside it and the Others already there.
void ExpectFailedSave(const QString& Error, int Reason, const QString& RankFile, const QByteArray& Old,
                      QStringList Others)
{
    EXPECT_TRUE(Error.contains(QString::fromLocal8Bit(std::strerror(Reason)))) << Error.toStdString();
    EXPECT_TRUE(Error.contains(QFileInfo(RankFile).fileName())) << Error.toStdString();
    EXPECT_EQ(ReadBytes(RankFile), Old);
    Others << QFileInfo(RankFile).fileName() << LockFileOf(RankFile);
    Others.sort();
    EXPECT_EQ(EntriesOf(QFileInfo(RankFile).path()), Others);
}

// A real full disk around a real ten-line ranking.
class FullDisk : public testing::Test {
protected:
    void SetUp() override
    {
        if (!Disk.Mounted())
            GTEST_SKIP() << Disk.Reason().toStdString() << "; the failing-flush seam covers this user";
        WriteBytes(RankFile, Old);
        ASSERT_TRUE(Disk.FillUp());
    }

    TFullDisk Disk;
    const QByteArray RankFile = QFile::encodeName(Disk.Path(QStringLiteral("Brambooly.dat")));
    const QByteArray Old = TenLines();
};

TEST_F(FullDisk, SaveAtAGamesEndFailsAndKeepsTheOldFile)
{
    ExpectFailedSave(SaveWithANewScore(RankFile), ENOSPC, RankFile, Old, {QStringLiteral("filler")});
}

// With no new score the save at exit has nothing to write: a full disk
// costs it nothing.
TEST_F(FullDisk, SaveAtExitWithNothingNewNeedsNoRoom)
{
    TRanking Ranking;
    ASSERT_EQ(Ranking.Load(RankFile), QString());
    EXPECT_EQ(Ranking.Save(RankFile).toStdString(), "");
    EXPECT_EQ(ReadBytes(RankFile), Old);
}

TEST_F(FullDisk, SaveAtExitWithANewScoreFailsAndKeepsTheOldFile)
{
    TRanking Ranking;
    ASSERT_EQ(Ranking.Load(RankFile), QString());
    EnterScore(Ranking, 20000);
    ExpectFailedSave(Ranking.Save(RankFile, ClosingLockWait), ENOSPC, RankFile, Old, {QStringLiteral("filler")});
}

// The flush is where a full disk shows on most file systems; tmpfs says so at
// the write already. The seam fails it for any user.
class FailingFlush : public testing::Test {
protected:
    void SetUp() override
    {
        WriteBytes(RankFile, Old);
        SetRankFileFlush([](int) {
            errno = EIO;
            return -1;
        });
    }
    void TearDown() override { SetRankFileFlush(nullptr); }

    QTemporaryDir Folder;
    const QByteArray RankFile = QFile::encodeName(Folder.filePath(QStringLiteral("Brambooly.dat")));
    const QByteArray Old = TenLines();
};

TEST_F(FailingFlush, IsReportedAndKeepsTheOldFile)
{
    ExpectFailedSave(SaveWithANewScore(RankFile), EIO, RankFile, Old, {});
}

// Things that are not ranking files, in the file's place.
struct TNonFileCase {
    const char* Name;
    std::function<void(const QString& RankFile, const QString& Folder)> Make;
    mode_t Kind; // what lies at the file's own path, which must stay so
};

void PrintTo(const TNonFileCase& Case, std::ostream* Out) { *Out << Case.Name; }

void MakeFifo(const QString& Path) { ASSERT_EQ(mkfifo(QFile::encodeName(Path).constData(), 0600), 0); }
void MakeLink(const QString& Target, const QString& Path) { ASSERT_TRUE(QFile::link(Target, Path)); }

// A socket file stays after its descriptor is closed.
void MakeSocket(const QString& Path)
{
    const int Fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(Fd, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    const QByteArray Name = QFile::encodeName(Path);
    ASSERT_LT(static_cast<size_t>(Name.size()), sizeof Address.sun_path);
    std::memcpy(Address.sun_path, Name.constData(), static_cast<size_t>(Name.size()));
    ASSERT_EQ(bind(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof Address), 0);
    close(Fd);
}

const TNonFileCase NonFiles[] = {
    {"Fifo", [](const QString& F, const QString&) { MakeFifo(F); }, S_IFIFO},
    {"LinkToFifo",
     [](const QString& F, const QString& D) {
         MakeFifo(D + "/pipe");
         MakeLink(D + "/pipe", F);
     },
     S_IFLNK},
    {"Socket", [](const QString& F, const QString&) { MakeSocket(F); }, S_IFSOCK},
    {"Folder", [](const QString& F, const QString&) { ASSERT_TRUE(QDir().mkpath(F)); }, S_IFDIR},
    {"LinkToDevZero", [](const QString& F, const QString&) { MakeLink(QStringLiteral("/dev/zero"), F); }, S_IFLNK},
    {"LinkToDevNull", [](const QString& F, const QString&) { MakeLink(QStringLiteral("/dev/null"), F); }, S_IFLNK},
    {"DanglingLink",
     [](const QString& F, const QString& D) {
         ASSERT_TRUE(QDir().mkpath(D + "/elsewhere"));
         MakeLink(D + "/elsewhere/none", F);
     },
     S_IFLNK},
};

class NotARankingFile : public testing::TestWithParam<TNonFileCase> {
protected:
    void SetUp() override { GetParam().Make(RankFile, Folder.path()); }
    void ExpectUntouched()
    {
        EXPECT_EQ(KindAt(RankFile), GetParam().Kind);
        EXPECT_FALSE(QFileInfo::exists(Folder.filePath(QStringLiteral("elsewhere/none"))));
        EXPECT_EQ(KindAt(QStringLiteral("/dev/null")), static_cast<mode_t>(S_IFCHR));
    }

    QTemporaryDir Folder;
    const QByteArray RankFile = QFile::encodeName(Folder.filePath(QStringLiteral("Brambooly.dat")));
};

// Reported once at start, without blocking or reading; never replaced,
// whether scores were entered or not.
TEST_P(NotARankingFile, IsReportedOnceAndNeverReplaced)
{
    TRanking Ranking;
    const QString LoadError = Ranking.Load(RankFile);
    EXPECT_TRUE(LoadError.contains(QStringLiteral("not a ranking file"))) << LoadError.toStdString();
    EXPECT_TRUE(LoadError.contains(QStringLiteral("Brambooly.dat"))) << LoadError.toStdString();
    EXPECT_TRUE(Ranking.Records().empty());
    EXPECT_EQ(Ranking.Save(RankFile), QString());
    EnterScore(Ranking, 500);
    EXPECT_TRUE(Ranking.Save(RankFile).contains(QStringLiteral("not saved")));
    EXPECT_EQ(Ranking.Save(RankFile), QString());
    ExpectUntouched();
}

TEST_P(NotARankingFile, IsNeitherReadNorWrittenDirectly)
{
    std::vector<TRankRecord> Records;
    EXPECT_TRUE(ReadRankFile(RankFile, Records).contains(QStringLiteral("not a ranking file")));
    EXPECT_TRUE(WriteRankFile(RankFile, {}).contains(QStringLiteral("not a ranking file")));
    ExpectUntouched();
    const QStringList Left = EntriesOf(Folder.path()).filter(QStringLiteral(".Brambooly"));
    EXPECT_TRUE(Left.isEmpty()) << Left.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(InItsPlace, NotARankingFile, testing::ValuesIn(NonFiles),
                         [](const testing::TestParamInfo<TNonFileCase>& Info) { return std::string(Info.param.Name); });

class RankFileLinks : public testing::Test {
protected:
    QTemporaryDir Folder;
    QTemporaryDir Elsewhere;
    const QByteArray RankFile = QFile::encodeName(Folder.filePath(QStringLiteral("Brambooly.dat")));
    const QString Target = Elsewhere.filePath(QStringLiteral("scores.txt"));
};

// As editors do: the file the link leads to is read and replaced, the link
// stays a link, and nothing is left beside either.
TEST_F(RankFileLinks, LinkToARegularFileIsReadAndWrittenThrough)
{
    WriteBytes(Target, TenLines());
    ASSERT_TRUE(QFile::link(QStringLiteral("../") + QFileInfo(Elsewhere.path()).fileName() + "/scores.txt", RankFile));
    TRanking Ranking;
    ASSERT_EQ(Ranking.Load(RankFile), QString());
    EXPECT_EQ(Ranking.Records().size(), 10u);
    EnterScore(Ranking, 20000);
    ASSERT_EQ(Ranking.Save(RankFile), QString());
    EXPECT_EQ(KindAt(RankFile), static_cast<mode_t>(S_IFLNK));
    EXPECT_EQ(ReadBytes(Target), WriteRankText(Ranking.Records()));
    EXPECT_TRUE(ReadBytes(Target).startsWith("20000,1,"));
    EXPECT_EQ(EntriesOf(Folder.path()), QStringList{QStringLiteral("Brambooly.dat")});
    EXPECT_EQ(EntriesOf(Elsewhere.path()), (QStringList{LockFileOf(Target), QStringLiteral("scores.txt")}));
}

TEST_F(RankFileLinks, ChainOfLinksKeepsEveryLinkAndTheFilesPermissions)
{
    WriteBytes(Target, TenLines());
    ASSERT_EQ(chmod(QFile::encodeName(Target).constData(), 0640), 0);
    const QString Middle = Elsewhere.filePath(QStringLiteral("middle"));
    ASSERT_TRUE(QFile::link(Target, Middle));
    ASSERT_TRUE(QFile::link(Middle, RankFile));
    ASSERT_EQ(WriteRankFile(RankFile, {}), QString());
    EXPECT_EQ(KindAt(RankFile), static_cast<mode_t>(S_IFLNK));
    EXPECT_EQ(KindAt(Middle), static_cast<mode_t>(S_IFLNK));
    EXPECT_EQ(ReadBytes(Target), QByteArray());
    struct stat Status;
    ASSERT_EQ(stat(QFile::encodeName(Target).constData(), &Status), 0);
    EXPECT_EQ(Status.st_mode & 07777, 0640u);
}

// As many links in a row as the kernel follows (40) lead to the file here
// too; one more is a loop to both.
TEST_F(RankFileLinks, AsManyLinksInARowAsTheKernelFollowsAreFollowed)
{
    WriteBytes(Target, TenLines());
    for (const int Links : {40, 41}) {
        SCOPED_TRACE(Links);
        QTemporaryDir Chain;
        QString Previous = Target;
        for (int I = 1; I < Links; ++I) {
            const QString Link = Chain.filePath(QStringLiteral("l%1").arg(I));
            ASSERT_TRUE(QFile::link(Previous, Link));
            Previous = Link;
        }
        const QByteArray Start = QFile::encodeName(Chain.filePath(QStringLiteral("Brambooly.dat")));
        ASSERT_TRUE(QFile::link(Previous, QFile::decodeName(Start)));
        const int Fd = open(Start.constData(), O_RDONLY);
        const bool KernelFollows = Fd >= 0;
        if (Fd >= 0)
            close(Fd);
        EXPECT_EQ(KernelFollows, Links == 40);
        std::vector<TRankRecord> Records;
        const QString Error = ReadRankFile(Start, Records);
        if (Links == 40) {
            EXPECT_EQ(Error.toStdString(), "");
            EXPECT_EQ(Records.size(), 10u);
        } else {
            EXPECT_TRUE(Error.contains(QStringLiteral("a loop of links"))) << Error.toStdString();
        }
    }
}

// The time a file was last written, to the nanosecond, and which file it is.
struct TFileStamp {
    dev_t Device;
    ino_t Inode;
    std::int64_t Seconds;
    long Nanoseconds;
    bool operator==(const TFileStamp&) const = default;
};

TFileStamp StampOf(const QByteArray& Path)
{
    struct stat Status {};
    EXPECT_EQ(stat(Path.constData(), &Status), 0);
    return {Status.st_dev, Status.st_ino, Status.st_mtim.tv_sec, Status.st_mtim.tv_nsec};
}

// A full ranking, as large as a ranking file may be, as the program writes it.
QByteArray FullRankingText()
{
    std::vector<TRankRecord> Records;
    QByteArray Text;
    for (int I = 0; Text.size() < MaxRankFileSize - 64; ++I) {
        TRankRecord Record;
        Record.Score = 1'000'000 - I;
        Record.Level = 1 + I % 30;
        Record.Date = "2024/01/05/09:03:07";
        Text += WriteRankText({Record});
        Records.push_back(Record);
    }
    return WriteRankText(Records);
}

// Closed without a game, the program leaves a full ranking as it found it:
// the same file, not written at all. A file not in the program's own form
// (line ends without CR) is still written in it at exit, as ever.
TEST(FullRanking, ClosedWithoutAGameLeavesTheFileUntouched)
{
    QTemporaryDir Folder;
    const QByteArray Program = QFile::encodeName(Folder.filePath(QStringLiteral("Brambooly")));
    const QByteArray RankFile = RankFileNameFor(Program);
    const QByteArray Full = FullRankingText();
    WriteBytes(RankFile, Full);
    // Long ago, so that any write would show in the time.
    const timespec LongAgo[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, RankFile.constData(), LongAgo, 0), 0);
    const TFileStamp Before = StampOf(RankFile);
    {
        TScoreKeeper Keeper;
        ASSERT_EQ(Keeper.Open(Program), QStringList());
        Keeper.BeginGame();
        EXPECT_EQ(Keeper.Save().toStdString(), "");
        EXPECT_EQ(Keeper.Close(0, 1, true, QDateTime::currentDateTime(), QLocale::c()).toStdString(), "");
    }
    EXPECT_TRUE(StampOf(RankFile) == Before);
    EXPECT_EQ(ReadBytes(RankFile), Full);

    QByteArray WithoutCarriageReturns = Full;
    WithoutCarriageReturns.replace("\r\n", "\n");
    WriteBytes(RankFile, WithoutCarriageReturns);
    {
        TScoreKeeper Keeper;
        ASSERT_EQ(Keeper.Open(Program), QStringList());
        EXPECT_EQ(Keeper.Close(0, 1, false, QDateTime::currentDateTime(), QLocale::c()).toStdString(), "");
    }
    EXPECT_EQ(ReadBytes(RankFile), Full);
}

class LargeRankFile : public testing::Test {
protected:
    QTemporaryDir Folder;
    const QByteArray RankFile = QFile::encodeName(Folder.filePath(QStringLiteral("Brambooly.dat")));
};

// Valid lines, so only the size can tell: one byte over the bound is too
// large and never replaced, the bound itself is read.
TEST_F(LargeRankFile, OverTheBoundIsReportedAndNeverReplaced)
{
    QByteArray Content = TenLines();
    while (Content.size() < MaxRankFileSize)
        Content += "1,1,2024/01/05/09:03:07\r\n";
    Content.truncate(MaxRankFileSize);
    Content += 'x';
    WriteBytes(RankFile, Content);
    TRanking Ranking;
    const QString Error = Ranking.Load(RankFile);
    EXPECT_TRUE(Error.contains(QStringLiteral("larger than any ranking file"))) << Error.toStdString();
    EXPECT_TRUE(Ranking.Records().empty());
    EnterScore(Ranking, 500);
    EXPECT_FALSE(Ranking.Save(RankFile).isEmpty());
    EXPECT_EQ(ReadBytes(RankFile), Content);

    Content.chop(1);
    WriteBytes(RankFile, Content);
    EXPECT_EQ(Ranking.Load(RankFile), QString());
    EXPECT_GT(Ranking.Records().size(), 10000u);
}

// A sparse file of 4 GiB is refused by its size, before any byte is read.
TEST_F(LargeRankFile, HugeSparseFileIsRefusedAtOnce)
{
    const int Fd = open(QFile::encodeName(RankFile).constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(Fd, 0);
    ASSERT_EQ(ftruncate(Fd, off_t{4} << 30), 0);
    close(Fd);
    std::vector<TRankRecord> Records;
    EXPECT_TRUE(ReadRankFile(RankFile, Records).contains(QStringLiteral("larger than any ranking file")));
    EXPECT_TRUE(WriteRankFile(RankFile, {}).contains(QStringLiteral("larger than any ranking file")));
    EXPECT_EQ(QFileInfo(RankFile).size(), qint64{4} << 30);
}

// A copy of the program, run as a process of its own.
class TInstance {
public:
    explicit TInstance(const QString& RankFile)
    {
        Process.setProgram(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2) +
                           QStringLiteral("/rank_instance"));
        Process.setArguments({RankFile});
        Process.start();
        EXPECT_TRUE(Process.waitForStarted()) << Process.program().toStdString();
    }
    ~TInstance()
    {
        Process.closeWriteChannel();
        Process.waitForFinished();
    }
    // Ends the copy at once, whatever it is doing, as a power cut would.
    void Kill()
    {
        Process.kill();
        Process.waitForFinished();
    }
    // Sends a command and returns the answer line.
    std::string Ask(const char* Command = nullptr)
    {
        if (Command)
            Process.write(QByteArray(Command) + '\n');
        while (!Process.canReadLine())
            if (!Process.waitForReadyRead(10000))
                return "no answer";
        return Process.readLine().trimmed().toStdString();
    }

private:
    QProcess Process;
};

class TwoCopies : public testing::Test {
protected:
    void SetUp() override { WriteBytes(RankFile, TenLines()); }

    QTemporaryDir Folder;
    const QByteArray RankFile = QFile::encodeName(Folder.filePath(QStringLiteral("Brambooly.dat")));
};

// A second copy that was started and never touched used to wipe at its exit
// the entry the first had saved.
TEST_F(TwoCopies, UntouchedSecondCopyKeepsTheFirstOnesScore)
{
    TInstance First(RankFile), Second(RankFile);
    ASSERT_EQ(First.Ask(), "loaded 10");
    ASSERT_EQ(Second.Ask(), "loaded 10");
    ASSERT_EQ(First.Ask("add 7777"), "added");
    ASSERT_EQ(First.Ask("save"), "saved");
    ASSERT_EQ(Second.Ask("save"), "saved");
    const std::vector<std::int32_t> Expected{10000, 9500, 9000, 8500, 8000, 7777, 7500, 7000, 6500, 6000};
    EXPECT_EQ(ScoresOnDisk(RankFile), Expected);
}

// Both play, then both close, in either order: every score either showed as
// entered is kept, in rank order and cut to ten.
TEST_F(TwoCopies, BothScoresAreKeptWhicheverClosesFirst)
{
    for (const bool FirstClosesFirst : {true, false}) {
        SCOPED_TRACE(FirstClosesFirst);
        WriteBytes(RankFile, TenLines());
        TInstance First(RankFile), Second(RankFile);
        ASSERT_EQ(First.Ask(), "loaded 10");
        ASSERT_EQ(Second.Ask(), "loaded 10");
        ASSERT_EQ(First.Ask("add 9700"), "added");
        ASSERT_EQ(First.Ask("save"), "saved"); // at the game's end
        ASSERT_EQ(Second.Ask("add 8800"), "added");
        ASSERT_EQ(Second.Ask("save"), "saved");
        TInstance& Early = FirstClosesFirst ? First : Second;
        TInstance& Late = FirstClosesFirst ? Second : First;
        ASSERT_EQ(Early.Ask("save"), "saved"); // at exit
        ASSERT_EQ(Late.Ask("save"), "saved");
        const std::vector<std::int32_t> Expected{10000, 9700, 9500, 9000, 8800, 8500, 8000, 7500, 7000, 6500};
        EXPECT_EQ(ScoresOnDisk(RankFile), Expected);
    }
}

// An old copy kept its file beside itself; installed where the user cannot
// write, the program reads that file while its data folder has none yet,
// and from then on keeps the ranking in the data folder.
TEST(RankFileBesideAReadOnlyProgram, IsReadOnceAndThenKeptInTheDataFolder)
{
    QTemporaryDir Root;
    const QString Program = Root.filePath(QStringLiteral("bin/Brambooly"));
    const QString Beside = Root.filePath(QStringLiteral("bin/Brambooly.dat"));
    const QString Data = Root.filePath(QStringLiteral("data/Brambooly.dat"));
    ASSERT_TRUE(QDir().mkpath(Root.filePath(QStringLiteral("bin"))));
    WriteBytes(Beside, TenLines());
    const QByteArray Bin = QFile::encodeName(Root.filePath(QStringLiteral("bin")));
    ASSERT_EQ(chmod(Bin.constData(), 0500), 0);
    const bool ReadOnly = access(Bin.constData(), W_OK) != 0;
    if (!ReadOnly)
        GTEST_SKIP() << "this user (root) can write into a read-only folder; the unprivileged run covers it";

    const QByteArray SaveTo =
        ChooseRankPlace(QFile::encodeName(Program), QFile::encodeName(Root.filePath(QStringLiteral("data")))).FileName;
    EXPECT_EQ(SaveTo, Data);
    EXPECT_EQ(RankFileToRead(QFile::encodeName(Program), SaveTo), Beside);
    TRanking Ranking;
    ASSERT_EQ(Ranking.Load(RankFileToRead(QFile::encodeName(Program), SaveTo)), QString());
    EnterScore(Ranking, 20000);
    ASSERT_EQ(Ranking.Save(SaveTo), QString());
    EXPECT_EQ(ReadBytes(Beside), TenLines());
    EXPECT_EQ(ReadBytes(Data), WriteRankText(Ranking.Records()));
    EXPECT_EQ(Ranking.Records().size(), 10u);

    // The next start reads the data folder's file, even with the old one there.
    EXPECT_EQ(RankFileToRead(QFile::encodeName(Program), SaveTo), Data);
    chmod(Bin.constData(), 0700);
}

// Installed under a system prefix the program never writes beside itself,
// not even when root runs it and could.
TEST(RankFileOfAnInstalledProgram, LivesInTheDataFolderUnderASystemPrefix)
{
    QTemporaryDir Data;
    for (const char* Program :
         {"/usr/games/Brambooly", "/usr/bin/Brambooly", "/opt/brambooly/Brambooly", "/usr/local/games/Brambooly"}) {
        SCOPED_TRACE(Program);
        const QByteArray InData = QFile::encodeName(Data.filePath(QStringLiteral("Brambooly.dat")));
        EXPECT_EQ(ChooseRankPlace(Program, QFile::encodeName(Data.path())).FileName, InData);
        EXPECT_EQ(RankFileToRead(Program, InData), InData);
    }
}

// A program whose path is unknown has no file beside it it could name:
// never a hidden ".dat" in the current folder, always its own name in the
// data folder.
TEST(RankFileOfAProgramWithoutAPath, LivesInTheDataFolderUnderTheProgramsName)
{
    QTemporaryDir Data;
    const QByteArray SaveTo = ChooseRankPlace(QByteArray(), QFile::encodeName(Data.path())).FileName;
    EXPECT_EQ(SaveTo, QFile::encodeName(Data.filePath(QStringLiteral("Brambooly.dat"))));
    EXPECT_EQ(RankFileToRead(QByteArray(), SaveTo), SaveTo);
}

// A folder that refuses to be flushed (some file systems do) after the file
// took its place: the save stands, says so, and enters no score twice; the
// saves after it have nothing new to write, touch nothing and say nothing.
TEST(FolderThatCannotBeFlushed, EachScoreIsWrittenOnce)
{
    QTemporaryDir Folder;
    const QByteArray RankFile = QFile::encodeName(Folder.filePath(QStringLiteral("Brambooly.dat")));
    WriteBytes(RankFile, TenLines());
    SetRankFileFlush([](int Fd) {
        struct stat Status;
        if (fstat(Fd, &Status) == 0 && S_ISDIR(Status.st_mode)) {
            errno = EINVAL;
            return -1;
        }
        return fsync(Fd);
    });
    TRanking Ranking;
    ASSERT_EQ(Ranking.Load(RankFile), QString());
    EnterScore(Ranking, 20000);
    EXPECT_TRUE(Ranking.Save(RankFile).contains(QStringLiteral("could not be flushed")));
    EXPECT_EQ(ReadBytes(RankFile), WriteRankText(Ranking.Records()));
    for (const char* Save : {"at exit", "once more"}) {
        SCOPED_TRACE(Save);
        EXPECT_EQ(Ranking.Save(RankFile).toStdString(), "");
        EXPECT_EQ(ReadBytes(RankFile), WriteRankText(Ranking.Records()));
    }
    SetRankFileFlush(nullptr);
    const std::vector<TRankRecord> OnDisk = ReadRankText(ReadBytes(RankFile));
    ASSERT_EQ(OnDisk.size(), 10u);
    EXPECT_EQ(OnDisk[0].Score, 20000);
    EXPECT_EQ(OnDisk[1].Score, 10000);
}

// Another copy's new file in the making, named as the program names them.
QString NewFileOf(const QString& RankFile, pid_t Writer, int Attempt)
{
    return QFileInfo(RankFile).path() + QStringLiteral("/.Brambooly.dat.%1.%2").arg(Writer).arg(Attempt);
}

// A process that has ended, and whose number is free again.
pid_t EndedProcess()
{
    const pid_t Child = fork();
    if (Child == 0)
        _exit(0);
    waitpid(Child, nullptr, 0);
    return Child;
}

// Until it is whole the new file has no name a crash could leave behind.
TEST(NewRankFile, HasNoNameUntilItIsWhole)
{
    QTemporaryDir Folder;
    const QByteArray RankFile = QFile::encodeName(Folder.filePath(QStringLiteral("Brambooly.dat")));
    const int Unnamed = open(QFile::encodeName(Folder.path()).constData(), O_TMPFILE | O_WRONLY, 0600);
    if (Unnamed < 0)
        GTEST_SKIP() << "this file system has no unnamed files: " << std::strerror(errno);
    close(Unnamed);
    WriteBytes(RankFile, TenLines());
    static QStringList AtFlush;
    static QString Watched;
    Watched = Folder.path();
    SetRankFileFlush([](int Fd) {
        struct stat Status;
        if (fstat(Fd, &Status) == 0 && S_ISREG(Status.st_mode))
            AtFlush = EntriesOf(Watched);
        return fsync(Fd);
    });
    const QString Error = SaveWithANewScore(RankFile);
    SetRankFileFlush(nullptr);
    EXPECT_EQ(Error, QString());
    EXPECT_EQ(AtFlush, (QStringList{LockFileOf(RankFile), QStringLiteral("Brambooly.dat")}));
}

// Holds the lock the copies of the program share on RankFile's folder, as a
// copy in the middle of its save does.
class TLockHeld {
public:
    explicit TLockHeld(const QString& RankFile)
        : Fd(open(QFile::encodeName(QFileInfo(RankFile).path() + '/' + LockFileOf(RankFile)).constData(),
                  O_RDWR | O_CREAT, 0600))
    {
        struct flock Range {};
        Range.l_type = F_WRLCK;
        EXPECT_EQ(fcntl(Fd, F_OFD_SETLK, &Range), 0) << std::strerror(errno);
    }
    ~TLockHeld() { close(Fd); }
    TLockHeld(const TLockHeld&) = delete;
    TLockHeld& operator=(const TLockHeld&) = delete;

private:
    int Fd;
};

// The new files that copies killed in the middle of a save left are removed
// at the next save, under the lock: whoever holds it is the only copy
// saving, so a new file found then is an ended save's, whatever number its
// name holds (a copy in a process namespace of its own may be number 1 or
// share a number with a live process here). While another copy holds the
// lock, nothing is removed. Everything else in the folder stays.
TEST(NewRankFile, LeftOversAreRemovedUnderTheLockWhateverTheirNumber)
{
    QTemporaryDir Folder;
    const QByteArray RankFile = QFile::encodeName(Folder.filePath(QStringLiteral("Brambooly.dat")));
    WriteBytes(RankFile, TenLines());
    const QStringList LeftOvers{NewFileOf(RankFile, EndedProcess(), 0), NewFileOf(RankFile, getppid(), 3),
                                NewFileOf(RankFile, 1, 0), NewFileOf(RankFile, getpid(), 7)};
    const QStringList Others{Folder.filePath(QStringLiteral(".Brambooly.dat.notes")),
                             Folder.filePath(QStringLiteral("Brambooly.dat.1.0")),
                             Folder.filePath(QStringLiteral(".Brambooly.dat.1.x"))};
    for (const QString& File : LeftOvers + Others)
        WriteBytes(File, "partial");
    {
        const TLockHeld AnotherCopySaving(RankFile);
        EXPECT_TRUE(SaveWithANewScore(RankFile).contains(QStringLiteral("keeps it locked")));
        for (const QString& File : LeftOvers)
            EXPECT_TRUE(QFileInfo::exists(File)) << File.toStdString();
    }
    ASSERT_EQ(SaveWithANewScore(RankFile).toStdString(), "");
    for (const QString& File : LeftOvers)
        EXPECT_FALSE(QFileInfo::exists(File)) << File.toStdString();
    for (const QString& File : Others)
        EXPECT_TRUE(QFileInfo::exists(File)) << File.toStdString();
}

// Copies killed at any moment of their saves, again and again: whatever
// they left, the next save clears, and the file is always a whole ranking.
TEST(NewRankFile, CopiesKilledWhileSavingLeaveNothingBehind)
{
    QTemporaryDir Folder;
    const QByteArray RankFile = QFile::encodeName(Folder.filePath(QStringLiteral("Brambooly.dat")));
    WriteBytes(RankFile, TenLines());
    std::mt19937 Moments(20240105);
    for (int Run = 0; Run < 40; ++Run) {
        TInstance Copy(RankFile);
        ASSERT_EQ(Copy.Ask(), "loaded 10");
        ASSERT_EQ(Copy.Ask("add 7777"), "added");
        ASSERT_EQ(Copy.Ask("saveloop"), "looping");
        std::this_thread::sleep_for(std::chrono::microseconds(Moments() % 3000));
        Copy.Kill();
        ASSERT_EQ(ReadRankText(ReadBytes(RankFile)).size(), 10u) << "after run " << Run;
    }
    TRanking Ranking;
    ASSERT_EQ(Ranking.Load(RankFile), QString());
    ASSERT_EQ(Ranking.Save(RankFile), QString());
    EXPECT_EQ(EntriesOf(Folder.path()), (QStringList{LockFileOf(RankFile), QStringLiteral("Brambooly.dat")}));
}

// Another user may read the player's folder, and once locked the folder
// itself to keep every save out; the lock the copies share now is one that
// user can neither make nor take.
TEST(RankFileLock, NoOtherUserCanHoldIt)
{
    const std::optional<TOtherUser> Other = NobodyWhenRoot();
    if (!Other)
        GTEST_SKIP() << "needs root, to act as a second user";
    QTemporaryDir Folder;
    const QByteArray RankFile = QFile::encodeName(Folder.filePath(QStringLiteral("Brambooly.dat")));
    WriteBytes(RankFile, TenLines());
    const QByteArray LockFile = QFile::encodeName(Folder.filePath(LockFileOf(RankFile)));
    ASSERT_EQ(chmod(QFile::encodeName(Folder.path()).constData(), 0755), 0);
    ASSERT_EQ(WriteRankFile(RankFile, ReadRankText(TenLines())).toStdString(), "");
    const QByteArray FolderPath = QFile::encodeName(Folder.path());
    int Answer = -1, Release = -1;
    const pid_t Child = RunAs(
        *Other,
        [&] {
            const int Dir = open(FolderPath.constData(), O_RDONLY | O_DIRECTORY);
            const bool FolderLocked = Dir >= 0 && flock(Dir, LOCK_EX | LOCK_NB) == 0;
            const int Lock = open(LockFile.constData(), O_RDWR | O_CREAT, 0666);
            struct flock Range {};
            Range.l_type = F_WRLCK;
            const bool FileLocked = Lock >= 0 && fcntl(Lock, F_OFD_SETLK, &Range) == 0;
            return static_cast<char>('0' + (FolderLocked ? 1 : 0) + (FileLocked ? 2 : 0));
        },
        Answer, Release);
    ASSERT_GT(Child, 0);
    char Said = 0;
    ASSERT_EQ(read(Answer, &Said, 1), 1);
    EXPECT_EQ(Said, '1') << "1: the folder locked, 2: the lock file locked";
    EXPECT_EQ(SaveWithANewScore(RankFile).toStdString(), "");
    EXPECT_TRUE(ReadBytes(RankFile).startsWith("20000,1,"));
    close(Release);
    close(Answer);
    waitpid(Child, nullptr, 0);
}

// The save at exit, which no one waits on, waits longer for a copy that
// holds the lock than a save at a game's end: it is still waiting when one
// begun after it has given up, and succeeds once the lock is free.
TEST(RankFileLock, TheSaveAtExitWaitsLongerThanOneAtAGamesEnd)
{
    QTemporaryDir Folder;
    const QByteArray Program = QFile::encodeName(Folder.filePath(QStringLiteral("Brambooly")));
    const QByteArray RankFile = RankFileNameFor(Program);
    WriteBytes(RankFile, TenLines());
    ASSERT_EQ(WriteRankFile(RankFile, ReadRankText(TenLines())).toStdString(), "");
    TScoreKeeper Closing;
    ASSERT_EQ(Closing.Open(Program), QStringList());
    Closing.BeginGame();
    std::optional<TLockHeld> AnotherCopySaving(std::in_place, QFile::decodeName(RankFile));
    QString ClosingError = QStringLiteral("not done");
    std::thread Close([&] { ClosingError = Closing.Close(7777, 2, true, QDateTime::currentDateTime(), QLocale::c()); });
    EXPECT_TRUE(SaveWithANewScore(RankFile).contains(QStringLiteral("keeps it locked")));
    AnotherCopySaving.reset();
    Close.join();
    EXPECT_EQ(ClosingError.toStdString(), "");
    EXPECT_TRUE(ScoresOnDisk(RankFile) ==
                (std::vector<std::int32_t>{10000, 9500, 9000, 8500, 8000, 7777, 7500, 7000, 6500, 6000}));
}

// XDG_RUNTIME_DIR for the test's time, and the copies it starts.
class TRuntimeFolder {
public:
    explicit TRuntimeFolder(bool Private)
    {
        if (Private)
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Folder.path()));
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    ~TRuntimeFolder()
    {
        if (Saved)
            qputenv("XDG_RUNTIME_DIR", *Saved);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    TRuntimeFolder(const TRuntimeFolder&) = delete;
    TRuntimeFolder& operator=(const TRuntimeFolder&) = delete;
    // The one lock file the copies made there.
    QString LockFile() const
    {
        const QStringList Locks = QDir(Folder.path()).entryList({QStringLiteral("*.lock")}, QDir::Files);
        return Locks.size() == 1 ? Folder.filePath(Locks[0]) : QString();
    }

private:
    const std::optional<QByteArray> Saved =
        qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") ? std::optional(qgetenv("XDG_RUNTIME_DIR")) : std::nullopt;
    QTemporaryDir Folder;
};

// Another user's lock of any kind where the lock beside the ranking would be
// (in a folder open to all): a folder, a FIFO, a link to a file of the
// player's, or a file of theirs that they hold locked. None of it is taken
// for the lock or changed; the copies lock in the player's runtime folder
// and lose no score, and without a private runtime folder a save says that
// no lock can be had and leaves the file as it was.
struct TPlantedLockCase {
    const char* Name;
    std::function<bool(const QByteArray& LockFile, const QByteArray& Notes)> Plant; // as the other user
};

void PrintTo(const TPlantedLockCase& Case, std::ostream* Out) { *Out << Case.Name; }

class PlantedLock : public testing::TestWithParam<TPlantedLockCase> {};

TEST_P(PlantedLock, IsNeverTakenAndNoScoreIsLost)
{
    const std::optional<TOtherUser> Other = NobodyWhenRoot();
    if (!Other)
        GTEST_SKIP() << "needs root, to act as a second user";
    QTemporaryDir Folder, Private;
    const QByteArray RankFile = QFile::encodeName(Folder.filePath(QStringLiteral("Brambooly.dat")));
    const QByteArray LockFile = QFile::encodeName(Folder.filePath(LockFileOf(RankFile)));
    const QByteArray Notes = QFile::encodeName(Private.filePath(QStringLiteral("notes")));
    WriteBytes(RankFile, TenLines());
    WriteBytes(Notes, "the player's notes\n");
    ASSERT_EQ(chmod(QFile::encodeName(Folder.path()).constData(), 01777), 0);
    ASSERT_EQ(chmod(QFile::encodeName(Private.path()).constData(), 0755), 0);
    int Answer = -1, Release = -1;
    const pid_t Child = RunAs(
        *Other, [&] { return GetParam().Plant(LockFile, Notes) ? 'y' : 'n'; }, Answer, Release);
    ASSERT_GT(Child, 0);
    char Said = 0;
    ASSERT_EQ(read(Answer, &Said, 1), 1);
    ASSERT_EQ(Said, 'y') << "the other user could not plant the lock";
    const mode_t Planted = KindAt(LockFile);

    {
        const TRuntimeFolder None(false);
        const QString Error = SaveWithANewScore(RankFile);
        EXPECT_TRUE(Error.contains(QStringLiteral("no lock could be had"))) << Error.toStdString();
        EXPECT_EQ(ReadBytes(RankFile), TenLines());
    }
    {
        const TRuntimeFolder Runtime(true);
        TInstance First(RankFile), Second(RankFile);
        ASSERT_EQ(First.Ask(), "loaded 10");
        ASSERT_EQ(Second.Ask(), "loaded 10");
        ASSERT_EQ(First.Ask("add 9700"), "added");
        ASSERT_EQ(First.Ask("save"), "saved");
        ASSERT_EQ(Second.Ask("add 8800"), "added");
        {
            // The lock the copies take is the runtime folder's: held, it
            // keeps the second copy's save out.
            const QString Held = Runtime.LockFile();
            ASSERT_FALSE(Held.isEmpty());
            const int Fd = open(QFile::encodeName(Held).constData(), O_RDWR);
            struct flock Range {};
            Range.l_type = F_WRLCK;
            ASSERT_EQ(fcntl(Fd, F_OFD_SETLK, &Range), 0);
            EXPECT_NE(Second.Ask("save"), "saved");
            close(Fd);
        }
        ASSERT_EQ(Second.Ask("save"), "saved");
        const std::vector<std::int32_t> Expected{10000, 9700, 9500, 9000, 8800, 8500, 8000, 7500, 7000, 6500};
        EXPECT_EQ(ScoresOnDisk(RankFile), Expected);
    }
    EXPECT_EQ(KindAt(LockFile), Planted);
    EXPECT_EQ(ReadBytes(Notes), "the player's notes\n");
    close(Release);
    close(Answer);
    waitpid(Child, nullptr, 0);
}

const TPlantedLockCase PlantedLocks[] = {
    {"Folder", [](const QByteArray& Lock, const QByteArray&) { return mkdir(Lock.constData(), 0777) == 0; }},
    {"Fifo", [](const QByteArray& Lock, const QByteArray&) { return mkfifo(Lock.constData(), 0666) == 0; }},
    {"LinkToAFileOfThePlayers",
     [](const QByteArray& Lock, const QByteArray& Notes) { return symlink(Notes.constData(), Lock.constData()) == 0; }},
    {"DanglingLink",
     [](const QByteArray& Lock, const QByteArray&) { return symlink("/nowhere/at/all", Lock.constData()) == 0; }},
    {"FileTheyHoldLocked",
     [](const QByteArray& Lock, const QByteArray&) {
         const int Fd = open(Lock.constData(), O_RDWR | O_CREAT, 0666);
         struct flock Range {};
         Range.l_type = F_WRLCK;
         return Fd >= 0 && fchmod(Fd, 0666) == 0 && fcntl(Fd, F_OFD_SETLK, &Range) == 0;
     }},
};
INSTANTIATE_TEST_SUITE_P(Kinds, PlantedLock, testing::ValuesIn(PlantedLocks),
                         [](const testing::TestParamInfo<TPlantedLockCase>& Info) {
                             return std::string(Info.param.Name);
                         });

// A copy of the player's own that holds the lock far longer than a save
// takes (stopped, or stuck) makes the save fail and say why, rather than
// wait on with the window frozen; the file stays as it was.
TEST(RankFileLock, ACopyThatKeepsItFailsTheSave)
{
    QTemporaryDir Folder;
    const QByteArray RankFile = QFile::encodeName(Folder.filePath(QStringLiteral("Brambooly.dat")));
    WriteBytes(RankFile, TenLines());
    ASSERT_EQ(WriteRankFile(RankFile, ReadRankText(TenLines())), QString());
    const int Lock = open(QFile::encodeName(Folder.filePath(LockFileOf(RankFile))).constData(), O_RDWR);
    ASSERT_GE(Lock, 0);
    struct flock Range {};
    Range.l_type = F_WRLCK;
    ASSERT_EQ(fcntl(Lock, F_OFD_SETLK, &Range), 0);
    const QString Error = SaveWithANewScore(RankFile);
    close(Lock);
    EXPECT_TRUE(Error.contains(QStringLiteral("another copy of the program keeps it locked"))) << Error.toStdString();
    EXPECT_EQ(ReadBytes(RankFile), TenLines());
    EXPECT_EQ(SaveWithANewScore(RankFile), QString());
}

} // namespace
