/*
 * Builds a one-line description of the running system from two independent sources, the os-release
 * text and uname, either of which may be missing. GetOSVersionText reads both, passes the
 * os-release bytes through DistributionName and hands the two optional results to DescribeSystem,
 * which chooses the wording. Parsing and wording take plain values, so neither touches the system
 * itself.
 */
#include "infowindow/SystemInfo.h"

#include <QFile>
#include <QList>

#include <sys/utsname.h>

namespace {

// Where the system keeps its os-release file, in the order they are consulted.
const char* const OsReleaseFiles[] = {"/etc/os-release", "/usr/lib/os-release"};

// An os-release value may be quoted, with backslash escapes inside double
// quotes, the way a shell reads it.
QString UnquoteValue(const QByteArray& Raw)
{
    const QByteArray Value = Raw.trimmed();
    // The size test comes first because front() and back() need a non-empty array, and because a
    // lone quote character is no pair. Unmatched ends leave the text as it is.
    if (Value.size() < 2 || (Value.front() != '"' && Value.front() != '\'') || Value.back() != Value.front())
        return QString::fromUtf8(Value);
    const char Quote = Value.front();
    QByteArray Inner = Value.mid(1, Value.size() - 2);
    if (Quote == '"') {
        QByteArray Unescaped;
        for (qsizetype I = 0; I < Inner.size(); ++I) {
            if (Inner[I] == '\\' && I + 1 < Inner.size())
                ++I;
            Unescaped += Inner[I];
        }
        Inner = Unescaped;
    }
    return QString::fromUtf8(Inner);
}

std::optional<QString> ValueOf(const QByteArray& OsRelease, const QByteArray& Key)
{
    // The loop runs through all lines, so the last assignment of a key wins, as it would in a
    // shell. If that last value is empty, the key counts as absent even when an earlier line gave
    // one.
    std::optional<QString> Found;
    for (const QByteArray& Line : OsRelease.split('\n')) {
        const qsizetype Equals = Line.indexOf('=');
        if (Equals > 0 && Line.left(Equals).trimmed() == Key)
            Found = UnquoteValue(Line.mid(Equals + 1));
    }
    if (Found && Found->isEmpty())
        return std::nullopt;
    return Found;
}

std::optional<QByteArray> ReadOsRelease()
{
    // The first file that opens decides; the second is not consulted for a key the first lacks.
    for (const char* Name : OsReleaseFiles) {
        QFile File(QString::fromLatin1(Name));
        if (File.open(QIODevice::ReadOnly))
            return File.readAll();
    }
    return std::nullopt;
}

std::optional<TKernelName> ReadKernelName()
{
    utsname Name{};
    if (uname(&Name) != 0)
        return std::nullopt;
    return TKernelName{QString::fromLocal8Bit(Name.sysname), QString::fromLocal8Bit(Name.release),
                       QString::fromLocal8Bit(Name.machine)};
}

} // namespace

std::optional<QString> DistributionName(const QByteArray& OsRelease)
{
    if (std::optional<QString> Pretty = ValueOf(OsRelease, "PRETTY_NAME"))
        return Pretty;
    std::optional<QString> Name = ValueOf(OsRelease, "NAME");
    if (!Name)
        return std::nullopt;
    if (const std::optional<QString> Version = ValueOf(OsRelease, "VERSION"))
        return *Name + u' ' + *Version;
    return Name;
}

QString DescribeSystem(const std::optional<QString>& Distribution, const std::optional<TKernelName>& Kernel)
{
    // The multi-argument arg() replaces all places in one pass, so a "%1" inside a name is not
    // taken for a placeholder.
    if (Distribution && Kernel)
        return QStringLiteral("%1, %2 %3 %4").arg(*Distribution, Kernel->SystemName, Kernel->Release, Kernel->Machine);
    if (Distribution)
        return *Distribution;
    if (Kernel)
        return QStringLiteral("%1 Version %2 (%3)").arg(Kernel->SystemName, Kernel->Release, Kernel->Machine);
    return QStringLiteral("Linux");
}

QString GetOSVersionText()
{
    const std::optional<QByteArray> OsRelease = ReadOsRelease();
    return DescribeSystem(OsRelease ? DistributionName(*OsRelease) : std::nullopt, ReadKernelName());
}
