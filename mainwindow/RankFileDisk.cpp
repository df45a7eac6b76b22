// The ranking file on disk, through the system's calls: the checks Qt's file
// classes do not make (the kind of file, its size) and the lock that keeps
// two copies of the program from losing each other's scores.
#include "mainwindow/RankFile.h"

#include <cerrno>
#include <ctime>

#include <QFile>

#include "mainwindow/RankFileHelpers.h"
#include "mainwindow/RankReplace.h"
#include "mainwindow/RankTrust.h"
#include "platform/widgets/PathBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads what the descriptor holds, at most MaxRankFileSize bytes; whatever
// the file claims or does, no more is read or kept.
QString ReadBounded(int Fd, const QByteArray& FileName, QByteArray& Content)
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

QString ReadRankPath(const QByteArray& Path, std::vector<TRankRecord>& Records)
{
    Records.clear();
    const TCheckedPath File = CheckRankPath(Path);
    if (!File.Exists)
        return File.Error;
    // Without blocking, and without following a link: should a FIFO or a
    // link take the file's place after the checks, opening it still returns
    // at once, and the check below or the open itself refuses it.
    TFd Fd(open(File.Path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW));
    if (!Fd.Valid())
        return CannotRead(Path, errno);
    QByteArray Content;
    QString Error = ReadBounded(Fd.Get(), Path, Content);
    if (Error.isEmpty())
        Records = ReadRankText(Content);
    return Error;
}

// Another copy holds the lock only while it saves, a matter of milliseconds;
// one that holds it longer is stopped or stuck, and waiting on would freeze
// this one's window: after a quarter of a second the save gives up.
constexpr int LockAttempts = 25;
constexpr long LockRetryNanoseconds = 10'000'000;

QByteArray LockFileOf(const QByteArray& Target)
{
    return FolderOf(Target) + '.' + Target.mid(Target.lastIndexOf('/') + 1) + ".lock";
}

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
QString LockRankFile(const QByteArray& Target, const QByteArray& FileName, TFd& Locked)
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

} // namespace

QString ReadRankFile(const QString& FileName, std::vector<TRankRecord>& Records)
{
    return ReadRankPath(QFile::encodeName(FileName), Records);
}

TRankFileUpdate UpdateRankFile(const QString& FileName, const TRankMerge& Merge)
{
    const QByteArray Path = QFile::encodeName(FileName);
    // What is no ranking file is refused before anything is made beside it.
    const TCheckedPath Target = CheckRankPath(Path);
    if (!Target.Error.isEmpty())
        return {Target.Error, false};
    TFd Lock;
    QString Error = LockRankFile(Target.Path, Path, Lock);
    if (!Error.isEmpty())
        return {Error, false};
    RemoveLeftNewFiles(Target.Path);
    std::vector<TRankRecord> OnDisk;
    Error = ReadRankPath(Path, OnDisk);
    if (!Error.isEmpty())
        return {Error, false};
    return ReplaceFile(Target.Path, WriteRankText(Merge(OnDisk)), Path);
}

QString WriteRankFile(const QString& FileName, const std::vector<TRankRecord>& Records)
{
    return UpdateRankFile(FileName, [&Records](const std::vector<TRankRecord>&) { return Records; }).Error;
}
