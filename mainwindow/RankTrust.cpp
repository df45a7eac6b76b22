#include "mainwindow/RankTrust.h"

#include <cerrno>
#include <utility>

#include "mainwindow/RankFileHelpers.h"
#include "platform/widgets/PathBytes.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What lies at a path, links followed. Absent is no error; a link that leads
// nowhere, and anything but a regular file, is.
enum class TPathKind { Absent, RegularFile, Other };

TPathKind KindAt(const QByteArray& Path, const QByteArray& FileName, QString& Error)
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

TLinkEnd FollowLinks(const QByteArray& Path)
{
    QByteArray Current = Path;
    for (int Hop = 0; Hop < MaxLinksInARow; ++Hop) {
        struct stat Status;
        if (lstat(Current.constData(), &Status) != 0 || !S_ISLNK(Status.st_mode))
            return {Current, {}};
        if (IsPlantedLink(Current, Status))
            return {Current, NotARankFile(Path, QStringLiteral("a link that another user put in a shared folder"))};
        QByteArray Next = LinkTarget(Current);
        if (Next.isEmpty())
            return {Current, {}}; // the kind check below says what is wrong with it
        Current = std::move(Next);
    }
    return {Current, NotARankFile(Path, QStringLiteral("a loop of links"))};
}

} // namespace

TCheckedPath CheckRankPath(const QByteArray& Path)
{
    const TLinkEnd End = FollowLinks(Path);
    if (!End.Refusal.isEmpty())
        return {End.Path, End.Refusal};
    QString Error;
    const TPathKind Kind = KindAt(End.Path, Path, Error);
    if (Kind == TPathKind::Absent && End.Path != Path)
        return {End.Path, NotARankFile(Path, QStringLiteral("a link that leads nowhere"))};
    return {End.Path, Error, Kind == TPathKind::RegularFile};
}
