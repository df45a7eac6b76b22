#include "mainwindow/RankPlace.h"

#include <cerrno>
#include <cstring>

#include <QCoreApplication>
#include <QFile>

#include "mainwindow/RankFileHelpers.h"
#include "mainwindow/RankTrust.h"
#include "platform/widgets/PathBytes.h"
#include "platform/widgets/ProgramPath.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The menu entry an install puts under its prefix, beside the program's
// folder (bin/ or games/): its presence tells an installed program from a
// build or an unpacked copy, whoever may write where.
constexpr char InstalledEntry[] = BRAMBOOLY_INSTALLED_ENTRY;

bool HasInstallLayout(const QByteArray& ProgramFolder)
{
    const QByteArray Entry =
        InstalledEntry[0] == '/' ? QByteArray(InstalledEntry) : ProgramFolder + "../" + QByteArray(InstalledEntry);
    struct stat Status;
    return lstat(Entry.constData(), &Status) == 0;
}

// A program in a system folder is installed even for root, who could write
// there: scores never go into /usr or /opt.
bool IsInstalled(const QByteArray& ProgramFolder)
{
    return ProgramFolder.startsWith("/usr/") || ProgramFolder.startsWith("/opt/") || HasInstallLayout(ProgramFolder);
}

// Only a folder of the player's alone keeps the file beside the program:
// in one that others can write, they could put a link in its place.
bool KeepsFileBeside(const QByteArray& ProgramFolder, const QByteArray& FileName)
{
    bool Missing = false;
    return !IsInstalled(ProgramFolder) && CheckPrivateFolder(ProgramFolder, FileName, Missing).isEmpty() && !Missing &&
           access(ProgramFolder.constData(), W_OK) == 0;
}

// Makes Folder and every missing folder above it, for the player alone as
// the base-directory rules ask; the text for the player when one cannot be
// made, naming the real cause.
QString MakeFolders(const QByteArray& Folder)
{
    qsizetype Slash = 0;
    do {
        Slash = Folder.indexOf('/', Slash + 1);
        const QByteArray Part = Slash < 0 ? Folder : Folder.left(Slash);
        if (mkdir(Part.constData(), 0700) != 0 && errno != EEXIST)
            return QStringLiteral("The folder \"%1\" for the ranking file cannot be made: %2.")
                .arg(ShownPath(Part), SystemError(errno));
    } while (Slash >= 0);
    return {};
}

// The data folder, made if missing, once it is known to be a place no one
// else can change; the text for the player when it is not.
QString PrepareDataFolder(const QByteArray& Folder, const QByteArray& FileName)
{
    bool Missing = false;
    QString Problem = CheckPrivateFolder(Folder, FileName, Missing);
    if (!Problem.isEmpty() || !Missing)
        return Problem;
    Problem = MakeFolders(Folder);
    return Problem.isEmpty() ? CheckPrivateFolder(Folder, FileName, Missing) : Problem;
}

// A dangling link exists too: it is not ours to replace.
bool PathExists(const QByteArray& Path)
{
    struct stat Status;
    return !Path.isEmpty() && lstat(Path.constData(), &Status) == 0;
}

QByteArray FileNameOf(const QByteArray& Path) { return Path.mid(Path.lastIndexOf('/') + 1); }

} // namespace

QByteArray RankFileNameFor(const QByteArray& ExecutablePath)
{
    const qsizetype NameStart = ExecutablePath.lastIndexOf('/') + 1;
    const qsizetype Dot = ExecutablePath.lastIndexOf('.');
    const QByteArray Stem = Dot > NameStart ? ExecutablePath.left(Dot) : ExecutablePath;
    return Stem + ".dat";
}

TRankPlace ChooseRankPlace(const QByteArray& ExecutablePath, const QByteArray& DataFolder)
{
    const QByteArray BesideExecutable = ExecutablePath.isEmpty() ? QByteArray() : RankFileNameFor(ExecutablePath);
    if (!BesideExecutable.isEmpty() && KeepsFileBeside(FolderOf(ExecutablePath), BesideExecutable))
        return {BesideExecutable, {}};
    if (DataFolder.isEmpty())
        return {{},
                QStringLiteral("There is no folder to keep the ranking file in: neither XDG_DATA_HOME nor HOME "
                               "is set to an absolute path.")};
    const QByteArray Name =
        BesideExecutable.isEmpty() ? QByteArray(ProgramName) + ".dat" : FileNameOf(BesideExecutable);
    const QByteArray FileName = DataFolder + '/' + Name;
    QString Problem = PrepareDataFolder(DataFolder, FileName);
    return {Problem.isEmpty() ? FileName : QByteArray(), Problem};
}

QByteArray RankFileToRead(const QByteArray& ExecutablePath, const QByteArray& SaveTo)
{
    if (ExecutablePath.isEmpty() || PathExists(SaveTo))
        return SaveTo;
    const QByteArray BesideExecutable = RankFileNameFor(ExecutablePath);
    return PathExists(BesideExecutable) ? BesideExecutable : SaveTo;
}

QByteArray UserDataHome()
{
    QByteArray Configured = qgetenv("XDG_DATA_HOME");
    if (Configured.startsWith('/'))
        return Configured;
    const QByteArray Home = qgetenv("HOME");
    return Home.startsWith('/') ? Home + "/.local/share" : QByteArray();
}

TRankPlace ChooseRankPlace(const QByteArray& ExecutablePath)
{
    const QByteArray DataHome = UserDataHome();
    QString Application = QCoreApplication::applicationName();
    if (Application.isEmpty())
        Application = QString::fromLatin1(ProgramName);
    return ChooseRankPlace(ExecutablePath,
                           DataHome.isEmpty() ? QByteArray() : DataHome + '/' + QFile::encodeName(Application));
}
