// Whatever the program's path, the desktop entry written for it reads back,
// by a launcher's strict rules, as exactly that program with its one
// argument, started in its folder, under its name.
#include <cstdint>
#include <cstdlib>

#include "DesktopEntry.h"
#include "DesktopEntryReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const QString Path = QString::fromUtf8(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    // No path holds a NUL, and an empty one names no program.
    if (Path.isEmpty() || Path.contains(QChar(u'\0')))
        return -1;
    const QString Folder = Path.section(u'/', 0, -2);
    const QString Name = Path.section(u'/', -1);
    const TDesktopEntry Entry{Name, Path, {QStringLiteral("/starup")}, Folder, {}};
    const std::optional<std::map<QString, QString>> Keys = ReadDesktopEntry(DesktopEntryText(Entry));
    if (!Keys || !Keys->count(QStringLiteral("Exec")))
        std::abort();
    const std::optional<QStringList> Command = SplitExec(Keys->at(QStringLiteral("Exec")));
    if (!Command || *Command != QStringList{Path, QStringLiteral("/starup")})
        std::abort();
    if (Keys->at(QStringLiteral("Path")) != Folder || Keys->at(QStringLiteral("Name")) != Name)
        std::abort();
    return 0;
}
