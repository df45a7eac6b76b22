#include "mainwindow/RankLock.h"

#include <cerrno>
#include <thread>

#include "platform/widgets/PathBytes.h"
#include "platform/widgets/ProgramPath.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::chrono::milliseconds LockRetryPause{10};

// Beside the ranking file, where its folder is the player's alone: no one
// else can make anything there that a copy would take for the lock.
QByteArray LockBeside(const TCheckedPath& File)
{
    if (!IsPrivateFolder(File.Folder))
        return {};
    const QByteArray Name = File.Path.mid(File.Path.lastIndexOf('/') + 1);
    return FolderOf(File.Path) + '.' + Name + ".lock";
}

// In the player's runtime folder, where it is theirs alone; named after the
// ranking's folder, which every path to the file leads to.
QByteArray LockInRuntimeFolder(const TCheckedPath& File)
{
    const QByteArray Runtime = qgetenv("XDG_RUNTIME_DIR");
    bool Missing = false;
    if (!Runtime.startsWith('/') || !CheckPrivateFolder(Runtime, Runtime, Missing).isEmpty() || Missing)
        return {};
    return Runtime + '/' + ProgramName + "-ranking-" + QByteArray::number(File.Folder.st_dev, 16) + '-' +
           QByteArray::number(File.Folder.st_ino, 16) + ".lock";
}

// Opens a lock file, creating it for the player alone. Only a regular file
// of the player's, reached without a link, serves.
TFd OpenLockFile(const QByteArray& Path)
{
    TFd Lock(open(Path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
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

enum class TLockResult { Held, Busy, Unsupported };

TLockResult WaitForLock(int Fd, std::chrono::steady_clock::time_point Deadline)
{
    for (;;) {
        if (TryWriteLock(Fd))
            return TLockResult::Held;
        if (errno != EAGAIN && errno != EACCES && errno != EINTR)
            return TLockResult::Unsupported; // a file system that keeps no locks
        if (std::chrono::steady_clock::now() >= Deadline)
            return TLockResult::Busy;
        std::this_thread::sleep_for(LockRetryPause);
    }
}

} // namespace

QString TRankLock::Take(const TCheckedPath& File, const QByteArray& FileName, std::chrono::milliseconds Wait)
{
    const auto Deadline = std::chrono::steady_clock::now() + Wait;
    // Always in the same order, so that two copies never hold one each.
    for (const QByteArray& Path : {LockBeside(File), LockInRuntimeFolder(File)}) {
        TFd Lock = Path.isEmpty() ? TFd() : OpenLockFile(Path);
        if (!Lock.Valid())
            continue;
        const TLockResult Result = WaitForLock(Lock.Get(), Deadline);
        if (Result == TLockResult::Busy)
            return CannotSave(FileName, QStringLiteral("another copy of the program keeps it locked"));
        if (Result == TLockResult::Held)
            Held.push_back(std::move(Lock));
    }
    if (Held.empty())
        return CannotSave(FileName, QStringLiteral("no lock could be had, beside it or in a private "
                                                   "XDG_RUNTIME_DIR, to keep other copies of the program from "
                                                   "saving at the same time"));
    return {};
}
