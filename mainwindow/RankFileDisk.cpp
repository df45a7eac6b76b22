// The ranking file on disk, through the system's calls: the checks Qt's file
// classes do not make (the kind of file, its size, every step of the flush)
// and the lock that keeps two copies of the program from losing each other's
// scores.
#include "mainwindow/RankFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <utility>

#include <QDir>
#include <QFile>

#include "platform/widgets/PathBytes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int (*FlushToDisk)(int) = fsync;

// A descriptor closed when it goes out of scope; Close reports the error of
// a close that matters (the last step of a write).
class TFd {
public:
    explicit TFd(int Fd = -1) : Fd(Fd) {}
    TFd(TFd&& Other) noexcept : Fd(std::exchange(Other.Fd, -1)) {}
    TFd& operator=(TFd&& Other) noexcept
    {
        std::swap(Fd, Other.Fd);
        return *this;
    }
    ~TFd()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    int Get() const { return Fd; }
    bool Valid() const { return Fd >= 0; }
    bool Close() { return ::close(std::exchange(Fd, -1)) == 0; }

private:
    int Fd;
};

QString ShownPath(const QString& FileName) { return QDir::toNativeSeparators(FileName); }
QString SystemError(int Error) { return QString::fromLocal8Bit(std::strerror(Error)); }

QString KindOfNonFile(mode_t Mode)
{
    if (S_ISDIR(Mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(Mode))
        return QStringLiteral("a named pipe");
    if (S_ISSOCK(Mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(Mode) || S_ISBLK(Mode))
        return QStringLiteral("a device");
    return QStringLiteral("not a regular file");
}

QString NotARankFile(const QString& FileName, const QString& Kind)
{
    return QStringLiteral("\"%1\" is %2, not a ranking file; it is left alone.").arg(ShownPath(FileName), Kind);
}

QString TooLarge(const QString& FileName)
{
    return QStringLiteral("\"%1\" is larger than any ranking file (over %2 bytes); it is left alone.")
        .arg(ShownPath(FileName))
        .arg(MaxRankFileSize);
}

QString CannotRead(const QString& FileName, int Error)
{
    return QStringLiteral("Cannot read the ranking file \"%1\": %2.").arg(ShownPath(FileName), SystemError(Error));
}

QString CannotSave(const QString& FileName, const QString& Reason)
{
    return QStringLiteral("Cannot save the ranking file \"%1\": %2. An earlier ranking file is left as it was.")
        .arg(ShownPath(FileName), Reason);
}

// What lies at a path, links followed. Absent is no error; a link that leads
// nowhere, and anything but a regular file, is.
enum class TPathKind { Absent, RegularFile, Other };

TPathKind KindAt(const QByteArray& Path, const QString& FileName, QString& Error)
{
    struct stat Status;
    if (stat(Path.constData(), &Status) == 0) {
        if (S_ISREG(Status.st_mode))
            return TPathKind::RegularFile;
        Error = NotARankFile(FileName, KindOfNonFile(Status.st_mode));
        return TPathKind::Other;
    }
    const int StatError = errno;
    if (StatError == ENOENT && lstat(Path.constData(), &Status) != 0)
        return TPathKind::Absent;
    Error = StatError == ENOENT ? NotARankFile(FileName, QStringLiteral("a link that leads nowhere"))
                                : CannotRead(FileName, StatError);
    return TPathKind::Other;
}

QByteArray BaseNameOf(const QByteArray& Path) { return Path.mid(Path.lastIndexOf('/') + 1); }

// In a folder where anyone may add entries but only remove their own (a
// sticky folder open to all, like /tmp), a link is followed only where the
// kernel's own protection would follow it: when it is the player's or the
// folder owner's. Another user's link there could point the ranking at any
// file of the player's, which the save would then replace.
bool IsPlantedLink(const QByteArray& LinkPath, const struct stat& Link)
{
    struct stat Folder;
    if (stat(FolderOf(LinkPath).constData(), &Folder) != 0)
        return false;
    const bool OpenToAll = (Folder.st_mode & S_ISVTX) != 0 && (Folder.st_mode & S_IWOTH) != 0;
    return OpenToAll && Link.st_uid != geteuid() && Link.st_uid != Folder.st_uid;
}

// Where a link points, as a path from the link's own folder; empty when it
// cannot be read.
QByteArray LinkTarget(const QByteArray& LinkPath)
{
    QByteArray Target(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t Length = readlink(LinkPath.constData(), Target.data(), static_cast<size_t>(Target.size()));
        if (Length < 0)
            return {};
        if (Length < Target.size()) {
            Target.resize(Length);
            break;
        }
        Target.resize(Target.size() * 2);
    }
    return Target.startsWith('/') ? Target : FolderOf(LinkPath) + Target;
}

// As many links in a row as the kernel itself follows.
constexpr int MaxLinksInARow = 40;

// The path of the file a chain of links leads to (the path itself when it is
// no link), every link on the way checked; Refusal says why the chain must
// not be followed.
struct TLinkEnd {
    QByteArray Path;
    QString Refusal;
};

TLinkEnd FollowLinks(const QByteArray& Path, const QString& FileName)
{
    QByteArray Current = Path;
    for (int Hop = 0; Hop < MaxLinksInARow; ++Hop) {
        struct stat Status;
        if (lstat(Current.constData(), &Status) != 0 || !S_ISLNK(Status.st_mode))
            return {Current, {}};
        if (IsPlantedLink(Current, Status))
            return {Current, NotARankFile(FileName, QStringLiteral("a link that another user put in a shared folder"))};
        QByteArray Next = LinkTarget(Current);
        if (Next.isEmpty())
            return {Current, {}}; // the kind check below says what is wrong with it
        Current = std::move(Next);
    }
    return {Current, NotARankFile(FileName, QStringLiteral("a loop of links"))};
}

// Reads what the descriptor holds, at most MaxRankFileSize bytes; whatever
// the file claims or does, no more is read or kept.
QString ReadBounded(int Fd, const QString& FileName, QByteArray& Content)
{
    struct stat Status;
    if (fstat(Fd, &Status) != 0)
        return CannotRead(FileName, errno);
    // Checked again on what was opened: the path may have changed meanwhile.
    if (!S_ISREG(Status.st_mode))
        return NotARankFile(FileName, KindOfNonFile(Status.st_mode));
    if (Status.st_size > MaxRankFileSize)
        return TooLarge(FileName);
    Content.resize(MaxRankFileSize + 1);
    qint64 Taken = 0;
    while (Taken < Content.size()) {
        const ssize_t Got = read(Fd, Content.data() + Taken, static_cast<size_t>(Content.size() - Taken));
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got < 0)
            return CannotRead(FileName, errno);
        if (Got == 0)
            break;
        Taken += Got;
    }
    if (Taken > MaxRankFileSize)
        return TooLarge(FileName);
    Content.resize(Taken);
    return {};
}

// The file a path leads to, checked: Error says why it is no ranking file
// (or cannot be looked at); Exists, whether there is a file to read.
struct TCheckedPath {
    QByteArray Path;
    QString Error;
    bool Exists = false;
};

TCheckedPath CheckRankPath(const QByteArray& Path, const QString& FileName)
{
    const TLinkEnd End = FollowLinks(Path, FileName);
    if (!End.Refusal.isEmpty())
        return {End.Path, End.Refusal};
    QString Error;
    const TPathKind Kind = KindAt(End.Path, FileName, Error);
    if (Kind == TPathKind::Absent && End.Path != Path)
        return {End.Path, NotARankFile(FileName, QStringLiteral("a link that leads nowhere"))};
    return {End.Path, Error, Kind == TPathKind::RegularFile};
}

QString ReadRankPath(const QByteArray& Path, const QString& FileName, std::vector<TRankRecord>& Records)
{
    Records.clear();
    const TCheckedPath File = CheckRankPath(Path, FileName);
    if (!File.Exists)
        return File.Error;
    // Without blocking, and without following a link: should a FIFO or a
    // link take the file's place after the checks, opening it still returns
    // at once, and the check below or the open itself refuses it.
    TFd Fd(open(File.Path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW));
    if (!Fd.Valid())
        return CannotRead(FileName, errno);
    QByteArray Content;
    QString Error = ReadBounded(Fd.Get(), FileName, Content);
    if (Error.isEmpty())
        Records = ReadRankText(Content);
    return Error;
}

// Another copy holds the lock only while it saves, a matter of milliseconds;
// one that holds it longer is stopped or stuck, and waiting on would freeze
// this one's window: after a quarter of a second the save gives up.
constexpr int LockAttempts = 25;
constexpr long LockRetryNanoseconds = 10'000'000;

QByteArray LockFileOf(const QByteArray& Target) { return FolderOf(Target) + '.' + BaseNameOf(Target) + ".lock"; }

// Opens the lock file that the copies of the program share, creating it for
// the player alone. Only a regular file of the player's, reached without a
// link, serves: a write lock on it needs the right to write it, which no
// other user has, so no one else can keep the player from saving.
TFd OpenLockFile(const QByteArray& Target)
{
    TFd Lock(
        open(LockFileOf(Target).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
    struct stat Status;
    if (Lock.Valid() && (fstat(Lock.Get(), &Status) != 0 || !S_ISREG(Status.st_mode) || Status.st_uid != geteuid()))
        return TFd();
    return Lock;
}

bool TryWriteLock(int Fd)
{
    struct flock Range {};
    Range.l_type = F_WRLCK;
    Range.l_whence = SEEK_SET;
    // Locks of the open file, not of the process: two saves in one process
    // keep each other out too, and closing another descriptor of the file
    // releases nothing.
    return fcntl(Fd, F_OFD_SETLK, &Range) == 0;
}

// Takes the lock of the copies that share Target into Locked; returns the
// error text, empty on success. The lock is not the ranking file's own: the
// file is replaced at every save, and a lock on the old one would not stop
// a copy that opened the new one. Where no lock file can be had (a
// read-only folder, another user's file in its place) or the file system
// keeps no locks, saving goes on without one and says what fails, if
// anything does.
QString LockRankFile(const QByteArray& Target, const QString& FileName, TFd& Locked)
{
    Locked = OpenLockFile(Target);
    if (!Locked.Valid())
        return {};
    for (int Attempt = 0; Attempt < LockAttempts; ++Attempt) {
        if (TryWriteLock(Locked.Get()))
            return {};
        if (errno != EAGAIN && errno != EACCES && errno != EINTR)
            return {};
        const timespec Pause{0, LockRetryNanoseconds};
        nanosleep(&Pause, nullptr);
    }
    return CannotSave(FileName, QStringLiteral("another copy of the program keeps it locked"));
}

bool WriteAll(int Fd, QByteArrayView Text)
{
    while (!Text.empty()) {
        const ssize_t Written = write(Fd, Text.data(), static_cast<size_t>(Text.size()));
        if (Written < 0 && errno == EINTR)
            continue;
        if (Written <= 0)
            return false;
        Text = Text.sliced(Written);
    }
    return true;
}

// The name a new file has in the folder between its being written and its
// taking the ranking file's place: ".NAME.PID.N", hidden, and telling which
// process wrote it. Its start, the same for every writer:
QByteArray NewFileStem(const QByteArray& Base) { return '.' + Base + '.'; }

QByteArray NewFileName(const QByteArray& Target, int Attempt)
{
    return FolderOf(Target) + NewFileStem(BaseNameOf(Target)) + QByteArray::number(getpid()) + '.' +
           QByteArray::number(Attempt);
}

// The process that wrote a new file, from its name; 0 for any other name.
pid_t WriterOf(const QByteArray& EntryName, const QByteArray& Base)
{
    const QByteArray Stem = NewFileStem(Base);
    if (!EntryName.startsWith(Stem))
        return 0;
    const QList<QByteArray> Parts = EntryName.mid(Stem.size()).split('.');
    if (Parts.size() != 2)
        return 0;
    bool PidRead = false, AttemptRead = false;
    const int Pid = Parts[0].toInt(&PidRead);
    Parts[1].toUInt(&AttemptRead);
    return PidRead && AttemptRead && Pid > 0 ? Pid : 0;
}

bool HasEnded(pid_t Process) { return kill(Process, 0) != 0 && errno == ESRCH; }

// Removes the new files that a copy killed in the middle of its save left
// behind: the player's own regular files whose writer has ended. A live
// writer's file is left alone, and so is everything else in the folder.
void RemoveLeftNewFiles(const QByteArray& Target)
{
    const QByteArray Folder = FolderOf(Target);
    const QByteArray Base = BaseNameOf(Target);
    DIR* Entries = opendir(Folder.constData());
    if (!Entries)
        return;
    while (const dirent* Entry = readdir(Entries)) {
        const QByteArray Name(Entry->d_name);
        const pid_t Writer = WriterOf(Name, Base);
        struct stat Status;
        const QByteArray Path = Folder + Name;
        if (Writer > 0 && Writer != getpid() && lstat(Path.constData(), &Status) == 0 && S_ISREG(Status.st_mode) &&
            Status.st_uid == geteuid() && HasEnded(Writer))
            unlink(Path.constData());
    }
    closedir(Entries);
}

// A file in Target's folder that has no name yet, so that a crash before it
// is named leaves nothing behind; none where the file system has no such
// files, or where it could not be named later (without /proc, as in a bare
// chroot).
TFd CreateUnnamedFile(const QByteArray& Target)
{
    if (access("/proc/self/fd", X_OK) != 0)
        return TFd();
    return TFd(open(FolderOf(Target).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
}

// Gives Name the new file's names in turn until Make, made under one,
// succeeds, or fails for another reason than the name being taken (then
// Name is empty).
template <typename TMake>
bool MakeUnderNewName(const QByteArray& Target, QByteArray& Name, TMake Make)
{
    for (int Attempt = 0;; ++Attempt) {
        Name = NewFileName(Target, Attempt);
        if (Make(Name))
            return true;
        if (errno != EEXIST) {
            Name.clear();
            return false;
        }
    }
}

// A new named file beside Target that no other process uses.
TFd CreateNamedFile(const QByteArray& Target, QByteArray& Name)
{
    TFd File;
    MakeUnderNewName(Target, Name, [&File](const QByteArray& Tried) {
        File = TFd(open(Tried.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        return File.Valid();
    });
    return File;
}

// Gives the unnamed file a name beside Target, for the rename that puts it
// in Target's place.
bool NameUnnamedFile(int Fd, const QByteArray& Target, QByteArray& Name)
{
    const QByteArray Self = "/proc/self/fd/" + QByteArray::number(Fd);
    return MakeUnderNewName(Target, Name, [&Self](const QByteArray& Tried) {
        return linkat(AT_FDCWD, Self.constData(), AT_FDCWD, Tried.constData(), AT_SYMLINK_FOLLOW) == 0;
    });
}

// The new file keeps the permissions the earlier one had.
void TakePermissionsOf(const QByteArray& Target, int Fd)
{
    struct stat Earlier;
    if (stat(Target.constData(), &Earlier) == 0)
        fchmod(Fd, Earlier.st_mode & 07777);
}

bool WriteAndFlush(TFd& File, QByteArrayView Text)
{
    return WriteAll(File.Get(), Text) && FlushToDisk(File.Get()) == 0;
}

// Writes Text to a new file beside Target and flushes it to the disk; on
// success Name is the new file's name. The file gets its name only once it
// is whole where the file system allows, and is gone again on failure.
// Returns the reason of a failure, empty on success.
QString WriteNewFile(const QByteArray& Target, QByteArrayView Text, QByteArray& Name)
{
    Name.clear();
    TFd File = CreateUnnamedFile(Target);
    const bool Unnamed = File.Valid();
    if (!Unnamed)
        File = CreateNamedFile(Target, Name);
    if (!File.Valid())
        return SystemError(errno);
    TakePermissionsOf(Target, File.Get());
    int Error = 0;
    if (!WriteAndFlush(File, Text) || (Unnamed && !NameUnnamedFile(File.Get(), Target, Name)))
        Error = errno;
    if (!File.Close() && Error == 0)
        Error = errno;
    if (Error == 0)
        return {};
    if (!Name.isEmpty())
        unlink(Name.constData());
    return SystemError(Error);
}

// Flushes the folder's entries, where the new file's name is; a folder that
// cannot be flushed does not undo the save.
QString FlushFolder(const QByteArray& Target, const QString& FileName)
{
    TFd Folder(open(FolderOf(Target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (Folder.Valid() && FlushToDisk(Folder.Get()) == 0)
        return {};
    return QStringLiteral("The ranking file \"%1\" was written, but its folder could not be flushed to the disk: %2.")
        .arg(ShownPath(FileName), SystemError(errno));
}

TRankFileUpdate Replace(const QByteArray& Target, const QByteArray& Text, const QString& FileName)
{
    QByteArray NewName;
    const QString Reason = WriteNewFile(Target, Text, NewName);
    if (!Reason.isEmpty())
        return {CannotSave(FileName, Reason), false};
    if (rename(NewName.constData(), Target.constData()) != 0) {
        const int RenameError = errno;
        unlink(NewName.constData());
        return {CannotSave(FileName, SystemError(RenameError)), false};
    }
    return {FlushFolder(Target, FileName), true};
}

} // namespace

QString ReadRankFile(const QString& FileName, std::vector<TRankRecord>& Records)
{
    return ReadRankPath(QFile::encodeName(FileName), FileName, Records);
}

TRankFileUpdate UpdateRankFile(const QString& FileName, const TRankMerge& Merge)
{
    const QByteArray Path = QFile::encodeName(FileName);
    // What is no ranking file is refused before anything is made beside it.
    const TCheckedPath Target = CheckRankPath(Path, FileName);
    if (!Target.Error.isEmpty())
        return {Target.Error, false};
    TFd Lock;
    QString Error = LockRankFile(Target.Path, FileName, Lock);
    if (!Error.isEmpty())
        return {Error, false};
    RemoveLeftNewFiles(Target.Path);
    std::vector<TRankRecord> OnDisk;
    Error = ReadRankPath(Path, FileName, OnDisk);
    if (!Error.isEmpty())
        return {Error, false};
    return Replace(Target.Path, WriteRankText(Merge(OnDisk)), FileName);
}

QString WriteRankFile(const QString& FileName, const std::vector<TRankRecord>& Records)
{
    return UpdateRankFile(FileName, [&Records](const std::vector<TRankRecord>&) { return Records; }).Error;
}

void SetRankFileFlush(int (*Flush)(int Fd)) { FlushToDisk = Flush ? Flush : fsync; }
