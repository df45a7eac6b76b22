/*
 * Builds the entry's text in two layers. The program and its arguments are first quoted one by one
 * and joined with blanks, then the whole command line is escaped like any other value. A launcher
 * undoes the layers in reverse, so swapping them would change the arguments it sees.
 */
#include "infowindow/DesktopEntry.h"

namespace {

// Characters that make an Exec argument need quotes.
const QString ReservedInExec = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
// Characters that stay special inside a quoted Exec argument.
const QString EscapedInQuotes = QStringLiteral("\"`$\\");

bool NeedsQuotes(const QString& Argument)
{
    // Without quotes an empty argument would vanish from the joined line and shift those after it.
    if (Argument.isEmpty())
        return true;
    for (QChar Character : Argument)
        if (ReservedInExec.contains(Character) || Character.unicode() < u' ')
            return true;
    return false;
}

QString ExecLine(const TDesktopEntry& Entry)
{
    QStringList Words{QuoteExecArgument(Entry.Program)};
    for (const QString& Argument : Entry.Arguments)
        Words << QuoteExecArgument(Argument);
    return Words.join(u' ');
}

} // namespace

QString QuoteExecArgument(const QString& Argument)
{
    QString Text = Argument;
    // Doubling applies with or without quotes: 50% alone becomes 50%%, and "50% off", which holds
    // a blank, becomes "50%% off" inside its quotes.
    Text.replace(u'%', QStringLiteral("%%"));
    if (!NeedsQuotes(Argument))
        return Text;
    QString Quoted = QStringLiteral("\"");
    for (QChar Character : Text) {
        if (EscapedInQuotes.contains(Character))
            Quoted += u'\\';
        Quoted += Character;
    }
    return Quoted + u'"';
}

QString EscapeDesktopString(const QString& Value)
{
    QString Escaped;
    for (QChar Character : Value) {
        switch (Character.unicode()) {
        case u'\\': Escaped += QStringLiteral("\\\\"); break;
        case u'\n': Escaped += QStringLiteral("\\n"); break;
        case u'\t': Escaped += QStringLiteral("\\t"); break;
        case u'\r': Escaped += QStringLiteral("\\r"); break;
        default: Escaped += Character;
        }
    }
    // Blanks right after the '=' are skipped by readers, so the first one needs the escape to
    // survive; once it is written as \s, further blanks are no longer leading.
    if (Escaped.startsWith(u' '))
        Escaped.replace(0, 1, QStringLiteral("\\s"));
    return Escaped;
}

QString DesktopEntryText(const TDesktopEntry& Entry)
{
    QString Text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Version=1.0\n");
    Text += QStringLiteral("Name=") + EscapeDesktopString(Entry.Name) + u'\n';
    // A backslash inside an argument is doubled by the quoting and again here, so one in a path
    // ends up as four in the file.
    Text += QStringLiteral("Exec=") + EscapeDesktopString(ExecLine(Entry)) + u'\n';
    Text += QStringLiteral("Path=") + EscapeDesktopString(Entry.WorkingDirectory) + u'\n';
    if (!Entry.Icon.isEmpty())
        Text += QStringLiteral("Icon=") + EscapeDesktopString(Entry.Icon) + u'\n';
    Text += QStringLiteral("Terminal=false\n");
    return Text;
}
