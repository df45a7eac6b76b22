/*
 * Walks a path part by part from the root and judges the owner and write bits of a folder before
 * anything inside it is looked at. CheckRankPath and CheckPrivateFolder both run a TWalker and
 * then read the TWalk it leaves: a refusal text, a missing entry, or the status of the last part.
 * The list of pending parts drives the walk: a link puts its target's parts in front of those
 * still waiting, and an absolute target starts again at the root. The first refusal ends the walk.
 */
#include "mainwindow/RankTrust.h"

#include <algorithm>
#include <cerrno>

#include <QList>

#include "mainwindow/RankFileHelpers.h"

#include <unistd.h>

namespace {

// As many links as the kernel itself follows in one path.
constexpr int MaxLinksInAPath = 40;

bool IsTrustedOwner(uid_t Owner) { return Owner == geteuid() || Owner == 0; }

// Write permission for the group counts as much as for everyone: mode 0775 is refused like 0777,
// while 0755 passes.
bool OthersCanWrite(const struct stat& Folder) { return (Folder.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

QString NotTrusted(const QByteArray& FileName, const QByteArray& Place, const QString& Why)
{
    return QStringLiteral("The ranking file \"%1\" is left alone: \"%2\" %3, so another user could change it.")
        .arg(ShownPath(FileName), ShownPath(Place), Why);
}

// Where a link points; empty when it cannot be read.
QByteArray LinkTarget(const QByteArray& LinkPath)
{
    QByteArray Target(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t Length = readlink(LinkPath.constData(), Target.data(), static_cast<size_t>(Target.size()));
        if (Length < 0)
            return {};
        // readlink cuts a long target without saying so, so a result that fills the buffer may be
        // incomplete. Exactly 256 bytes in the first buffer leads to a second try with 512.
        if (Length < Target.size()) {
            Target.resize(Length);
            return Target;
        }
        Target.resize(Target.size() * 2);
    }
}

// Empty parts stay in the list, as from a leading or doubled slash; Walk skips them.
QList<QByteArray> PartsOf(const QByteArray& Path) { return Path.split('/'); }

// A path walked part by part from the root, each part checked before the
// next is looked at, every link resolved by hand so that its owner is seen.
struct TWalk {
    QByteArray Path; // the parts walked so far, no link among them; empty for the root
    struct stat Folder {};
    // The last part's own status, to be read only when Exists is set.
    struct stat Last {};
    bool Exists = false;
    // Set once a link was followed anywhere on the way. CheckRankPath needs it to tell a link to
    // nothing from a file not made yet.
    bool ThroughLink = false;
    QString Refusal;
};

// Good for one walk: Walk uses up Pending and fills Result. FileName serves only the messages.
class TWalker {
public:
    TWalker(const QByteArray& Path, const QByteArray& FileName) : FileName(FileName)
    {
        QByteArray Absolute = Path;
        // A relative path gets the working folder put in front, so that the folders above that one
        // are checked too.
        if (!Absolute.startsWith('/')) {
            char Here[4096];
            Absolute = QByteArray(getcwd(Here, sizeof Here) ? Here : "") + '/' + Path;
        }
        Pending = PartsOf(Absolute);
    }

    TWalk Walk()
    {
        if (!EnterRoot())
            return Result;
        while (!Pending.isEmpty()) {
            const QByteArray Part = Pending.takeFirst();
            if (Part.isEmpty() || Part == ".")
                continue;
            if (Part == "..") {
                if (!Leave())
                    return Result;
                continue;
            }
            if (!Step(Part))
                return Result;
        }
        // During the walk the root is the empty text, so that joining gives "/home" and not
        // "//home"; callers get the usual spelling.
        if (Result.Path.isEmpty()) // the root itself
            Result.Path = "/";
        return Result;
    }

private:
    // Returns false so that a check can end the walk with "return Refuse(...)".
    bool Refuse(const QString& Why)
    {
        Result.Refusal = Why;
        Result.Exists = false;
        return false;
    }

    bool StatFolder(const QByteArray& Path)
    {
        if (stat(Path.isEmpty() ? "/" : Path.constData(), &Result.Folder) == 0)
            return true;
        return Refuse(CannotRead(FileName, errno));
    }

    // Also called in the middle of a walk, when a link has an absolute target. Whether others can
    // write in the root is left to Step, which checks that when it takes the next part.
    bool EnterRoot()
    {
        Result.Path.clear();
        if (!StatFolder({}))
            return false;
        if (!IsTrustedOwner(Result.Folder.st_uid))
            return Refuse(NotTrusted(FileName, "/", QStringLiteral("belongs to another user")));
        return true;
    }

    // ".." of a folder already walked: its parent was walked before it.
    bool Leave()
    {
        // "/home/ann" becomes "/home", and "/home" the empty text. At the root lastIndexOf gives
        // -1, raised to 0, so ".." stays at the root. The status must then be read again, since
        // Result.Folder still describes the folder just left.
        Result.Path.truncate(std::max<qsizetype>(Result.Path.lastIndexOf('/'), 0));
        return StatFolder(Result.Path);
    }

    // Step's own part is already out of Pending. Empty parts and "." do not count, so "b" is the
    // last part of "/a/b/".
    bool IsLastPart() const
    {
        for (const QByteArray& Part : Pending)
            if (!Part.isEmpty() && Part != ".")
                return false;
        return true;
    }

    bool Step(const QByteArray& Part)
    {
        const QByteArray Entry = Result.Path + '/' + Part;
        const QByteArray Folder = Result.Path.isEmpty() ? QByteArray("/") : Result.Path;
        // Others may add, rename and remove entries here: only a sticky
        // folder keeps them from moving the player's own (or root's), and
        // anything else in it may be theirs.
        const bool OpenToOthers = OthersCanWrite(Result.Folder);
        // Mode 0777 is refused here; 1777, as /tmp usually has, goes on to the owner check of the
        // entry below.
        if (OpenToOthers && (Result.Folder.st_mode & S_ISVTX) == 0)
            return Refuse(NotTrusted(FileName, Folder, QStringLiteral("can be written by other users")));
        // lstat, not stat: the owner of a link must be seen before the link is followed.
        struct stat Status;
        if (lstat(Entry.constData(), &Status) != 0) {
            // Only ENOENT means that the entry is absent. After another error, such as a denied
            // search, nothing is known about it, so the walk is refused.
            if (errno != ENOENT)
                return Refuse(CannotRead(FileName, errno));
            // Nothing more to check: what is missing is made by the player.
            Result.Path = Entry;
            // With "/home/ann" present and "x" missing, "/home/ann/x/y" comes back whole, while
            // Folder still describes "/home/ann".
            for (const QByteArray& Rest : std::as_const(Pending))
                Result.Path += '/' + Rest;
            Result.Exists = false;
            // Ends the loop in Walk although this step succeeded: a missing entry is no refusal.
            Pending.clear();
            return true;
        }
        if (OpenToOthers && !IsTrustedOwner(Status.st_uid))
            return Refuse(NotTrusted(FileName, Entry, QStringLiteral("is another user's, in a folder open to all")));
        if (S_ISLNK(Status.st_mode))
            return FollowLink(Entry, Status);
        // The kind of the last part, and its owner outside an open folder, are left to the
        // callers. It cannot be a link, as those were followed above.
        if (IsLastPart()) {
            Result.Path = Entry;
            Result.Last = Status;
            Result.Exists = true;
            return true;
        }
        if (!S_ISDIR(Status.st_mode))
            return Refuse(CannotRead(FileName, ENOTDIR));
        if (!IsTrustedOwner(Status.st_uid))
            return Refuse(NotTrusted(FileName, Entry, QStringLiteral("belongs to another user")));
        Result.Path = Entry;
        Result.Folder = Status;
        return true;
    }

    bool FollowLink(const QByteArray& Link, const struct stat& Status)
    {
        // The first text is for a link in the place of the last part, the second for one on the
        // way there.
        if (!IsTrustedOwner(Status.st_uid))
            return Refuse(IsLastPart()
                              ? NotARankFile(FileName, QStringLiteral("a link that another user made"))
                              : NotTrusted(FileName, Link, QStringLiteral("is a link that another user made")));
        // Counted over the whole walk, not for one link: the 41st is refused, which also ends two
        // links that point at each other.
        if (++Links > MaxLinksInAPath)
            return Refuse(NotARankFile(FileName, QStringLiteral("a loop of links")));
        const QByteArray Target = LinkTarget(Link);
        if (Target.isEmpty())
            return Refuse(CannotRead(FileName, errno));
        Result.ThroughLink = true;
        // With "f" still pending, a link to "x/y" leaves x, y, f. Result.Path still names the
        // folder that holds the link, which is where a relative target starts.
        Pending = PartsOf(Target) + Pending;
        return !Target.startsWith('/') || EnterRoot();
    }

    QByteArray FileName;
    QList<QByteArray> Pending;
    TWalk Result;
    int Links = 0;
};

} // namespace

bool IsPrivateFolder(const struct stat& Folder)
{
    // Stricter than IsTrustedOwner: a folder of root's does not count unless the program runs as
    // root.
    return S_ISDIR(Folder.st_mode) && Folder.st_uid == geteuid() && !OthersCanWrite(Folder);
}

TCheckedPath CheckRankPath(const QByteArray& Path)
{
    if (Path.isEmpty())
        return {};
    const TWalk Walk = TWalker(Path, Path).Walk();
    TCheckedPath Checked{Walk.Path, Walk.Refusal, false, Walk.Folder};
    if (!Walk.Refusal.isEmpty())
        return Checked;
    // No file yet is no error: Path then says where it would be made.
    if (!Walk.Exists) {
        if (Walk.ThroughLink)
            Checked.Error = NotARankFile(Path, QStringLiteral("a link that leads nowhere"));
        return Checked;
    }
    if (!S_ISREG(Walk.Last.st_mode))
        Checked.Error = NotARankFile(Path, KindOfNonFile(Walk.Last.st_mode));
    Checked.Exists = Checked.Error.isEmpty();
    return Checked;
}

QString CheckPrivateFolder(const QByteArray& Folder, const QByteArray& FileName, bool& Missing)
{
    const TWalk Walk = TWalker(Folder, FileName).Walk();
    Missing = Walk.Refusal.isEmpty() && !Walk.Exists;
    if (!Walk.Refusal.isEmpty() || Missing)
        return Walk.Refusal;
    if (!S_ISDIR(Walk.Last.st_mode))
        return CannotRead(FileName, ENOTDIR);
    // The walk lets folders of root's pass and does not judge the last part's owner, so both rules
    // for the folder itself are applied here.
    if (Walk.Last.st_uid != geteuid())
        return NotTrusted(FileName, Folder, QStringLiteral("belongs to another user"));
    if (OthersCanWrite(Walk.Last))
        return NotTrusted(FileName, Folder, QStringLiteral("can be written by other users"));
    return {};
}
