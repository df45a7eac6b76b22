#include "mainwindow/RankReplace.h"

#include <algorithm>
#include <cerrno>

#include <QList>

#include "mainwindow/RankFileHelpers.h"
#include "platform/widgets/PathBytes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray BaseNameOf(const QByteArray& Path) { return Path.mid(Path.lastIndexOf('/') + 1); }

// The name a new file has in the folder between its being written and its
// taking the ranking file's place: ".NAME.PID.N", hidden, and unlikely to be
// another live copy's. Its start, the same for every writer:
QByteArray NewFileStem(const QByteArray& Base) { return '.' + Base + '.'; }

QByteArray NewFileName(const QByteArray& Target, int Attempt)
{
    return FolderOf(Target) + NewFileStem(BaseNameOf(Target)) + QByteArray::number(getpid()) + '.' +
           QByteArray::number(Attempt);
}

// Whether a folder entry is a new file a save made: the stem, then two runs
// of digits split by a dot.
bool IsNewFileName(const QByteArray& EntryName, const QByteArray& Base)
{
    const QByteArray Stem = NewFileStem(Base);
    if (!EntryName.startsWith(Stem))
        return false;
    const QList<QByteArray> Parts = EntryName.mid(Stem.size()).split('.');
    const auto AllDigits = [](const QByteArray& Part) {
        return !Part.isEmpty() && std::all_of(Part.begin(), Part.end(), [](char C) { return C >= '0' && C <= '9'; });
    };
    return Parts.size() == 2 && AllDigits(Parts[0]) && AllDigits(Parts[1]);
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

// Copies in other process namespaces may share the number; under the lock
// the names of ended saves are swept first, so a few attempts always do.
constexpr int NewNameAttempts = 100;

// Gives Name the new file's names in turn until Make, made under one,
// succeeds, or fails for another reason than the name being taken, or every
// name is taken (then Name is empty and errno says why).
template <typename TMake>
bool MakeUnderNewName(const QByteArray& Target, QByteArray& Name, TMake Make)
{
    for (int Attempt = 0; Attempt < NewNameAttempts; ++Attempt) {
        Name = NewFileName(Target, Attempt);
        if (Make(Name))
            return true;
        if (errno != EEXIST)
            break;
    }
    Name.clear();
    return false;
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
QString FlushFolder(const QByteArray& Target, const QByteArray& FileName)
{
    TFd Folder(open(FolderOf(Target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (Folder.Valid() && FlushToDisk(Folder.Get()) == 0)
        return {};
    return QStringLiteral("The ranking file \"%1\" was written, but its folder could not be flushed to the disk: %2.")
        .arg(ShownPath(FileName), SystemError(errno));
}

} // namespace

void RemoveLeftNewFiles(const QByteArray& Target)
{
    const QByteArray Folder = FolderOf(Target);
    const QByteArray Base = BaseNameOf(Target);
    DIR* Entries = opendir(Folder.constData());
    if (!Entries)
        return;
    while (const dirent* Entry = readdir(Entries)) {
        const QByteArray Name(Entry->d_name);
        struct stat Status;
        const QByteArray Path = Folder + Name;
        if (IsNewFileName(Name, Base) && lstat(Path.constData(), &Status) == 0 && S_ISREG(Status.st_mode) &&
            Status.st_uid == geteuid())
            unlink(Path.constData());
    }
    closedir(Entries);
}

TRankFileUpdate ReplaceFile(const QByteArray& Target, const QByteArray& Text, const QByteArray& FileName)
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
