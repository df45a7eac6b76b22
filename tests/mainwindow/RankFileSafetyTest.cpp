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
QString SaveWithANewScore(const QString& RankFile)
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
    const QString RankFile = Disk.Path(QStringLiteral("Brambooly.dat"));
    const QByteArray Old = TenLines();
};

TEST_F(FullDisk, SaveAtAGamesEndFailsAndKeepsTheOldFile)
{
    ExpectFailedSave(SaveWithANewScore(RankFile), ENOSPC, RankFile, Old, {QStringLiteral("filler")});
}

TEST_F(FullDisk, SaveAtExitFailsAndKeepsTheOldFile)
{
    TRanking Ranking;
    ASSERT_EQ(Ranking.Load(RankFile), QString());
    ExpectFailedSave(Ranking.Save(RankFile), ENOSPC, RankFile, Old, {QStringLiteral("filler")});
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
    const QString RankFile = Folder.filePath(QStringLiteral("Brambooly.dat"));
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
    const QString RankFile = Folder.filePath(QStringLiteral("Brambooly.dat"));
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
    const QString RankFile = Folder.filePath(QStringLiteral("Brambooly.dat"));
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

class LargeRankFile : public testing::Test {
protected:
    QTemporaryDir Folder;
    const QString RankFile = Folder.filePath(QStringLiteral("Brambooly.dat"));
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
    const QString RankFile = Folder.filePath(QStringLiteral("Brambooly.dat"));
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

    const QString SaveTo = ChooseRankPlace(Program, Root.filePath(QStringLiteral("data"))).FileName;
    EXPECT_EQ(SaveTo, Data);
    EXPECT_EQ(RankFileToRead(Program, SaveTo), Beside);
    TRanking Ranking;
    ASSERT_EQ(Ranking.Load(RankFileToRead(Program, SaveTo)), QString());
    EnterScore(Ranking, 20000);
    ASSERT_EQ(Ranking.Save(SaveTo), QString());
    EXPECT_EQ(ReadBytes(Beside), TenLines());
    EXPECT_EQ(ReadBytes(Data), WriteRankText(Ranking.Records()));
    EXPECT_EQ(Ranking.Records().size(), 10u);

    // The next start reads the data folder's file, even with the old one there.
    EXPECT_EQ(RankFileToRead(Program, SaveTo), Data);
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
        EXPECT_EQ(ChooseRankPlace(QString::fromLatin1(Program), Data.path()).FileName,
                  Data.filePath(QStringLiteral("Brambooly.dat")));
        EXPECT_EQ(RankFileToRead(QString::fromLatin1(Program), Data.filePath(QStringLiteral("Brambooly.dat"))),
                  Data.filePath(QStringLiteral("Brambooly.dat")));
    }
}

// A program whose path is not text has no file beside it it could name:
// never a hidden ".dat" in the current folder, always its own name in the
// data folder.
TEST(RankFileOfAProgramWithoutATextPath, LivesInTheDataFolderUnderTheProgramsName)
{
    QTemporaryDir Data;
    const QString SaveTo = ChooseRankPlace(QString(), Data.path()).FileName;
    EXPECT_EQ(SaveTo, Data.filePath(QStringLiteral("Brambooly.dat")));
    EXPECT_EQ(RankFileToRead(QString(), SaveTo), SaveTo);
}

// A folder that refuses to be flushed (some file systems do) after the file
// took its place: the save stands, says so, and enters no score twice.
TEST(FolderThatCannotBeFlushed, EachScoreIsWrittenOnce)
{
    QTemporaryDir Folder;
    const QString RankFile = Folder.filePath(QStringLiteral("Brambooly.dat"));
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
    for (const char* Save : {"at the game's end", "at exit", "once more"}) {
        SCOPED_TRACE(Save);
        EXPECT_TRUE(Ranking.Save(RankFile).contains(QStringLiteral("could not be flushed")));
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
    const QString RankFile = Folder.filePath(QStringLiteral("Brambooly.dat"));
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

// New files that a killed copy left are removed at the next save; a live
// copy's, and everything else, stay.
TEST(NewRankFile, LeftOversOfEndedCopiesAreRemovedAtTheNextSave)
{
    QTemporaryDir Folder;
    const QString RankFile = Folder.filePath(QStringLiteral("Brambooly.dat"));
    WriteBytes(RankFile, TenLines());
    const QString Dead = NewFileOf(RankFile, EndedProcess(), 0);
    const QString Live = NewFileOf(RankFile, getppid(), 3);
    const QString Notes = Folder.filePath(QStringLiteral(".Brambooly.dat.notes"));
    const QString Visible = Folder.filePath(QStringLiteral("Brambooly.dat.1.0"));
    for (const QString& File : {Dead, Live, Notes, Visible})
        WriteBytes(File, "partial");
    ASSERT_EQ(SaveWithANewScore(RankFile), QString());
    EXPECT_FALSE(QFileInfo::exists(Dead));
    for (const QString& File : {Live, Notes, Visible})
        EXPECT_TRUE(QFileInfo::exists(File)) << File.toStdString();
}

// Copies killed at any moment of their saves, again and again: whatever
// they left, the next save clears, and the file is always a whole ranking.
TEST(NewRankFile, CopiesKilledWhileSavingLeaveNothingBehind)
{
    QTemporaryDir Folder;
    const QString RankFile = Folder.filePath(QStringLiteral("Brambooly.dat"));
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

// What a user can do to a folder of the player's without writing in it.
struct TOtherUser {
    uid_t Uid;
    gid_t Gid;
};

std::optional<TOtherUser> NobodyWhenRoot()
{
    const passwd* Nobody = getpwnam("nobody");
    if (geteuid() != 0 || !Nobody)
        return std::nullopt;
    return TOtherUser{Nobody->pw_uid, Nobody->pw_gid};
}

// Runs Act as the other user in a process of its own, which then holds on
// until Release is closed. Returns the process; Act's answer byte comes
// through Answer.
pid_t RunAs(const TOtherUser& User, const std::function<char()>& Act, int& Answer, int& Release)
{
    int ToParent[2], FromParent[2];
    if (pipe(ToParent) != 0 || pipe(FromParent) != 0)
        return -1;
    const pid_t Child = fork();
    if (Child == 0) {
        close(ToParent[0]);
        close(FromParent[1]);
        if (setgid(User.Gid) != 0 || setuid(User.Uid) != 0)
            _exit(1);
        const char Said = Act();
        [[maybe_unused]] const ssize_t Sent = write(ToParent[1], &Said, 1);
        char Ignored;
        [[maybe_unused]] const ssize_t Got = read(FromParent[0], &Ignored, 1);
        _exit(0);
    }
    close(ToParent[1]);
    close(FromParent[0]);
    Answer = ToParent[0];
    Release = FromParent[1];
    return Child;
}

// Another user may read the player's folder, and once locked the folder
// itself to keep every save out; the lock the copies share now is one that
// user cannot take, and a lock file of theirs in its place is not obeyed.
TEST(RankFileLock, NoOtherUserCanHoldIt)
{
    const std::optional<TOtherUser> Other = NobodyWhenRoot();
    if (!Other)
        GTEST_SKIP() << "needs root, to act as a second user";
    for (const bool PlantedLockFile : {false, true}) {
        SCOPED_TRACE(PlantedLockFile ? "a lock file of theirs in its place" : "the player's own lock file");
        QTemporaryDir Folder;
        const QString RankFile = Folder.filePath(QStringLiteral("Brambooly.dat"));
        WriteBytes(RankFile, TenLines());
        const QByteArray LockFile = QFile::encodeName(Folder.filePath(LockFileOf(RankFile)));
        // Open to all where the other user plants a file, readable otherwise.
        ASSERT_EQ(chmod(QFile::encodeName(Folder.path()).constData(), PlantedLockFile ? 01777 : 0755), 0);
        if (!PlantedLockFile) {
            ASSERT_EQ(WriteRankFile(RankFile, ReadRankText(TenLines())), QString());
        }
        const QByteArray FolderPath = QFile::encodeName(Folder.path());
        int Answer = -1, Release = -1;
        const pid_t Child = RunAs(
            *Other,
            [&] {
                const int Dir = open(FolderPath.constData(), O_RDONLY | O_DIRECTORY);
                const bool FolderLocked = Dir >= 0 && flock(Dir, LOCK_EX | LOCK_NB) == 0;
                const int Lock = open(LockFile.constData(), O_RDWR | O_CREAT, 0666);
                if (Lock >= 0)
                    fchmod(Lock, 0666);
                struct flock Range {};
                Range.l_type = F_WRLCK;
                const bool FileLocked = Lock >= 0 && fcntl(Lock, F_OFD_SETLK, &Range) == 0;
                return static_cast<char>('0' + (FolderLocked ? 1 : 0) + (FileLocked ? 2 : 0));
            },
            Answer, Release);
        ASSERT_GT(Child, 0);
        char Said = 0;
        ASSERT_EQ(read(Answer, &Said, 1), 1);
        EXPECT_EQ(Said, PlantedLockFile ? '3' : '1') << "1: the folder locked, 2: the lock file locked";
        EXPECT_EQ(SaveWithANewScore(RankFile), QString());
        EXPECT_TRUE(ReadBytes(RankFile).startsWith("20000,1,"));
        close(Release);
        close(Answer);
        waitpid(Child, nullptr, 0);
    }
}

// A copy of the player's own that holds the lock far longer than a save
// takes (stopped, or stuck) makes the save fail and say why, rather than
// wait on with the window frozen; the file stays as it was.
TEST(RankFileLock, ACopyThatKeepsItFailsTheSave)
{
    QTemporaryDir Folder;
    const QString RankFile = Folder.filePath(QStringLiteral("Brambooly.dat"));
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

// Links in a folder open to all, as the kernel's own protection judges
// them: followed when they are the player's or the folder owner's, refused
// (and both left alone) when another user put them there; elsewhere any
// link is followed.
struct TPlantedLinkCase {
    const char* Name;
    mode_t FolderMode;
    bool FolderIsTheOthers;
    bool LinkIsTheOthers;
    bool Followed;
};

void PrintTo(const TPlantedLinkCase& Case, std::ostream* Out) { *Out << Case.Name; }

class LinkInASharedFolder : public testing::TestWithParam<TPlantedLinkCase> {};

TEST_P(LinkInASharedFolder, IsFollowedOnlyWhereTheKernelWould)
{
    const std::optional<TOtherUser> Other = NobodyWhenRoot();
    if (!Other)
        GTEST_SKIP() << "needs root, to give the link and folder another owner";
    const TPlantedLinkCase& Case = GetParam();
    QTemporaryDir Shared, Private;
    const QByteArray SharedPath = QFile::encodeName(Shared.path());
    ASSERT_EQ(chmod(SharedPath.constData(), Case.FolderMode), 0);
    if (Case.FolderIsTheOthers) {
        ASSERT_EQ(chown(SharedPath.constData(), Other->Uid, Other->Gid), 0);
    }
    const QString Notes = Private.filePath(QStringLiteral("notes.txt"));
    WriteBytes(Notes, "the player's own notes\n");
    const QString RankFile = Shared.filePath(QStringLiteral("Brambooly.dat"));
    ASSERT_TRUE(QFile::link(Notes, RankFile));
    if (Case.LinkIsTheOthers) {
        ASSERT_EQ(lchown(QFile::encodeName(RankFile).constData(), Other->Uid, Other->Gid), 0);
    }

    TRanking Ranking;
    const QString LoadError = Ranking.Load(RankFile);
    EnterScore(Ranking, 20000);
    const QString SaveError = Ranking.Save(RankFile);
    EXPECT_EQ(KindAt(RankFile), static_cast<mode_t>(S_IFLNK));
    if (Case.Followed) {
        EXPECT_EQ(LoadError, QString());
        EXPECT_EQ(SaveError, QString());
        EXPECT_TRUE(ReadBytes(Notes).startsWith("20000,1,"));
    } else {
        EXPECT_TRUE(LoadError.contains(QStringLiteral("not a ranking file"))) << LoadError.toStdString();
        EXPECT_TRUE(SaveError.contains(QStringLiteral("not saved"))) << SaveError.toStdString();
        EXPECT_EQ(ReadBytes(Notes), "the player's own notes\n");
        EXPECT_TRUE(WriteRankFile(RankFile, {}).contains(QStringLiteral("not a ranking file")));
        EXPECT_EQ(ReadBytes(Notes), "the player's own notes\n");
    }
}

const TPlantedLinkCase PlantedLinks[] = {
    {"OthersLinkInTheStickyFolderOfThePlayer", 01777, false, true, false},
    {"OthersLinkInTheirOwnStickyFolder", 01777, true, true, true},
    {"PlayersLinkInAStickyFolder", 01777, true, false, true},
    {"OthersLinkInAFolderWithoutTheStickyBit", 0777, false, true, true},
    {"OthersLinkInAStickyFolderOnlyThePlayerWrites", 01755, false, true, true},
};
INSTANTIATE_TEST_SUITE_P(Cases, LinkInASharedFolder, testing::ValuesIn(PlantedLinks),
                         [](const testing::TestParamInfo<TPlantedLinkCase>& Info) {
                             return std::string(Info.param.Name);
                         });

} // namespace
