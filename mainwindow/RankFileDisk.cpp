// The ranking file on disk, through the system's calls: the checks Qt's file
// classes do not make (the kind of file, its size, every step of the flush)
// and the lock that keeps two copies of the program from losing each other's
// scores.
#include "RankFile.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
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
    Error = StatError == ENOENT ? NotARankFile(FileName, QStringLiteral("a link that leads nowhere")) : CannotRead(FileName, StatError);
    return TPathKind::Other;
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

QString ReadRankPath(const QByteArray& Path, const QString& FileName, std::vector<TRankRecord>& Records)
{
    Records.clear();
    QString Error;
    const TPathKind Kind = KindAt(Path, FileName, Error);
    if (Kind != TPathKind::RegularFile)
        return Error;
    // Without blocking: should a FIFO take the file's place after the check,
    // opening it still returns at once, and the check below refuses it.
    TFd File(open(Path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!File.Valid())
        return CannotRead(FileName, errno);
    QByteArray Content;
    Error = ReadBounded(File.Get(), FileName, Content);
    if (Error.isEmpty())
        Records = ReadRankText(Content);
    return Error;
}

// The path of the file a link leads to, or the path itself when it is none.
QByteArray FollowLinks(const QByteArray& Path)
{
    struct stat Status;
    if (lstat(Path.constData(), &Status) != 0 || !S_ISLNK(Status.st_mode))
        return Path;
    char* Resolved = realpath(Path.constData(), nullptr);
    if (!Resolved)
        return Path; // a link to nothing: refused when its kind is looked at
    QByteArray Target(Resolved);
    free(Resolved);
    return Target;
}

QByteArray FolderOf(const QByteArray& Path)
{
    const qsizetype Slash = Path.lastIndexOf('/');
    if (Slash < 0)
        return ".";
    return Slash == 0 ? QByteArray("/") : Path.left(Slash);
}

// Another copy holds the lock only while it saves, a matter of milliseconds;
// one that holds it far longer is stuck, and waiting on would hang this one.
constexpr int LockAttempts = 500;
constexpr long LockRetryNanoseconds = 10'000'000;

// Opens the folder into Locked and locks it; returns the error text, empty
// on success. The lock is taken on the folder, not on the file: the file is
// replaced by a new one at every save, and a lock on the old one would not
// stop a copy that opened the new one. Where the folder's file system keeps
// no locks, saving goes on without one.
QString LockFolder(const QByteArray& Folder, const QString& FileName, TFd& Locked)
{
    Locked = TFd(open(Folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!Locked.Valid())
        return CannotSave(FileName, SystemError(errno));
    for (int Attempt = 0; Attempt < LockAttempts; ++Attempt) {
        if (flock(Locked.Get(), LOCK_EX | LOCK_NB) == 0)
            return {};
        if (errno != EWOULDBLOCK && errno != EINTR)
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

// A new file beside Target that no other process uses, created with the
// permissions the earlier file had.
TFd CreateNewFile(const QByteArray& Target, QByteArray& Name)
{
    struct stat Earlier;
    const bool HadEarlier = stat(Target.constData(), &Earlier) == 0;
    const QByteArray Folder = FolderOf(Target);
    const QByteArray Base = Target.mid(Target.lastIndexOf('/') + 1);
    for (int Attempt = 0;; ++Attempt) {
        Name = Folder + "/." + Base + '.' + QByteArray::number(getpid()) + '.' + QByteArray::number(Attempt);
        TFd File(open(Name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (File.Valid() || errno != EEXIST) {
            if (File.Valid() && HadEarlier)
                fchmod(File.Get(), Earlier.st_mode & 07777);
            return File;
        }
    }
}

// Writes Text to a new file and flushes it to the disk; the new file is gone
// again on failure. Returns the reason of a failure, empty on success.
QString WriteNewFile(const QByteArray& Target, QByteArrayView Text, QByteArray& Name)
{
    TFd File = CreateNewFile(Target, Name);
    if (!File.Valid())
        return SystemError(errno);
    if (WriteAll(File.Get(), Text) && FlushToDisk(File.Get()) == 0 && File.Close())
        return {};
    const int Error = errno;
    unlink(Name.constData());
    return SystemError(Error);
}

} // namespace

QString ReadRankFile(const QString& FileName, std::vector<TRankRecord>& Records)
{
    return ReadRankPath(QFile::encodeName(FileName), FileName, Records);
}

QString UpdateRankFile(const QString& FileName, const TRankMerge& Merge)
{
    const QByteArray Target = FollowLinks(QFile::encodeName(FileName));
    TFd Folder;
    QString Error = LockFolder(FolderOf(Target), FileName, Folder);
    if (!Error.isEmpty())
        return Error;
    std::vector<TRankRecord> OnDisk;
    Error = ReadRankPath(Target, FileName, OnDisk);
    if (!Error.isEmpty())
        return Error;
    QByteArray NewName;
    const QString Reason = WriteNewFile(Target, WriteRankText(Merge(OnDisk)), NewName);
    if (!Reason.isEmpty())
        return CannotSave(FileName, Reason);
    if (rename(NewName.constData(), Target.constData()) != 0) {
        const int RenameError = errno;
        unlink(NewName.constData());
        return CannotSave(FileName, SystemError(RenameError));
    }
    // The new name is in the folder's entries only once they are flushed too.
    if (FlushToDisk(Folder.Get()) != 0)
        return QStringLiteral("The ranking file \"%1\" was written, but its folder could not be flushed to the disk: %2.")
            .arg(ShownPath(FileName), SystemError(errno));
    return {};
}

QString WriteRankFile(const QString& FileName, const std::vector<TRankRecord>& Records)
{
    return UpdateRankFile(FileName, [&Records](const std::vector<TRankRecord>&) { return Records; });
}

void SetRankFileFlush(int (*Flush)(int Fd)) { FlushToDisk = Flush ? Flush : fsync; }
