#include "mainwindow/RankPlace.h"

#include <cerrno>
#include <cstring>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/widgets/ProgramPath.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A program in a system folder is installed even for root, who could write
// there: scores never go into /usr or /opt.
bool IsInstalled(const QString& ProgramFolder)
{
    const QString Folder = ProgramFolder + QLatin1Char('/');
    if (Folder.startsWith(QLatin1String("/usr/")) || Folder.startsWith(QLatin1String("/opt/")))
        return true;
    return access(QFile::encodeName(ProgramFolder).constData(), W_OK) != 0;
}

// Makes Folder and every missing folder above it, for the player alone as
// the base-directory rules ask; the text for the player when one cannot be
// made, naming the real cause.
QString MakeFolders(const QString& Folder)
{
    const QByteArray Path = QFile::encodeName(Folder);
    qsizetype Slash = 0;
    do {
        Slash = Path.indexOf('/', Slash + 1);
        const QByteArray Part = Slash < 0 ? Path : Path.left(Slash);
        if (mkdir(Part.constData(), 0700) != 0 && errno != EEXIST) {
            const QString Reason = QString::fromLocal8Bit(std::strerror(errno));
            return QStringLiteral("The folder \"%1\" for the ranking file cannot be made: %2.")
                .arg(QDir::toNativeSeparators(QFile::decodeName(Part)), Reason);
        }
    } while (Slash >= 0);
    return {};
}

// A dangling link exists too: it is not ours to replace.
bool PathExists(const QString& Path)
{
    struct stat Status;
    return lstat(QFile::encodeName(Path).constData(), &Status) == 0;
}

} // namespace

QString RankFileNameFor(const QString& ExecutablePath)
{
    const qsizetype NameStart = ExecutablePath.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype Dot = ExecutablePath.lastIndexOf(QLatin1Char('.'));
    const QString Stem = Dot > NameStart ? ExecutablePath.left(Dot) : ExecutablePath;
    return Stem + QStringLiteral(".dat");
}

TRankPlace ChooseRankPlace(const QString& ExecutablePath, const QString& DataFolder)
{
    // A program whose path is not text (a folder named in another encoding)
    // cannot name a file beside it as text: its scores go to the data folder
    // under the program's own name, not to a hidden ".dat" in the current folder.
    const QString BesideExecutable = ExecutablePath.isEmpty() ? QString() : RankFileNameFor(ExecutablePath);
    if (!BesideExecutable.isEmpty() && !IsInstalled(QFileInfo(ExecutablePath).absolutePath()))
        return {BesideExecutable, {}};
    if (DataFolder.isEmpty())
        return {{},
                QStringLiteral("There is no folder to keep the ranking file in: neither XDG_DATA_HOME nor HOME "
                               "is set to an absolute path.")};
    const QString FileName = BesideExecutable.isEmpty() ? QString::fromLatin1(ProgramName) + QStringLiteral(".dat")
                                                        : QFileInfo(BesideExecutable).fileName();
    return {QDir(DataFolder).filePath(FileName), MakeFolders(DataFolder)};
}

QString RankFileToRead(const QString& ExecutablePath, const QString& SaveTo)
{
    if (ExecutablePath.isEmpty() || PathExists(SaveTo))
        return SaveTo;
    const QString BesideExecutable = RankFileNameFor(ExecutablePath);
    return PathExists(BesideExecutable) ? BesideExecutable : SaveTo;
}

QString UserDataHome()
{
    QString Configured = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
    if (QDir::isAbsolutePath(Configured))
        return Configured;
    const QString Home = QFile::decodeName(qgetenv("HOME"));
    return QDir::isAbsolutePath(Home) ? Home + QStringLiteral("/.local/share") : QString();
}

TRankPlace ChooseRankPlace(const QString& ExecutablePath)
{
    const QString DataHome = UserDataHome();
    QString Application = QCoreApplication::applicationName();
    if (Application.isEmpty())
        Application = QString::fromLatin1(ProgramName);
    return ChooseRankPlace(ExecutablePath, DataHome.isEmpty() ? QString() : DataHome + QLatin1Char('/') + Application);
}
