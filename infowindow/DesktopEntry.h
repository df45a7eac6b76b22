#pragma once
// The text of a freedesktop desktop entry that starts a program: the Linux
// form of a shell shortcut. Every field is written so that no character of a
// path or name can add a key, a line or a command: values are escaped by the
// Desktop Entry string rules, and the command line's arguments by its
// quoting rules on top of those.
#include <QString>
#include <QStringList>

struct TDesktopEntry {
    QString Name;
    QString Program;
    QStringList Arguments;
    QString WorkingDirectory;
    // Left out when empty.
    QString Icon;
};

QString DesktopEntryText(const TDesktopEntry& Entry);

// One argument of an Exec line before the string escapes: quoted when it
// holds a character the launcher would otherwise read as syntax, and with
// every '%' doubled so that no field code can be formed.
QString QuoteExecArgument(const QString& Argument);
// A value by the string rules: backslash, newline, tab and carriage return
// escaped, and a leading blank kept as "\s".
QString EscapeDesktopString(const QString& Value);
