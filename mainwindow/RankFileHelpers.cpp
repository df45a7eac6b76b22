/*
 * Turns what goes wrong with the ranking file into sentences for the player, and carries out the
 * write and flush steps. The message functions only build text from a path and an error number or
 * reason; showing it is left to the caller. Flushing goes through one process-wide function
 * pointer, so a replacement set there applies to every later flush.
 */
#include "mainwindow/RankFileHelpers.h"

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>

#include "mainwindow/RankFile.h"

#include <sys/stat.h>

namespace {

int (*FlushCall)(int) = fsync;

} // namespace

// For display only: bytes that do not decode are not kept, so the result may no longer name the
// file.
QString ShownPath(const QByteArray& Path) { return QDir::toNativeSeparators(QFile::decodeName(Path)); }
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
    if (S_ISLNK(Mode))
        return QStringLiteral("a link");
    return QStringLiteral("not a regular file");
}

QString NotARankFile(const QByteArray& FileName, const QString& Kind)
{
    // One arg() call fills both places, so a "%2" within the file name stays as it is.
    return QStringLiteral("\"%1\" is %2, not a ranking file; it is left alone.").arg(ShownPath(FileName), Kind);
}

QString TooLarge(const QByteArray& FileName)
{
    return QStringLiteral("\"%1\" is larger than any ranking file (over %2 bytes); it is left alone.")
        .arg(ShownPath(FileName))
        .arg(MaxRankFileSize);
}

QString CannotRead(const QByteArray& FileName, int Error)
{
    return QStringLiteral("Cannot read the ranking file \"%1\": %2.").arg(ShownPath(FileName), SystemError(Error));
}

QString CannotSave(const QByteArray& FileName, const QString& Reason)
{
    return QStringLiteral("Cannot save the ranking file \"%1\": %2. An earlier ranking file is left as it was.")
        .arg(ShownPath(FileName), Reason);
}

bool WriteAll(int Fd, QByteArrayView Text)
{
    while (!Text.empty()) {
        const ssize_t Written = write(Fd, Text.data(), static_cast<size_t>(Text.size()));
        if (Written < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, since retrying without progress could loop forever.
        if (Written <= 0)
            return false;
        // A write may take only part: with 4 of 10 bytes written, the last 6 go round again.
        Text = Text.sliced(Written);
    }
    return true;
}

int FlushToDisk(int Fd) { return FlushCall(Fd); }

// Null becomes fsync here, so FlushToDisk can call the pointer unchecked.
void SetRankFileFlush(int (*Flush)(int Fd)) { FlushCall = Flush ? Flush : fsync; }
