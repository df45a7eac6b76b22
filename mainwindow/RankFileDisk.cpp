// The ranking file on disk, through the system's calls: the checks Qt's file
// classes do not make (the kind of file, its place, its size), under the
// lock that keeps two copies of the program from losing each other's scores.
#include "mainwindow/RankFile.h"

#include <algorithm>
#include <cerrno>

#include "mainwindow/RankFileHelpers.h"
#include "mainwindow/RankLock.h"
#include "mainwindow/RankReplace.h"
#include "mainwindow/RankTrust.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The room a read starts with: a real ranking fits, a full one grows it.
constexpr qint64 FirstReadRoom = 4096;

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
    // One byte more than the file claims, to see it end where it says.
    Content.resize(std::max<qint64>(Status.st_size + 1, FirstReadRoom));
    qint64 Taken = 0;
    for (;;) {
        const ssize_t Got = read(Fd, Content.data() + Taken, static_cast<size_t>(Content.size() - Taken));
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got < 0)
            return CannotRead(FileName, errno);
        if (Got == 0)
            break;
        Taken += Got;
        if (Taken > MaxRankFileSize)
            return TooLarge(FileName);
        if (Taken == Content.size())
            Content.resize(std::min<qint64>(Content.size() * 2, MaxRankFileSize + 1));
    }
    Content.resize(Taken);
    return {};
}

// Reads the checked file's bytes; no file, no bytes.
QString ReadChecked(const TCheckedPath& File, const QByteArray& FileName, QByteArray& Content)
{
    Content.clear();
    if (!File.Exists)
        return File.Error;
    // Without blocking, and without following a link: should a FIFO or a
    // link take the file's place after the checks, opening it still returns
    // at once, and the check below or the open itself refuses it.
    TFd Fd(open(File.Path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW));
    if (!Fd.Valid())
        return CannotRead(FileName, errno);
    return ReadBounded(Fd.Get(), FileName, Content);
}

} // namespace

QString ReadRankFile(const QByteArray& FileName, std::vector<TRankRecord>& Records)
{
    Records.clear();
    QByteArray Content;
    QString Error = ReadChecked(CheckRankPath(FileName), FileName, Content);
    if (Error.isEmpty())
        Records = ReadRankText(Content);
    return Error;
}

TRankFileUpdate UpdateRankFile(const QByteArray& FileName, const TRankMerge& Merge, std::chrono::milliseconds LockWait)
{
    // What is no ranking file is refused before anything is made beside it.
    const TCheckedPath Target = CheckRankPath(FileName);
    if (!Target.Error.isEmpty())
        return {Target.Error, false};
    TRankLock Lock;
    QString Error = Lock.Take(Target, FileName, LockWait);
    if (!Error.isEmpty())
        return {Error, false};
    RemoveLeftNewFiles(Target.Path);
    // Read again under the lock: another copy may have saved meanwhile.
    const TCheckedPath Current = CheckRankPath(FileName);
    QByteArray OnDisk;
    Error = ReadChecked(Current, FileName, OnDisk);
    if (!Error.isEmpty())
        return {Error, false};
    const QByteArray Text = WriteRankText(Merge(ReadRankText(OnDisk)));
    // The same bytes again would change nothing but the file's times.
    if (Current.Exists && Text == OnDisk)
        return {{}, true};
    return ReplaceFile(Target.Path, Text, FileName);
}

QString WriteRankFile(const QByteArray& FileName, const std::vector<TRankRecord>& Records)
{
    return UpdateRankFile(FileName, [&Records](const std::vector<TRankRecord>&) { return Records; }).Error;
}
