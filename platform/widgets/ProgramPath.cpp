#include "platform/widgets/ProgramPath.h"

#include <QCoreApplication>
#include <QFile>
#include <climits>

#include <unistd.h>

#include "platform/widgets/PathBytes.h"

QString FileNameOrProgramName(const QByteArray& PathBytes)
{
    const QString Name = PathText(PathBytes.mid(PathBytes.lastIndexOf('/') + 1));
    return Name.isEmpty() ? QString::fromLatin1(ProgramName) : Name;
}

QByteArray ExecutablePathBytes()
{
#ifdef Q_OS_LINUX
    // The kernel's link holds the path's bytes as they are; Qt's own answer
    // goes through text and comes back empty for a name that is not UTF-8.
    QByteArray Path(PATH_MAX, '\0');
    const ssize_t Length = readlink("/proc/self/exe", Path.data(), size_t(Path.size()));
    if (Length > 0 && Length < Path.size())
        return Path.left(Length);
#endif
    return QFile::encodeName(QCoreApplication::applicationFilePath());
}

QString ExecutablePath() { return PathText(ExecutablePathBytes()); }

QString ExecutableFileName() { return FileNameOrProgramName(ExecutablePathBytes()); }

QByteArray ExecutableFolderBytes() { return FolderOf(ExecutablePathBytes()); }

QString ExecutableFileToRead()
{
#ifdef Q_OS_LINUX
    return QStringLiteral("/proc/self/exe");
#else
    return QCoreApplication::applicationFilePath();
#endif
}
