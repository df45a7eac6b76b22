/*
 * Looks up one key among the zero-terminated entries of an executable's version section.
 * GetVersionInfoValue fetches the section, lets FindVersionValue search it and trims the result,
 * writing to the caller's string only when a non-empty value was found.
 */
#include "infowindow/VersionInfo.h"

#include <QList>

#include "infowindow/ElfReader.h"

namespace {

// Blanks and control characters, as the classic trimming routine removes them.
bool IsTrimmed(QChar Character) { return Character.unicode() <= u' '; }

QString TrimBlanksAndControls(const QString& Text)
{
    qsizetype First = 0, End = Text.size();
    while (First < End && IsTrimmed(Text[First]))
        ++First;
    while (End > First && IsTrimmed(Text[End - 1]))
        --End;
    return Text.mid(First, End - First);
}

} // namespace

std::optional<QString> FindVersionValue(const QByteArray& Section, const QString& Key)
{
    const QByteArray WantedKey = Key.toUtf8();
    // split() gives at least one piece even for an empty section, so removeLast() has something to
    // remove.
    QList<QByteArray> Entries = Section.split('\0');
    // What follows the last zero is not a finished entry.
    Entries.removeLast();
    for (const QByteArray& Entry : Entries) {
        const qsizetype Equals = Entry.indexOf('=');
        // The first matching entry wins, and only its first '=' separates: "K=a=b" gives "a=b".
        if (Equals > 0 && Entry.left(Equals) == WantedKey)
            return QString::fromUtf8(Entry.mid(Equals + 1));
    }
    return std::nullopt;
}

void GetVersionInfoValue(const QString& Key, const QString& FileName, QString& Value)
{
    const std::optional<QByteArray> Section = ReadElfSection(FileName, VersionSectionName);
    if (!Section)
        return;
    const std::optional<QString> Found = FindVersionValue(*Section, Key);
    if (Found && !Found->isEmpty())
        Value = TrimBlanksAndControls(*Found);
}
